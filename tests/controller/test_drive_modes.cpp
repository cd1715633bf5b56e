#include <gtest/gtest.h>

#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "controller/rig_fixture.h"
#include "core/waits.h"
#include "support/message_answerer.h"

namespace gt {
namespace {

using testing::Link;
using testing::RigFixture;

std::vector<std::string> sentFor(Link link, std::string mode, std::string* modeAfter = nullptr) {
    RigFixture fx(link);
    setDriveMode(fx.tester, mode);
    if (modeAfter) *modeAfter = mode;
    auto sent = fx.sent();
    if (link != Link::pci) sent.erase(sent.begin());  // MG TIME, whose reply depends on the moment
    return sent;
}

TEST(DriveModes, NamesAreReadWithoutCaseAndTheCallerKeepsTheUpperCasedName) {
    for (Link link : {Link::pci, Link::ethernet}) {
        const auto off = sentFor(link, "OFF");
        for (const char* spelling : {"off", "Off"}) {
            std::string after;
            EXPECT_EQ(sentFor(link, spelling, &after), off) << spelling;
            EXPECT_EQ(after, "OFF");
        }
    }
}

TEST(DriveModes, AnyOtherNameSelectsModeX) {
    const auto x = sentFor(Link::pci, "X");
    for (const char* name : {"x", "", "Xx", "torq-x", "XMO", "YMO"}) EXPECT_EQ(sentFor(Link::pci, name), x) << name;
    const auto ethernetX = sentFor(Link::ethernet, "X");
    for (const char* name : {"", "bogus"}) EXPECT_EQ(sentFor(Link::ethernet, name), ethernetX) << name;
    EXPECT_NE(sentFor(Link::ethernet, "XMO"), ethernetX);
}

TEST(DriveModes, WithoutHardwareOrControllerNothingIsSentAndTheNameIsLeft) {
    for (bool noHardware : {true, false}) {
        RigFixture fx(Link::ethernet);
        fx.tester.state.installation.noHardwareMode = noHardware;
        fx.tester.state.installation.noController = !noHardware;
        std::string mode = "off";
        setDriveMode(fx.tester, mode);
        EXPECT_EQ(mode, "off");
        EXPECT_TRUE(fx.sent().empty());
    }
}

// Every mode that takes the torque off a motor leaves it at its calibration's zero-torque
// voltage, which on the rig's amplifiers gives no torque, whichever link sends it.
TEST(DriveModes, EveryOffsetAModeSendsTakesTheTorqueOffOnBothLinks) {
    for (Link link : {Link::pci, Link::ethernet}) {
        for (const char* mode : {"OFF", "X", "Y", "TM_X", "TM_Y", "TORQ_X", "TORQ_Y"}) {
            SCOPED_TRACE(std::string(link == Link::pci ? "pci " : "ethernet ") + mode);
            RigFixture fx(link);
            setDriveMode(fx.tester, mode);
            int offsets = 0;
            for (const auto& command : fx.sent()) {
                if (!command.starts_with("OF")) continue;
                ++offsets;
                const int axis = command[2] == 'Y' ? sim::axisY : sim::axisX;
                EXPECT_EQ(command.substr(4), axis == sim::axisY ? "2.4755" : link == Link::pci ? "2.46" : "2.4600");
                const auto& amplifier = fx.rig().amplifier(axis);
                const double volts = fx.rig().axis(axis).offsetVolts;
                EXPECT_NEAR(amplifier.inLbPerVolt * (volts - amplifier.zeroTorqueVolts), 0, 0.01) << command;
            }
            EXPECT_GE(offsets, 1);
        }
    }
}

TEST(DriveModes, AZeroTorqueSlopeSendsTheNeutralOffsetNotAnInfinity) {
    RigFixture fx(Link::ethernet);
    fx.tester.state.calibration.torqueSlope = {0, -83.47692};
    setDriveMode(fx.tester, "off");
    const auto sent = fx.sent();
    EXPECT_EQ(sent[sent.size() - 2], "OFX=0.0000");
    EXPECT_EQ(sent.back(), "OFY=2.4755");
    fx.tester.state.calibration.torqueIntercept[1] = 0;
    fx.tester.state.calibration.torqueSlope[1] = 0;  // 0 / 0
    EXPECT_EQ(zeroTorqueOffsetText(fx.tester.state, 1), "0.0000");
    fx.tester.state.calibration.torqueIntercept[1] = 206.647;
    fx.tester.state.calibration.torqueSlope[1] = 1e-300;  // a voltage of 300 digits
    EXPECT_EQ(zeroTorqueOffsetText(fx.tester.state, 1), "0.0000");
    fx.tester.state.installation.ethernetController = false;
    EXPECT_EQ(zeroTorqueOffsetText(fx.tester.state, 1), "0");
}

// The torque a zero-torque command brakes with by the calibration in use: nothing beyond
// rounding where the calibration has its zero within the amplifiers' range, its intercept at the
// 0 V sent in its place otherwise.
TEST(DriveModes, TheZeroTorqueMismatchIsTheTorqueAtTheOffsetSent) {
    for (Link link : {Link::pci, Link::ethernet}) {
        RigFixture fx(link);
        auto& calibration = fx.tester.state.calibration;
        EXPECT_NEAR(zeroTorqueMismatch(fx.tester.state, 0), 0, 0.005);
        EXPECT_NEAR(zeroTorqueMismatch(fx.tester.state, 1), 0, 0.005);
        calibration.torqueSlope[1] = 0;
        EXPECT_DOUBLE_EQ(zeroTorqueMismatch(fx.tester.state, 1), 206.647);
        calibration.torqueSlope[1] = 8;  // zero torque at 25.8 V, beyond the amplifiers
        EXPECT_DOUBLE_EQ(zeroTorqueMismatch(fx.tester.state, 1), 206.647);
    }
}

// "OFF" on the Ethernet link waits for each motor to be at rest before switching it off: here
// X is jogging at 1000 RPM and ramps down at 25000 counts/s^2 after its stop command.
TEST(DriveModes, EthernetOffWaitsForTheTurningMotorBeforeSwitchingItOff) {
    RigFixture fx(Link::ethernet);
    setDriveMode(fx.tester, "X");
    std::string speed = "1000";
    setJogSpeed(fx.tester, "X", speed);
    beginMotion(fx.tester, "X");
    waitSeconds(fx.host, 5);
    fx.controller().clearLog();

    const double start = fx.host.clockSeconds();
    setDriveMode(fx.tester, "off");
    const double took = fx.host.clockSeconds() - start;
    EXPECT_NEAR(took, 68267.0 / 25000, 0.1);

    const auto sent = fx.sent();
    const auto mox = std::find(sent.begin(), sent.end(), "MOX");
    ASSERT_NE(mox, sent.end());
    EXPECT_GT(std::count(sent.begin(), mox, "TVX"), 20);
    EXPECT_EQ(fx.controller().log()[mox - sent.begin() - 1].response.text, "0\r\n:");  // at rest, then off
    EXPECT_FALSE(fx.rig().axis(sim::axisX).motorOn);
}

TEST(DriveModes, EthernetOffGivesUpWaitingAfter30SecondsPerAxis) {
    RigFixture fx(Link::ethernet);
    setDriveMode(fx.tester, "X");
    std::string speed = "1000";
    setJogSpeed(fx.tester, "X", speed);
    beginMotion(fx.tester, "X");
    waitSeconds(fx.host, 5);
    sendCommand(fx.tester, "DCX=1024");  // a stop that would take over a minute
    fx.controller().clearLog();

    const auto messages = testing::answerEveryMessage(fx.tester);
    const double start = fx.host.clockSeconds();
    setDriveMode(fx.tester, "off");
    const auto sent = fx.sent();
    const auto mox = std::find(sent.begin(), sent.end(), "MOX");
    ASSERT_NE(mox, sent.end());
    EXPECT_NE(fx.controller().log()[mox - sent.begin() - 1].response.text, "0\r\n:");
    // Once both motors are off, one message names the axis that was still moving.
    EXPECT_EQ(*messages, (std::vector<testing::ShownMessage>{
                             {"Axis still moving",
                              "The X axis was still moving 30 s after the stop command.  Its motor has been switched "
                              "off all the same.\rCheck the machine before the next run."}}));
    // 30 s for X, then the free pair coasts to rest while Y's wait runs.
    EXPECT_GT(fx.host.clockSeconds() - start, 30.0);
    EXPECT_LT(fx.host.clockSeconds() - start, 36.0);
    EXPECT_FALSE(fx.rig().axis(sim::axisX).motorOn);
    EXPECT_FALSE(fx.rig().axis(sim::axisY).motorOn);
}

}  // namespace
}  // namespace gt
