#include <gtest/gtest.h>

#include <algorithm>

#include "controller/encoder_recording.h"
#include "controller/rig_fixture.h"
#include "core/errors.h"

namespace gt {
namespace {

using testing::ScriptedFixture;

std::string values(int count, const std::string& value) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + value;
    return text;
}

TEST(ReadUpload, TakesTheTextsUpToThe128thCommaAndRefusesLessOrNoNumbers) {
    // Blanks and line ends around the values, and whatever follows the 128th comma, do not count.
    const auto samples = readUpload(" -2147483648 ," + values(127, "12") + ",junk\r\n:", "QU XM[],,,1");
    EXPECT_EQ(samples[0].text, "-2147483648");
    EXPECT_EQ(samples[0].counts, -2147483648.0);
    EXPECT_EQ(samples[127].text, "12");

    const struct {
        std::string upload;
        const char* message;
    } refused[] = {
        {values(128, "1") + "\r\n:", "The upload \"QU XM[],,,1\" held 128 values where 129 were due."},
        {"", "The upload \"QU XM[],,,1\" held 0 values where 129 were due."},
        {"1,?," + values(127, "1"), "Value 1 of the upload \"QU XM[],,,1\" is not a number."},
        {"1,," + values(127, "1"), "Value 1 of the upload \"QU XM[],,,1\" is not a number."},
    };
    for (const auto& c : refused) {
        try {
            readUpload(c.upload, "QU XM[],,,1");
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ControllerError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// The controller keeps answering that it records: the wait gives up a few seconds past the
// recording's length, stops the recording and uploads nothing.
TEST(RecordEncoders, ARecordingThatNeverEndsFailsWithinItsLimit) {
    ScriptedFixture fx;
    fx.library.answers["RC?"] = {0, "1\r\n:"};
    const double start = fx.host.clockSeconds();
    try {
        recordEncoders(fx.tester, false);
        FAIL() << "the recording was taken as finished";
    } catch (const ControllerError& error) {
        EXPECT_EQ(error.title, "Encoder recording failed");
    }
    const double waited = fx.host.clockSeconds() - start;
    EXPECT_GT(waited, recordingSeconds + recordingGraceSeconds);
    EXPECT_LT(waited, recordingSeconds + recordingGraceSeconds + 0.1);
    EXPECT_EQ(fx.library.commands.front(), "RC 1");
    EXPECT_EQ(fx.library.commands.back(), "RC 0");
    EXPECT_EQ(std::count(fx.library.commands.begin(), fx.library.commands.end(), "QU XM[],,,1"), 0);
}

// On the PCI link a failing record command ends the capture with the text of its error report
// and no message window; with the auxiliary encoders the main ones are chosen again all the same.
TEST(RecordEncoders, AFailingLibraryCallEndsTheRecordingAndRestoresTheMainEncoders) {
    ScriptedFixture fx;
    fx.library.answers["RC?"] = {controllerResult::timeout, ""};
    try {
        recordEncoders(fx.tester, true);
        FAIL() << "the recording went on";
    } catch (const ControllerError& error) {
        EXPECT_EQ(std::string(error.what()), "RC? - Error?!-3\rscripted failure");
    }
    EXPECT_EQ(fx.library.commands, (std::vector<std::string>{"RD _TDX, _TDY", "RC 1", "RC?", "RD _TPX, _TPY"}));
}

}  // namespace
}  // namespace gt
