#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "controller/rig_fixture.h"
#include "core/text_file.h"
#include "testrun/transmission_error_capture.h"

namespace gt {
namespace {

using testing::ScriptedFixture;
using testing::testStartSerial;

constexpr double low = -2147483648.0;

// A 3:2 pair in which sample k holds X = preset + k and Y = preset + floor(1.5 k): the slave is
// exactly where the ratio puts it at even samples and half a count behind at odd ones.
struct HalfCountFixture : ScriptedFixture {
    explicit HalfCountFixture(double startSerial = testStartSerial) : ScriptedFixture(startSerial) {
        tester.state.testSetup[setupRow::teeth] = {"3", "2"};
        library.answerFor = [](const std::string& command) -> std::string {
            if (command == "RC?") return "0\r\n:";
            if (!command.starts_with("QU")) return ":";
            std::string upload;
            for (int k = 0; k < 129; ++k) {
                const double value = command == "QU XM[],,,1" ? low + k : low + std::floor(1.5 * k);
                upload += (k ? "," : "") + std::to_string(static_cast<long long>(value));
            }
            return upload + "\r\n:";
        };
    }
};

TEST(TransmissionErrorFile, HoldsOneRecordOf128LinesPerCaptureWithTheMastersTexts) {
    HalfCountFixture fx;
    fx.tester.state.test.backlashSettings[2] = 3;
    std::string axis = "x";
    ASSERT_FALSE(captureTransmissionErrorRecord(fx.tester, axis));
    EXPECT_EQ(axis, "X");
    std::string masterY;
    ASSERT_FALSE(captureTransmissionErrorRecord(fx.tester, masterY));

    const std::string text = fx.installDir.read("m1-3.te");
    EXPECT_TRUE(
        text.starts_with("1/5/2026 12:00:00 PM, -2147483648,  0 \r\n"
                         ", -2147483647, -.5 \r\n"
                         ", -2147483646,  0 \r\n"))
        << text.substr(0, 120);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 256);
    // Master Y: its own positions, and the half count seen from the 3-tooth gear.
    const auto second = text.find("PM, ", text.find("PM, ") + 1);
    ASSERT_NE(second, std::string::npos);
    const std::string masterYRecord =
        "1/5/2026 12:00:00 PM, -2147483648,  0 \r\n"
        ", -2147483647,  .333333333333333 \r\n"
        ", -2147483645,  0 \r\n";
    EXPECT_EQ(text.substr(second - 18, masterYRecord.size()), masterYRecord);
    EXPECT_TRUE(text.ends_with(", -2147483458,  .333333333333333 \r\n"));
}

// From 23:55 with dumps at least 600 s apart: one at once, none 8 minutes later just past
// midnight, the next at 00:06.
TEST(RawDump, IsWrittenWholeAtMostOnceInItsIntervalAcrossMidnight) {
    HalfCountFixture fx(46027.0 + (23 * 60 + 55) / 1440.0);
    fx.tester.state.installation.rawDumpMinSeconds = 600;
    double mean = 0;
    ASSERT_FALSE(captureMeanTransmissionError(fx.tester, mean));
    EXPECT_EQ(mean, -0.25);  // 64 samples half a count behind
    const std::string dump = fx.installDir.read("rp.1");
    EXPECT_TRUE(
        dump.starts_with("-2147483648, -2147483648\r\n"
                         "-2147483647, -2147483647, -.5 \r\n"
                         "-2147483646, -2147483645,  0 \r\n"))
        << dump.substr(0, 100);
    EXPECT_TRUE(dump.ends_with("-2147483521, -2147483458, -.5 \r\n"));
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 128);

    fx.host.elapse(480);
    ASSERT_FALSE(captureMeanTransmissionError(fx.tester, mean));
    EXPECT_FALSE(fileExists(fx.installDir / "rp.2"));
    fx.host.elapse(180);
    ASSERT_FALSE(captureMeanTransmissionError(fx.tester, mean));
    EXPECT_TRUE(fileExists(fx.installDir / "rp.2"));
    EXPECT_EQ(fx.tester.state.controller.rawDumpCount, 2);
}

TEST(RawDump, NeverWithTheFactoryInterval) {
    HalfCountFixture fx(46027.0 + 23.9 / 24);
    fx.tester.state.installation.rawDumpMinSeconds = 90000;
    double mean = 0;
    ASSERT_FALSE(captureMeanTransmissionError(fx.tester, mean));
    EXPECT_FALSE(fileExists(fx.installDir / "rp.1"));
    EXPECT_EQ(fx.tester.state.controller.rawDumpCount, 0);
}

}  // namespace
}  // namespace gt
