#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/tester.h"

namespace gt {

// One recording of both axes' positions by the controller's record function, into the arrays
// XM (X) and XA (Y) of 129 elements that the start-up declared and chose to record; by default
// the main encoders' positions are recorded. The recording ends by itself once the arrays are
// full: 129 samples, one every 2 servo samples (RC 1) of 1 ms.

constexpr std::size_t recordedSamples = 128;  // of the 129: the last one is not used
constexpr double recordingSeconds = 129 * 2 * 0.001;
// How long past its own length the program waits for a recording to end; a controller that is
// still recording then has failed the capture.
constexpr double recordingGraceSeconds = 3;
constexpr double recordingPollSeconds = 0.02;

// A recorded position as the controller wrote it, and as a number.
struct RecordedPosition {
    std::string text;
    double counts = 0;
};

struct EncoderRecording {
    std::array<RecordedPosition, recordedSamples> x;
    std::array<RecordedPosition, recordedSamples> y;
};

// Records both axes and uploads the two arrays ("QU XM[],,,1", then XA). With
// `auxiliaryEncoders` the auxiliary encoders are recorded instead ("RD _TDX, _TDY") and the main
// ones chosen again afterwards ("RD _TPX, _TPY"), also when the recording fails.
//
// Raises ControllerError when anything goes wrong: a command the Ethernet controller refuses or
// a link that fails, a failing library call on the PCI link (its report's text, no message
// window), a recording that is still going `recordingGraceSeconds` after its own length (it is
// then stopped with "RC 0"), an upload with fewer than 129 values or one that is not a number.
// Between two "RC?" polls `recordingPollSeconds` pass with window events processed.
EncoderRecording recordEncoders(Tester& tester, bool auxiliaryEncoders);

// The first 128 values of an array upload: sample 0 is the text before the first comma, sample k
// the text between the k-th and the (k+1)-th, blanks and line ends trimmed. Raises
// ControllerError naming `command` when fewer than 129 values came or a sample is not a number.
std::array<RecordedPosition, recordedSamples> readUpload(std::string_view upload, const std::string& command);

}  // namespace gt
