#pragma once

#include <optional>
#include <string>

#include "core/tester.h"

namespace gt {

// Why a capture gave no measurement, in words for the operator. The capture shows no message
// itself: it runs inside the reading cycle of a test left to run unattended, where a message
// window would hold the cycle while the machine runs on. The cycle counts the failures and,
// when they repeat, stops the machine and tells the operator with this text.
struct CaptureFailure {
    std::string title;
    std::string text;
    bool linkLost = false;  // the controller's link failed, not the recording
};

// The mean transmission error of one recording, master X and slave Y, in Y counts. On success
// `meanError` is set and nothing is returned; a failed capture leaves `meanError` as it was and
// returns why. Without hardware or controller nothing is sent and the result is 12 plus a
// random fraction. Every rawDumpMinSeconds at most, the recording is also dumped to rp.n.
std::optional<CaptureFailure> captureMeanTransmissionError(Tester& tester, double& meanError);

// Appends one record of a recording to m1-n.te (n = backlashSettings[2]): master X when the axis
// text (upper-cased in the caller's variable) is "X", otherwise master Y. With auxEncoders the
// auxiliary encoders are recorded. Without hardware or controller nothing happens.
std::optional<CaptureFailure> captureTransmissionErrorRecord(Tester& tester, std::string& axis);

}  // namespace gt
