#pragma once

#include <array>
#include <string>
#include <vector>

#include "controller/encoder_recording.h"

namespace gt {

// The transmission-error files, in installDir: the records m1-n.te of a test, one file per
// check n (backlashSettings[2]), and the raw dumps rp.n of the mean captures. Master positions
// are the controller's own texts; errors are in the default print form.

std::string transmissionErrorFileName(double checkNumber);  // "m1-3.te"
std::string rawDumpFileName(double dumpNumber);             // "rp.1"

// One record of m1-n.te, 128 lines: the date text, ", ", the master position of sample 0, ", "
// and its error; then one line per sample ", ", master position, ", ", error.
std::vector<std::string> transmissionErrorRecordLines(const std::string& dateText,
                                                      const std::array<RecordedPosition, recordedSamples>& master,
                                                      const std::array<double, recordedSamples>& errors);

// rp.n, 128 lines: X, ", ", Y of sample 0; then X, ", ", Y, ", ", error of samples 1 to 127.
std::vector<std::string> rawDumpLines(const EncoderRecording& recording,
                                      const std::array<double, recordedSamples>& errors);

}  // namespace gt
