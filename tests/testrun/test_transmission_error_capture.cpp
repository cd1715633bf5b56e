#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

#include "controller/controller_channel.h"
#include "controller/rig_fixture.h"
#include "core/text_file.h"
#include "core/waits.h"
#include "testrun/transmission_error_capture.h"

namespace gt {
namespace {

using testing::Link;
using testing::RigFixture;
using testing::ScriptedFixture;

std::string transcriptPath() {
    return std::string(GT_TEST_DATA_DIR) + "/testrun/transcripts/transmission_error_capture.txt";
}

std::string readTranscript() {
    std::ifstream file(transcriptPath(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The transcript with each run of a repeated line given once and marked: how many polls a
// recording takes depends on how long each command takes on its link.
std::string withRepeatsFolded(const std::string& transcript) {
    std::istringstream lines(transcript);
    std::string folded, previous;
    bool repeated = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == previous) {
            if (!repeated) folded.insert(folded.size() - 1, "  (repeated)");
            repeated = true;
            continue;
        }
        folded += line + "\n";
        previous = line;
        repeated = false;
    }
    return folded;
}

class CaptureTranscript : public ::testing::TestWithParam<Link> {};

// Both links send the same commands, compared whole with the transcript beside this test: the
// mean, a record with master X, and a record of the auxiliary encoders. GT_UPDATE_TRANSCRIPTS=1
// rewrites the file (read it against the recording's steps before keeping it).
TEST_P(CaptureTranscript, MatchesTheTranscriptOnEveryLink) {
    RigFixture fx(GetParam());
    fx.rig().setTransmissionError(0, 0);
    fx.tester.state.testSetup[setupRow::teeth] = {"30", "30"};
    std::string transcript;
    double mean = 0;
    EXPECT_FALSE(captureMeanTransmissionError(fx.tester, mean));
    transcript += "# mean\n" + withRepeatsFolded(fx.transcript());
    fx.controller().clearLog();
    std::string axis = "X";
    EXPECT_FALSE(captureTransmissionErrorRecord(fx.tester, axis));
    transcript += "# record, master X\n" + withRepeatsFolded(fx.transcript());
    fx.controller().clearLog();
    fx.tester.state.installation.auxEncoders = true;
    EXPECT_FALSE(captureTransmissionErrorRecord(fx.tester, axis));
    transcript += "# record, auxiliary encoders\n" + withRepeatsFolded(fx.transcript());

    if (std::getenv("GT_UPDATE_TRANSCRIPTS") && GetParam() == Link::pci)
        std::ofstream(transcriptPath(), std::ios::binary) << transcript;
    EXPECT_EQ(transcript, readTranscript());
}

INSTANTIATE_TEST_SUITE_P(Links, CaptureTranscript, ::testing::Values(Link::pci, Link::ethernet, Link::ethernetTcp),
                         [](const auto& info) {
                             return info.param == Link::pci        ? "Pci"
                                    : info.param == Link::ethernet ? "Ethernet"
                                                                   : "EthernetTcp";
                         });

// The drive motor jogging at `rpm` and carrying the brake gear, both counters preset at rest
// as the test start presets them.
void runTheDriveMotor(RigFixture& fx, int teethX, int teethY, double rpm) {
    fx.rig().setGearTeeth(teethX, teethY);
    fx.tester.state.testSetup[setupRow::teeth] = {std::to_string(teethX), std::to_string(teethY)};
    sendCommand(fx.tester, "SHX");
    sendCommand(fx.tester, "DP -2147483648,-2147483648");
    sendCommand(fx.tester, "JGX=" + std::to_string(std::lround(rpm * 4096 / 60)));
    sendCommand(fx.tester, "BGX");
    waitSeconds(fx.host, 1);
}

// What the simulated mesh adds to the follower's counter, at the driving gear's position.
double meshError(RigFixture& fx, double xCounter, double amplitude) {
    const double x = xCounter - static_cast<double>(fx.rig().axis(0).counterOffset);
    const double mesh = fx.rig().gearTeeth(0) * 2 * std::numbers::pi * x / 4096;
    return amplitude * std::sin(mesh) + 0.3 * amplitude * std::sin(2 * mesh + 0.7);
}

std::vector<std::pair<double, double>> recordLines(const std::string& text) {
    std::vector<std::pair<double, double>> samples;  // master position, error
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto second = line.rfind(", ");
        const auto first = line.rfind(", ", second - 1);
        samples.emplace_back(std::stod(line.substr(first + 2)), std::stod(line.substr(second + 2)));
    }
    return samples;
}

// A 32:33 pair at 1000 RPM whose mesh adds 3 counts of tooth-mesh error to the brake gear: each
// recorded error is that error with its sign, in brake-gear counts with master X and seen from
// the drive gear with master Y; the mean over a recording is small, and a slip of the brake
// gear shows whole in it.
TEST(CaptureOnTheSimulatedRig, GivesTheMeshErrorWithItsSignAndSize) {
    RigFixture fx(Link::ethernet);
    fx.rig().setTransmissionError(3, 0);
    runTheDriveMotor(fx, 32, 33, 1000);

    std::string masterX = "X";
    ASSERT_FALSE(captureTransmissionErrorRecord(fx.tester, masterX));
    const auto byX = recordLines(fx.installDir.read("m1-0.te"));
    ASSERT_EQ(byX.size(), 128u);
    for (const auto& [x, error] : byX) EXPECT_NEAR(error, meshError(fx, x, 3), 1.0) << "at X " << x;

    std::filesystem::remove(fx.installDir / "m1-0.te");
    std::string masterY;
    ASSERT_FALSE(captureTransmissionErrorRecord(fx.tester, masterY));
    const auto byY = recordLines(fx.installDir.read("m1-0.te"));
    ASSERT_EQ(byY.size(), 128u);
    // The drive gear's position from the brake gear's, both preset together at rest.
    const double offsetX = static_cast<double>(fx.rig().axis(0).counterOffset);
    const double offsetY = static_cast<double>(fx.rig().axis(1).counterOffset);
    double along = 0, squares = 0;
    for (const auto& [y, error] : byY) {
        const double predicted = meshError(fx, offsetX + (y - offsetY) * 33 / 32, 3);
        along += error * predicted;
        squares += predicted * predicted;
    }
    EXPECT_NEAR(along / squares, -33.0 / 32, 0.1);

    double mean = 99;
    ASSERT_FALSE(captureMeanTransmissionError(fx.tester, mean));
    EXPECT_LT(std::abs(mean), 1);
    fx.rig().axis(1).position += 100;
    ASSERT_FALSE(captureMeanTransmissionError(fx.tester, mean));
    EXPECT_NEAR(mean, 100, 1);
}

// 100 hours at 1000 RPM on a 32:33 pair: the drive counter wraps five times, each a real wrap,
// and the brake counter at other moments; the zero crossings in between count for nothing.
TEST(CaptureOnTheSimulatedRig, FollowsRealWrapsThroughA100HourRun) {
    RigFixture fx(Link::pci);
    fx.watchdogLimitSeconds = 101 * 3600.0;
    fx.rig().setTransmissionError(3, 0.4);
    runTheDriveMotor(fx, 32, 33, 1000);
    double largest = 0;
    for (int hour = 0; hour <= 100; ++hour) {
        double mean = 0;
        ASSERT_FALSE(captureMeanTransmissionError(fx.tester, mean)) << "hour " << hour;
        largest = std::max(largest, std::abs(mean));
        fx.host.elapse(3600);
    }
    EXPECT_LT(largest, 1.5);
    EXPECT_EQ(fx.tester.state.controller.wrapCount, 5);
}

TEST(FailedCapture, IsNoMeasurementAndLeavesTheTrackerWhereItWas) {
    RigFixture fx(Link::ethernet);
    fx.tester.state.testSetup[setupRow::teeth] = {"30", "30"};
    fx.controller().injectFault(sim::ControllerFault::errorReply, "QU XA[],,,1");
    double mean = 7;
    const auto failure = captureMeanTransmissionError(fx.tester, mean);
    ASSERT_TRUE(failure);
    EXPECT_EQ(mean, 7);
    EXPECT_EQ(failure->text, fx.tester.state.controller.ethernetErrorText);
    EXPECT_NE(failure->text.find("QU XA[],,,1"), std::string::npos) << failure->text;
    EXPECT_EQ(fx.tester.state.controller.wrapState, 0);
}

TEST(FailedCapture, AShortUploadWritesNoRecord) {
    ScriptedFixture fx;
    fx.tester.state.testSetup[setupRow::teeth] = {"30", "30"};
    fx.library.answers["RC?"] = {0, "0\r\n:"};
    fx.library.answers["QU XM[],,,1"] = {0, "1,2,3\r\n:"};
    std::string axis = "X";
    const auto failure = captureTransmissionErrorRecord(fx.tester, axis);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text, "The upload \"QU XM[],,,1\" held 3 values where 129 were due.");
    EXPECT_FALSE(fileExists(fx.installDir / "m1-0.te"));
}

TEST(FailedCapture, ZeroTeethOrCountsPerRevolutionSendNothing) {
    const struct {
        const char* left;
        const char* right;
        double countsPerRevolution;
    } cases[] = {{"0", "30", 4096}, {"30", "", 4096}, {"30", "30", 0}};
    for (const auto& c : cases) {
        ScriptedFixture fx;
        fx.tester.state.testSetup[setupRow::teeth] = {c.left, c.right};
        fx.tester.state.installation.countsPerRevolution = c.countsPerRevolution;
        double mean = 7;
        EXPECT_TRUE(captureMeanTransmissionError(fx.tester, mean));
        std::string axis = "X";
        EXPECT_TRUE(captureTransmissionErrorRecord(fx.tester, axis));
        EXPECT_EQ(mean, 7);
        EXPECT_TRUE(fx.library.commands.empty());
    }
}

TEST(CaptureWithoutHardware, StandsInWithoutSendingOrWriting) {
    ScriptedFixture fx;
    fx.tester.state.installation.noHardwareMode = true;
    double mean = 0;
    EXPECT_FALSE(captureMeanTransmissionError(fx.tester, mean));
    EXPECT_GE(mean, 12);
    EXPECT_LT(mean, 13);
    std::string axis;
    EXPECT_FALSE(captureTransmissionErrorRecord(fx.tester, axis));
    EXPECT_TRUE(fx.library.commands.empty());
    EXPECT_FALSE(fileExists(fx.installDir / "m1-0.te"));
}

}  // namespace
}  // namespace gt
