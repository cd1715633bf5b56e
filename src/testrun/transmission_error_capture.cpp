#include "testrun/transmission_error_capture.h"

#include <cstdint>
#include <numeric>
#include <random>

#include "controller/controller_channel.h"
#include "controller/encoder_recording.h"
#include "controller/transmission_error.h"
#include "core/errors.h"
#include "core/install_path.h"
#include "core/numeric_text.h"
#include "core/serial_date.h"
#include "core/text_file.h"
#include "testrun/transmission_error_files.h"

namespace gt {

namespace {

// The value that stands in for a measurement when the program runs without the machine.
double standInMeanError(Host& host) {
    // The seed is the time of day in milliseconds, so two calls within the same millisecond give
    // the same value.
    std::mt19937 generator(static_cast<std::uint32_t>(host.timeOfDay() * 1000));
    // The top 24 bits of one draw, divided by 2^24, give a fraction in [0, 1), so the value lies
    // between 12 and 13.
    return 12 + static_cast<float>(generator() >> 8) / 16777216.0f;
}

// The gear pair of the test; the formula divides by the numbers of teeth and the counts per
// revolution, so none of them may be zero.
std::optional<Gearing> testGearing(const TesterState& state) {
    const auto& teeth = state.testSetup[setupRow::teeth];
    const Gearing gearing{numericValue(teeth[0]), numericValue(teeth[1]), state.installation.countsPerRevolution};
    // Negative values are refused as well as zero.
    if (gearing.teethX > 0 && gearing.teethY > 0 && gearing.countsPerRevolution > 0) return gearing;
    return std::nullopt;
}

CaptureFailure noGearing(const TesterState& state) {
    const auto& teeth = state.testSetup[setupRow::teeth];
    // The message quotes both teeth fields as they stand in the set-up, not as numbers.
    return {"No transmission error without the gears",
            "The transmission error needs the numbers of teeth of both gears and the encoder counts per "
            "revolution; the test has " +
                teeth[0] + " and " + teeth[1] + " teeth and " + shortestNumber(state.installation.countsPerRevolution) +
                " counts per revolution."};
}

// The recording, or the failure that left none. On the Ethernet link the failure's text is also
// kept as the link's last error.
std::optional<CaptureFailure> record(Tester& tester, bool auxiliaryEncoders, EncoderRecording& recording) {
    try {
        recording = recordEncoders(tester, auxiliaryEncoders);
        return std::nullopt;
    } catch (const ControllerError& error) {
        if (tester.state.installation.ethernetController) tester.state.controller.ethernetErrorText = error.what();
        // The last field is true only when the error's failure kind is the link.
        return CaptureFailure{error.title, error.what(), error.failure == ControllerError::Failure::link};
    }
}

bool rawDumpDue(Tester& tester) {
    auto& link = tester.state.controller;
    const double timeOfDay = tester.host.timeOfDay();
    // Both times are times of day. A dump time later than now was taken before midnight, so it
    // moves back a day: a dump at 86000 s seen at 100 s becomes -400, and the gap is 500 s.
    if (link.rawDumpTime > timeOfDay) link.rawDumpTime -= 86400;
    // A dump is due only when strictly more than the minimum interval has passed.
    return timeOfDay - link.rawDumpTime > tester.state.installation.rawDumpMinSeconds;
}

void writeRawDump(Tester& tester, const EncoderRecording& recording,
                  const std::array<double, recordedSamples>& errors) {
    auto& link = tester.state.controller;
    // The count goes up before the name is made, so each dump gets a file of its own.
    link.rawDumpCount += 1;
    rewriteTextFile(installPath(tester.state, rawDumpFileName(link.rawDumpCount)), rawDumpLines(recording, errors));
    // The interval to the next dump counts from the end of this write.
    link.rawDumpTime = tester.host.timeOfDay();
}

}  // namespace

std::optional<CaptureFailure> captureMeanTransmissionError(Tester& tester, double& meanError) {
    auto& state = tester.state;
    if (controllerSilenced(state)) {
        meanError = standInMeanError(tester.host);
        return std::nullopt;
    }
    const auto gearing = testGearing(state);
    if (!gearing) return noGearing(state);
    EncoderRecording recording;
    if (auto failure = record(tester, false, recording)) return failure;
    // The mean always takes X as the master, and the recording always uses the main encoders.
    const auto errors = recordingErrors(state.controller, recording, *gearing, MasterAxis::x, true);
    if (rawDumpDue(tester)) writeRawDump(tester, recording, errors);
    // The sum is divided by recordedSamples, the fixed length of the errors array.
    meanError = std::accumulate(errors.begin(), errors.end(), 0.0) / recordedSamples;
    return std::nullopt;
}

std::optional<CaptureFailure> captureTransmissionErrorRecord(Tester& tester, std::string& axis) {
    auto& state = tester.state;
    // Silenced: nothing is recorded or appended, and no failure is returned.
    if (controllerSilenced(state)) return std::nullopt;
    // The caller's variable is upper-cased; any text other than "X" makes Y the master.
    toUpperCase(axis);
    const MasterAxis master = axis == "X" ? MasterAxis::x : MasterAxis::y;
    const auto gearing = testGearing(state);
    if (!gearing) return noGearing(state);
    const bool auxiliaryEncoders = state.installation.auxEncoders;
    EncoderRecording recording;
    if (auto failure = record(tester, auxiliaryEncoders, recording)) return failure;
    // The tracker follows the main encoders only; the auxiliary ones count in other steps.
    const auto errors = recordingErrors(state.controller, recording, *gearing, master, !auxiliaryEncoders);
    // The file's name comes from the third backlash setting.
    const auto path = installPath(state, transmissionErrorFileName(state.test.backlashSettings[2]));
    // Each record carries the current date and time, the master axis's recorded positions and the
    // errors.
    appendRecords(path, transmissionErrorRecordLines(shortDateTimeText(tester.host.now()),
                                                     master == MasterAxis::x ? recording.x : recording.y, errors));
    return std::nullopt;
}

}  // namespace gt
