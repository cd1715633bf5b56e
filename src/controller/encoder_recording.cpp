#include "controller/encoder_recording.h"

#include "controller/controller_channel.h"
#include "core/errors.h"
#include "core/numeric_text.h"
#include "core/trimmed_text.h"
#include "core/waits.h"

namespace gt {

namespace {

constexpr const char* recordingFailedTitle = "Encoder recording failed";

[[noreturn]] void failRecording(const std::string& what) {
    throw ControllerError(ControllerError::Failure::answer, recordingFailedTitle, what);
}

// One command of the recording. On the PCI link a failing library call ends the recording with
// the text of its error report; on the Ethernet link the link raises its own errors.
void recordingCommand(Tester& tester, const std::string& command, const std::string& label,
                      std::size_t capacity = replyCapacity) {
    if (tester.state.installation.ethernetController) {
        ethernetCommand(tester, command);
        return;
    }
    const std::int32_t code = libraryCommand(tester, command, capacity);
    if (code < 0) failRecording(controllerErrorMessage(tester, code, label));
}

bool stillRecording(Tester& tester) {
    const std::string command = "RC?";
    recordingCommand(tester, command, "rc?");
    return replyNumber(tester.state.controller.controllerReply, command) != 0;
}

// Stopped, so that the next capture starts a recording of its own; the time-out is the failure
// to report, whatever this command meets.
void stopRecording(Tester& tester) {
    try {
        sendCommand(tester, "RC 0");
    } catch (const ControllerError&) {
    }
}

// A recording that does not end would otherwise hold the reading cycle for ever, the machine
// running on unwatched.
void awaitRecordingEnd(Tester& tester) {
    constexpr double limitSeconds = recordingSeconds + recordingGraceSeconds;
    float start = tester.host.timeOfDay();
    while (stillRecording(tester)) {
        if (secondsSince(start, tester.host.timeOfDay()) > limitSeconds) {
            stopRecording(tester);
            failRecording("The controller was still recording the encoder positions " + shortestNumber(limitSeconds) +
                          " s after the recording began.");
        }
        waitSeconds(tester.host, recordingPollSeconds);
    }
}

std::array<RecordedPosition, recordedSamples> uploadArray(Tester& tester, const std::string& command) {
    recordingCommand(tester, command, "qu", uploadCapacity);
    return readUpload(tester.state.controller.controllerReply, command);
}

EncoderRecording recordAndUpload(Tester& tester) {
    recordingCommand(tester, "RC 1", "rd");
    awaitRecordingEnd(tester);
    EncoderRecording recording;
    recording.x = uploadArray(tester, "QU XM[],,,1");
    recording.y = uploadArray(tester, "QU XA[],,,1");
    return recording;
}

}  // namespace

std::array<RecordedPosition, recordedSamples> readUpload(std::string_view upload, const std::string& command) {
    std::array<RecordedPosition, recordedSamples> samples;
    std::size_t start = 0;
    for (std::size_t k = 0; k < recordedSamples; ++k) {
        const auto comma = upload.find(',', start);
        if (comma == std::string_view::npos) {
            const std::size_t values = trimmedText(upload.substr(start)).empty() ? k : k + 1;
            failRecording("The upload \"" + command + "\" held " + std::to_string(values) +
                          " values where 129 were due.");
        }
        const std::string text = trimmedText(upload.substr(start, comma - start));
        if (!isNumberText(text))
            failRecording("Value " + std::to_string(k) + " of the upload \"" + command + "\" is not a number.");
        samples[k] = {std::string(text), numericValue(text)};
        start = comma + 1;
    }
    return samples;
}

EncoderRecording recordEncoders(Tester& tester, bool auxiliaryEncoders) {
    if (!auxiliaryEncoders) return recordAndUpload(tester);
    recordingCommand(tester, "RD _TDX, _TDY", "rd");
    EncoderRecording recording;
    try {
        recording = recordAndUpload(tester);
    } catch (const ControllerError&) {
        // Left on the auxiliary encoders, every later capture of the mean would measure them.
        try {
            recordingCommand(tester, "RD _TPX, _TPY", "rd");
        } catch (const ControllerError&) {
            // The recording's own failure is the one to report.
        }
        throw;
    }
    recordingCommand(tester, "RD _TPX, _TPY", "rd");
    return recording;
}

}  // namespace gt
