/*
 * Checks the motion and read-back operations against two kinds of fixture: ScriptedFixture, whose
 * library records every command string and answers from a table keyed by the exact command, and
 * RigFixture, which runs a simulated controller and rig over the PCI or Ethernet link. Each test
 * calls an operation through fx.tester, then compares the exact commands sent, the text arguments
 * the operation rewrites in place, and the state the rig or clock is left in. The no-hardware and
 * no-controller flags in the installation state are checked to short-circuit every operation
 * before anything is sent.
 */
#include <gtest/gtest.h>

#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "controller/read_back.h"
#include "controller/rig_fixture.h"
#include "core/errors.h"
#include "core/waits.h"

namespace gt {
namespace {

using testing::Link;
using testing::RigFixture;
using testing::ScriptedFixture;

struct JogCase {
    const char* rpm;
    const char* counts;
    const char* command;
};

// Each case gives the RPM text passed in, the counts text expected back in the same string, and
// the jog command expected after the two fixed ramp commands; the last case shows the returned
// text can be empty while the command still carries 0.
TEST(SetJogSpeed, SendsTheRampsAndTheJogSpeedInCountsPerSecond) {
    for (auto c : {JogCase{"1000", "68267", "JGX=68267"}, JogCase{"-100", "-6826", "JGX=-6826"},
                   JogCase{"0", "1", "JGX=1"},  // 0.5 rounds away from zero
                   JogCase{"-0.001", "", "JGX=0"}}) {
        // A new fixture for each case, so the recorded command list holds only that case's three
        // commands.
        ScriptedFixture fx;
        std::string axis = "x", speed = c.rpm;
        setJogSpeed(fx.tester, axis, speed);
        EXPECT_EQ(axis, "X");
        EXPECT_EQ(speed, c.counts);
        EXPECT_EQ(fx.library.commands, (std::vector<std::string>{"ACX=25000", "DCX=25000", c.command}));
    }
}

struct OffsetCase {
    Link link;
    const char* volts;
    const char* command;
    const char* textAfter;
};

// On PCI the volts text is rewritten before sending: the leading zero and trailing zeros go, and
// 2.31004 becomes 2.31. On Ethernet the text is sent and kept as given. The rig check proves the
// sent value, not just the string, arrived.
TEST(SetTorqueOffset, ReformatsOnThePciLinkOnly) {
    for (auto c : {OffsetCase{Link::pci, "0.2500", "OFX=.25", ".25"}, OffsetCase{Link::pci, "-1.5", "OFX=-1.5", "-1.5"},
                   OffsetCase{Link::pci, "2.31004", "OFX=2.31", "2.31"},
                   OffsetCase{Link::pci, "0.0000", "OFX=0", "0"},  // the mask alone would give "."
                   OffsetCase{Link::ethernet, "0.2500", "OFX=0.2500", "0.2500"}}) {
        RigFixture fx(c.link);
        std::string axis = "x", volts = c.volts;
        setTorqueOffset(fx.tester, axis, volts);
        EXPECT_EQ(fx.sent(), std::vector<std::string>{c.command});
        EXPECT_EQ(volts, c.textAfter);
        EXPECT_NEAR(fx.rig().axis(sim::axisX).offsetVolts, std::stod(c.textAfter), 1e-9);  // the rig took it
    }
}

// A voltage beyond the amplifiers' range can only come from a broken calibration: it is refused
// before anything is sent.
TEST(SetTorqueOffset, RefusesAVoltageTheAmplifiersCannotTake) {
    for (const char* volts : {"10.5", "-1E+300", "nan"}) {
        RigFixture fx(Link::pci);
        std::string text = volts;
        EXPECT_THROW(setTorqueOffset(fx.tester, "X", std::move(text)), ControllerError) << volts;
        EXPECT_TRUE(fx.sent().empty()) << volts;
    }
}

// The answers include the reply's line end and prompt, as the controller sends them. -4096
// counts/s reads as -60 RPM, and 25 reads as a scaled 500. readSpeedRpm uppercases the axis string
// in place, while readScaledVelocity sends "y" unchanged, hence the lowercase table key.
TEST(ReadBack, TurnsVelocityRepliesIntoSpeeds) {
    ScriptedFixture fx;
    fx.library.answers["TVX"] = {0, "-4096\r\n:"};
    fx.library.answers["TVy"] = {0, "25\r\n:"};
    double speed = 0, scaled = 0;
    std::string axis = "x";
    readSpeedRpm(fx.tester, axis, speed);
    EXPECT_DOUBLE_EQ(speed, -60);
    EXPECT_EQ(axis, "X");
    readScaledVelocity(fx.tester, "y", scaled);  // the axis text goes out as given
    EXPECT_DOUBLE_EQ(scaled, 500);
    EXPECT_EQ(fx.library.commands, (std::vector<std::string>{"TVX", "TVy"}));
}

// With noHardwareMode the reads return fixed values (500, then 50 and 75 for both counter pairs)
// and nothing is sent. With noController the scaled velocity is left as it was, 1.25.
TEST(ReadBack, WithoutHardwareGivesTheStandInValuesAndSendsNothing) {
    ScriptedFixture fx;
    fx.tester.state.installation.noHardwareMode = true;
    double speed = 0, x = 0, y = 0, ax = 0, ay = 0;
    readSpeedRpm(fx.tester, "X", speed);
    readPositions(fx.tester, x, y);
    readDualEncoders(fx.tester, ax, ay);
    EXPECT_EQ(speed, 500);
    EXPECT_EQ(std::vector<double>({x, y, ax, ay}), std::vector<double>({50, 75, 50, 75}));
    EXPECT_TRUE(fx.library.commands.empty());

    ScriptedFixture noController;
    noController.tester.state.installation.noController = true;
    double scaled = 1.25;
    readScaledVelocity(noController.tester, "X", scaled);
    EXPECT_EQ(scaled, 1.25);
    EXPECT_TRUE(noController.library.commands.empty());
}

// Values written with DP and DE come back unchanged on both links, including one near the bottom
// of the signed 32-bit range.
TEST(ReadBack, ReadsTheRigsCountersOnEitherLink) {
    for (Link link : {Link::pci, Link::ethernetTcp}) {
        RigFixture fx(link);
        fx.rig().setTransmissionError(0, 0);
        sendCommand(fx.tester, "DP -2147483000,1234");
        sendCommand(fx.tester, "DE 5,-6");
        double x = 0, y = 0;
        readPositions(fx.tester, x, y);
        EXPECT_EQ(x, -2147483000);
        EXPECT_EQ(y, 1234);
        readDualEncoders(fx.tester, x, y);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, -6);
    }
}

// The left motor jogs at -60 RPM: the controller reports -4096 counts/s and the speed reads back.
TEST(ReadBack, AJogReadsBackAtItsSpeed) {
    RigFixture fx(Link::ethernet);
    setDriveMode(fx.tester, "x");
    std::string speed = "-60";
    setJogSpeed(fx.tester, "X", speed);
    beginMotion(fx.tester, "X");
    // The wait lets the jog run on the host clock before the speed is read back.
    waitSeconds(fx.host, 1);
    double rpm = 0;
    readSpeedRpm(fx.tester, "X", rpm);
    EXPECT_DOUBLE_EQ(rpm, -60);
    EXPECT_EQ(fx.tester.state.controller.controllerReply, "-4096");
}

// Drops every TSX status poll, so the comparison covers only the motion commands however many
// polls the stop wait made.
std::vector<std::string> withoutPolls(std::vector<std::string> sent) {
    std::erase_if(sent, [](const std::string& c) { return c == "TSX"; });
    return sent;
}

// Ethernet adds HVX=500 and FIX before the relative move. Both links turn the axis back 4096
// counts and preset both counters to -2147483648. The time check is 4096/500 travel plus 500/25000
// ramp, 8.192 + 0.02 = 8.212 s.
TEST(RotateBackAndPreset, TurnsBackOneRevolutionAndPresetsBothCounters) {
    const std::vector<std::string> pci{"JGX=500", "IPX=-4096", "DPX=-2147483648;", "DPY=-2147483648;"};
    const std::vector<std::string> ethernet{"JGX=500",   "HVX=500",          "FIX",
                                            "IPX=-4096", "DPX=-2147483648;", "DPY=-2147483648;"};
    for (Link link : {Link::pci, Link::ethernet}) {
        RigFixture fx(link);
        setDriveMode(fx.tester, "X");
        fx.controller().clearLog();
        const double before = fx.rig().axis(sim::axisX).position;
        const double start = fx.host.clockSeconds();
        std::string axis = "x";
        rotateBackAndPreset(fx.tester, axis);
        EXPECT_EQ(axis, "X");
        EXPECT_EQ(withoutPolls(fx.sent()), link == Link::pci ? pci : ethernet);
        EXPECT_NEAR(fx.rig().axis(sim::axisX).position - before, -4096, 1e-6);
        EXPECT_NEAR(fx.host.clockSeconds() - start, 4096.0 / 500 + 500.0 / 25000, 0.1);
        double x = 0, y = 0;
        fx.rig().setTransmissionError(0, 0);
        readPositions(fx.tester, x, y);
        EXPECT_EQ(x, -2147483648.0);
        EXPECT_EQ(y, -2147483648.0);
    }
}

// The stop poll has a bound: an axis that never reports standstill has both motors switched
// off and the operation raises instead of holding the program for ever.
TEST(RotateBackAndPreset, AnAxisThatNeverStopsEndsInTheMotorsOffAndAnError) {
    // TSX always answers 140, so the stop poll runs until its limit. The elapsed host time must
    // match rotateBackLimitSeconds within a second, the four stop and motor-off commands must
    // follow in that order, and the preset must never be sent.
    ScriptedFixture fx;
    fx.library.answers["TSX"] = {0, "140\r\n:"};
    const double start = fx.host.clockSeconds();
    EXPECT_THROW(rotateBackAndPreset(fx.tester, "X"), ControllerError);
    EXPECT_NEAR(fx.host.clockSeconds() - start, rotateBackLimitSeconds(fx.tester.state), 1.0);
    const auto& sent = fx.library.commands;
    const auto off = std::find(sent.begin(), sent.end(), "STX");
    ASSERT_NE(off, sent.end());
    EXPECT_EQ(std::vector<std::string>(off, off + 4), (std::vector<std::string>{"STX", "STY", "MOX", "MOY"}));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "DPX=-2147483648;"), 0);
}

// Ethernet zeroes both counters, which then read 0. On PCI zeroPositions sends nothing at all.
TEST(ZeroPositions, ZeroesBothCountersOnTheEthernetLinkOnly) {
    RigFixture ethernet(Link::ethernet);
    ethernet.rig().setTransmissionError(0, 0);
    sendCommand(ethernet.tester, "DP 100,200");
    zeroPositions(ethernet.tester);
    double x = 1, y = 1;
    readPositions(ethernet.tester, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    RigFixture pci(Link::pci);
    zeroPositions(pci.tester);
    EXPECT_TRUE(pci.sent().empty());
}

// With noController each operation returns at once: nothing is sent and the speed text is not
// converted to counts.
TEST(MotionCommands, SendNothingWithoutHardware) {
    ScriptedFixture fx;
    fx.tester.state.installation.noController = true;
    std::string speed = "100", volts = "1";
    setJogSpeed(fx.tester, "X", speed);
    beginMotion(fx.tester, "X");
    stopAxis(fx.tester, "X");
    setTorqueOffset(fx.tester, "X", std::move(volts));
    rotateBackAndPreset(fx.tester, "X");
    zeroPositions(fx.tester);
    EXPECT_EQ(speed, "100");
    EXPECT_TRUE(fx.library.commands.empty());
}

}  // namespace
}  // namespace gt
