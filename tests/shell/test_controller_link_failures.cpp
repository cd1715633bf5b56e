// Start-up and Exit of the whole program against an Ethernet controller that misbehaves on
// purpose, reached through the real TCP client on loopback: each misbehaviour ends in one clear
// message within the link's bounds, and Exit always ends the program.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "net/tcp_controller_connection.h"
#include "shell/menu_commands.h"
#include "shell/shell_fixture.h"
#include "support/misbehaving_controller.h"

namespace gt {
namespace {

using testing::MisbehavingController;
using Behaviour = MisbehavingController::Behaviour;

struct LinkCase {
    const char* name;
    std::function<std::unique_ptr<MisbehavingController>()> controller;  // none: nothing listens
    // The one message of the start-up and the one of Exit (title, and how its text begins); none
    // when the start-up or Exit has nothing to say.
    std::vector<testing::ShownMessage> startUp;
    std::vector<testing::ShownMessage> exit;
    double boundSeconds;  // of program time, for the start-up and for Exit each
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

std::function<std::unique_ptr<MisbehavingController>()> behaving(Behaviour behaviour) {
    return [behaviour] { return std::make_unique<MisbehavingController>(behaviour); };
}

// A controller whose axes report a velocity of `velocity` whatever they are told.
std::function<std::unique_ptr<MisbehavingController>()> axesAt(const char* velocity) {
    return [velocity] {
        return std::make_unique<MisbehavingController>([velocity](const std::string& command) {
            return command.starts_with("TV") ? std::string(velocity) + "\r\n:" : std::string(":");
        });
    };
}

const std::string notReachable = "The controller was not reachable at any time during this run: ";

class ControllerLinkFailures : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ControllerLinkFailures, EndInOneClearMessageAndExitEndsTheProgram) {
    const auto& c = GetParam();
    testing::ShellFixture fx;
    auto controller = c.controller ? c.controller() : nullptr;
    TcpControllerConnection link(fx.host);
    link.setTimeouts(1.0, 0.5);
    fx.devices.controllerConnection = &link;
    // The bounds are the controller's: the sound analyzer's launch would add its own 10 s.
    fx.mark("nosound.yes");
    // Saved by an editor that puts a byte-order mark first.
    fx.mark("ethernet.yes", "\xEF\xBB\xBF" +
                                (controller ? controller->address() : MisbehavingController::addressWithoutListener()) +
                                "\r\n");

    const auto check = [](const std::vector<testing::ShownMessage>& shown,
                          const std::vector<testing::ShownMessage>& expected, const char* when) {
        ASSERT_EQ(shown.size(), expected.size()) << when;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].title, expected[i].title) << when;
            EXPECT_TRUE(shown[i].text.starts_with(expected[i].text)) << when << ": " << shown[i].text;
        }
    };

    double before = fx.host.clockSeconds();
    fx.start();
    EXPECT_LT(fx.host.clockSeconds() - before, c.boundSeconds);
    check(*fx.messages, c.startUp, "start-up");

    const std::size_t shownAtStartUp = fx.messages->size();
    before = fx.host.clockSeconds();
    exitCommand(fx.tester);
    EXPECT_LT(fx.host.clockSeconds() - before, c.boundSeconds);
    check({fx.messages->begin() + static_cast<std::ptrdiff_t>(shownAtStartUp), fx.messages->end()}, c.exit, "Exit");
    EXPECT_TRUE(fx.tester.state.programEnded);
}

const std::string stillMoving =
    "The X and Y axes were still moving 30 s after the stop command.  Their motors have been switched off all the "
    "same.";

INSTANTIATE_TEST_SUITE_P(
    Controllers, ControllerLinkFailures,
    ::testing::Values(
        LinkCase{"Answering", axesAt("0"), {}, {}, 5},
        LinkCase{"NotListening",
                 nullptr,
                 {{"Controller link: connection refused", "Cannot connect to the controller at 127.0.0.1:"}},
                 {{"Controller link: connection refused", notReachable + "Cannot connect"}},
                 5},
        LinkCase{"Silent",
                 behaving(Behaviour::stall),
                 {{"Controller link: no answer within 0.5 s", "No answer from the controller at 127.0.0.1:"}},
                 {{"Controller link: no answer within 0.5 s", notReachable + "No answer"}},
                 5},
        LinkCase{"Streaming",
                 behaving(Behaviour::stream),
                 {{"Controller link: reply too long", "The controller at 127.0.0.1:"}},
                 {{"Controller link: reply too long", notReachable + "The controller at"}},
                 5},
        LinkCase{"Trickling",
                 behaving(Behaviour::trickle),
                 {{"Controller link: no answer within 0.5 s", "No complete answer from the controller at"}},
                 {{"Controller link: no answer within 0.5 s", notReachable + "No complete answer"}},
                 5},
        LinkCase{"AnsweringGarbage",
                 behaving(Behaviour::garbage),
                 {{"Controller reply not a number", "The controller's reply to \"TVX\" holds no number: \"garbage\""}},
                 {{"Controller reply not a number",
                   "The motors could not be switched off: The controller's reply to \"TVX\" holds no number"}},
                 5},
        LinkCase{"ClosingTheLink",
                 behaving(Behaviour::closeLink),
                 {{"Controller link: closed by the controller", "The controller at 127.0.0.1:"}},
                 {{"Controller link: closed by the controller", notReachable + "The controller at"}},
                 5},
        // Axes that never come to rest hold each stop wait to its bound, then say so once.
        LinkCase{"WithAxesThatNeverStop",
                 axesAt("100"),
                 {{"Axis still moving", stillMoving}},
                 {{"Axis still moving", stillMoving}},
                 65}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gt
