#include <gtest/gtest.h>

#include <functional>

#include "controller/axis_waits.h"
#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "controller/read_back.h"
#include "controller/rig_fixture.h"
#include "core/errors.h"

namespace gt {
namespace {

using testing::ScriptedFixture;

// The Ethernet communication object answering from a script, for replies no rig would give.
struct ScriptedConnection : ControllerConnection {
    std::function<std::string(const std::string&)> answerFor;
    std::vector<std::string> commands;

    void setAddress(const std::string&) override {}
    std::string command(const std::string& command, const std::string&, const std::string&, bool) override {
        commands.push_back(command);
        return answerFor(command);
    }
};

std::string failureTitle(const std::function<void()>& action) {
    try {
        action();
    } catch (const ControllerError& error) {
        EXPECT_EQ(error.failure, ControllerError::Failure::answer);
        return error.title;
    }
    return "no ControllerError";
}

// A reply that should hold a number and holds none (empty, text, a bare prompt) is the
// controller's error, not a reading of 0: an empty velocity does not read "at rest", an empty
// status does not read "stopped".
TEST(ReplyNumbers, AReplyWithoutANumberIsAControllerError) {
    double value = 1, other = 1;
    const std::vector<std::pair<const char*, std::function<void(Tester&)>>> operations{
        {"readSpeedRpm", [&](Tester& t) { readSpeedRpm(t, "X", value); }},
        {"readScaledVelocity", [&](Tester& t) { readScaledVelocity(t, "X", value); }},
        {"readPositions", [&](Tester& t) { readPositions(t, value, other); }},
        {"readDualEncoders", [&](Tester& t) { readDualEncoders(t, value, other); }},
        {"waitAxisStopped", [&](Tester& t) { waitAxisStopped(t, "X"); }},
        {"rotateBackAndPreset", [&](Tester& t) { rotateBackAndPreset(t, "X"); }},
    };
    for (const char* reply : {"", ":", "\r\n:", "garbage\r\n:", "-\r\n:", "1e999\r\n:"}) {
        for (const auto& [name, operation] : operations) {
            // The stop wait reads only the first three characters: "1e9" is a number.
            if (std::string(name) == "waitAxisStopped" && reply[0] == '1') continue;
            ScriptedFixture fx;
            fx.library.answerFor = [&](const std::string& command) {
                return command.starts_with("T") ? std::string(reply) : std::string(":");
            };
            EXPECT_EQ(failureTitle([&] { operation(fx.tester); }), "Controller reply not a number")
                << name << " with " << ::testing::PrintToString(reply);
        }
    }
    ScriptedFixture fx;
    fx.library.answers["TPX"] = {0, " -12.5\r\n:"};
    fx.library.answers["TPY"] = {0, "0\r\n:"};
    readPositions(fx.tester, value, other);
    EXPECT_EQ(value, -12.5);
    EXPECT_EQ(other, 0);
}

TEST(ReplyNumbers, TheMessageShowsWhatCameWithoutControlCharacters) {
    const auto what = [](const std::string& reply) {
        try {
            replyNumber(reply, "TVX");
        } catch (const ControllerError& error) {
            return std::string(error.what());
        }
        return std::string("a number");
    };
    EXPECT_EQ(what(""), "The controller gave an empty reply to \"TVX\" where a number was due");
    EXPECT_EQ(what(" \r\n"), "The controller gave an empty reply to \"TVX\" where a number was due");
    EXPECT_EQ(what("ab\x01\x1b[2J\xff"), "The controller's reply to \"TVX\" holds no number: \"ab..[2J.\"");
    EXPECT_EQ(what(std::string(50, 'x')),
              "The controller's reply to \"TVX\" holds no number: \"" + std::string(40, 'x') + "...\"");
}

// An unreadable reply in a stop leaves the axis's state unknown: the motors are switched off all
// the same before the error goes to the caller.
TEST(ReplyNumbers, AnUnreadableStopStillSwitchesTheMotorsOff) {
    testing::TesterFixture fx;
    testing::setUsualInstallation(fx.tester.state);
    ScriptedConnection link;
    link.answerFor = [](const std::string&) { return std::string(); };
    fx.devices.controllerConnection = &link;
    fx.tester.state.installation.ethernetController = true;
    EXPECT_EQ(failureTitle([&] { setDriveMode(fx.tester, "off"); }), "Controller reply not a number");
    EXPECT_EQ(link.commands, (std::vector<std::string>{"MG TIME", "STX", "STY", "TVX", "MOX", "TVY", "MOY", "CB1",
                                                       "CB2", "CB3", "CB4", "OFX=2.4600", "OFY=2.4755"}));

    ScriptedFixture pci;
    pci.library.answers["TSY"] = {0, "?!\r\n:"};
    EXPECT_EQ(failureTitle([&] { stopAxis(pci.tester, "Y"); }), "Controller reply not a number");
    EXPECT_EQ(pci.library.commands, (std::vector<std::string>{"STY", "TSY", "MOY"}));
}

}  // namespace
}  // namespace gt
