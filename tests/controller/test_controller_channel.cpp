/*
 * Tests how the controller link is opened, closed and commanded over the PCI library and the two
 * Ethernet links, checking the commands sent, the library calls, the replies kept and the messages
 * shown. RigFixture runs a simulated rig behind the chosen link. ScriptedFixture answers each
 * command from a table and records every library call. TesterFixture starts with bare devices that
 * a test fills in itself. Message windows are answered by callbacks registered through whenShown,
 * or by answerEveryMessage, which collects each message; either way openController can run to its
 * end.
 */
#include <gtest/gtest.h>

#include "controller/controller_channel.h"
#include "controller/rig_fixture.h"
#include "core/errors.h"
#include "core/form_events.h"
#include "devices/missing_controller_library.h"
#include "net/tcp_controller_connection.h"
#include "sim/controller/controller_interpreter.h"
#include "support/message_answerer.h"
#include "support/misbehaving_controller.h"

namespace gt {
namespace {

using testing::Link;
using testing::RigFixture;
using testing::ScriptedFixture;

// The download openController is expected to send, in this exact order; the scripted test at the
// third case also compares the library's command list with it, so a change to the download must be
// made here too.
const std::vector<std::string> startupCommands{"DA *[0]", "VF 10.0", "DM XM[129],XA[129]", "RA XM[],XA[]",
                                               "RD _TPX,_TPY"};

// All three links must send the same download and leave no Ethernet error text behind.
TEST(OpenController, DownloadsTheStartupCommandsOnEitherLink) {
    for (Link link : {Link::pci, Link::ethernet, Link::ethernetTcp}) {
        RigFixture fx(link, testing::testStartSerial, false);
        openController(fx.tester);
        EXPECT_EQ(fx.sent(), startupCommands);
        EXPECT_TRUE(fx.tester.state.controller.ethernetErrorText.empty());
    }
}

// With noController set, neither a command nor a message window of either kind may appear.
TEST(OpenController, WithNoControllerDoesNothingAndSaysNothing) {
    for (Link link : {Link::pci, Link::ethernet}) {
        RigFixture fx(link, testing::testStartSerial, false);
        fx.tester.state.installation.noController = true;
        openController(fx.tester);
        EXPECT_TRUE(fx.sent().empty());
        EXPECT_EQ(fx.windows.find("message"), nullptr);
        EXPECT_EQ(fx.windows.find("MsgBox"), nullptr);
    }
}

// A reply of -1 to the second command shows one message, with an empty caption, built as label,
// "Error?!", code, a carriage return and the library's error text; the download still runs to its
// last command.
TEST(OpenController, ReportsAFailingStartupCommandWithItsLabelAndGoesOn) {
    ScriptedFixture fx;
    fx.library.answers["VF 10.0"] = {-1, "?"};
    fx.library.errorText = "Command error: 1 Unrecognized command";
    std::string shown;
    fx.whenShown("message", [&](Form& form) {
        shown = form("ask").caption;
        EXPECT_EQ(form.caption, "");
        clickControl(fx.host, form, form("okay"));
    });
    openController(fx.tester);
    EXPECT_EQ(shown, "PF - Error?!-1\rCommand error: 1 Unrecognized command");
    EXPECT_EQ(fx.library.commands, startupCommands);
    EXPECT_EQ(fx.tester.state.controller.controllerReply, ":");  // the reply of the last command
}

// Only code -2 makes the channel ask for the additional response's length and then read it, both
// with 256; code -3 leaves just the error call in the library's call list.
TEST(OpenController, FetchesAndDiscardsTheAdditionalResponseAfterCodeMinus2Only) {
    for (int code : {-2, -3}) {
        ScriptedFixture fx;
        fx.library.answers["DA *[0]"] = {code, "x"};
        fx.whenShown("message", [&](Form& form) { clickControl(fx.host, form, form("okay")); });
        openController(fx.tester);
        const std::vector<std::string> expected =
            code == -2 ? std::vector<std::string>{"error -2", "additionalResponseLength 256", "additionalResponse 256"}
                       : std::vector<std::string>{"error -3"};
        EXPECT_EQ(fx.library.calls, expected) << code;
    }
}

TEST(OpenController, WithoutTheLibraryReportsTheMissingControllerAndDownloadsNothing) {
    testing::TesterFixture fx;
    MissingControllerLibrary missing;
    fx.devices.controllerLibrary = &missing;
    std::string shown;
    fx.whenShown("message", [&](Form& form) {
        shown = form("ask").caption;
        clickControl(fx.host, form, form("okay"));
    });
    openController(fx.tester);
    EXPECT_EQ(shown, "OPENING GALIL - Error?!-5\rController library not installed: no PCI controller found");
}

// One message for an opening that fails, titled by what failed; only an address that cannot be
// used asks for the address file to be mended. Nothing is downloaded after it.
TEST(OpenController, AFailedOpeningIsOneMessageNamingWhatFailed) {
    // This suffix ends the advice to mend the address file; the refused-connection case at the end
    // checks that its message does not contain it.
    const std::string fix = "file and re-run the program";
    // The first content gives an address with an unusable port; the other two give no address at
    // all, so only the first starts with 'c' and gets the port reason.
    for (const char* content : {"controller:http\r\n", "", "\xEF\xBB\xBF"}) {
        RigFixture fx(Link::ethernetTcp, testing::testStartSerial, false);
        fx.installDir.write("ethernet.yes", content);
        const auto messages = testing::answerEveryMessage(fx.tester);
        openController(fx.tester);
        ASSERT_EQ(messages->size(), 1u) << content;
        EXPECT_EQ(messages->front().title, "Controller address not usable");
        const std::string reason = *content == 'c' ? "Invalid port in the controller address \"controller:http\""
                                                   : "No controller address given";
        EXPECT_EQ(messages->front().text, reason + "\rFix the ethernet address in the " +
                                              (fx.installDir / "ethernet.yes").string() + " " + fix);
        EXPECT_TRUE(fx.sent().empty());
        // No command is sent and no reply is ever taken once the address is refused.
        EXPECT_TRUE(controllerNeverAnswered(fx.tester.state));
    }

    // A real TCP connection aimed at an address with nothing listening; ethernetController is set
    // by hand because this fixture does not choose a link.
    testing::TesterFixture fx;
    TcpControllerConnection refusing;
    fx.devices.controllerConnection = &refusing;
    fx.tester.state.installation.ethernetController = true;
    fx.installDir.write("ethernet.yes", testing::MisbehavingController::addressWithoutListener() + "\r\n");
    const auto messages = testing::answerEveryMessage(fx.tester);
    openController(fx.tester);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->front().title, "Controller link: connection refused");
    EXPECT_EQ(messages->front().text.find(fix), std::string::npos);
    EXPECT_TRUE(controllerNeverAnswered(fx.tester.state));
}

// The fault on the third command stops the download there: the refused command is followed only by
// the "TC1" query, and the last two startup commands are never sent.
TEST(OpenController, TheFirstEthernetErrorStopsTheDownloadAndIsShown) {
    RigFixture fx(Link::ethernetTcp, testing::testStartSerial, false);
    fx.controller().injectFault(sim::ControllerFault::errorReply, "DM XM[129],XA[129]");
    std::string shown, title;
    fx.whenShown("message", [&](Form& form) {
        shown = form("ask").caption;
        title = form.caption;
        clickControl(fx.host, form, form("okay"));
    });
    openController(fx.tester);
    const std::string expected = "The controller refused \"DM XM[129],XA[129]\": 30 Error reply on demand";
    EXPECT_EQ(fx.tester.state.controller.ethernetErrorText, expected);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(title, "Controller refused a command");
    EXPECT_FALSE(controllerNeverAnswered(fx.tester.state));
    EXPECT_EQ(fx.sent(), (std::vector<std::string>{"DA *[0]", "VF 10.0", "DM XM[129],XA[129]", "TC1"}));
}

// A default scripted tester makes exactly one close call; an Ethernet installation or no-hardware
// mode each make none.
TEST(CloseController, ClosesOnlyAnOpenPciLink) {
    ScriptedFixture fx;
    closeController(fx.tester);
    EXPECT_EQ(fx.library.calls, std::vector<std::string>{"close"});

    for (auto flags : {std::pair{true, false}, std::pair{false, true}}) {
        ScriptedFixture silent;
        silent.tester.state.installation.ethernetController = flags.first;
        silent.tester.state.installation.noHardwareMode = flags.second;
        closeController(silent.tester);
        EXPECT_TRUE(silent.library.calls.empty());
    }
}

// No-hardware mode silences both the error report and the startup download, so the library is
// never called.
TEST(ReportControllerError, IsSilentWithoutHardware) {
    ScriptedFixture fx;
    fx.tester.state.installation.noHardwareMode = true;
    reportControllerError(fx.tester, -1, "rd");
    downloadStartupCommands(fx.tester);
    EXPECT_TRUE(fx.library.calls.empty());
    EXPECT_TRUE(fx.library.commands.empty());
    EXPECT_EQ(fx.windows.find("message"), nullptr);
}

// Each Ethernet command is followed by a "TC1" query, which yields the refusal text thrown as
// ControllerError with the command quoted.
TEST(SendCommand, OnTheEthernetLinkARefusalReachesTheCaller) {
    RigFixture fx(Link::ethernetTcp);
    EXPECT_THROW(sendCommand(fx.tester, "XQ #NOSUCH"), ControllerError);
    try {
        sendCommand(fx.tester, "KPX=5000");
    } catch (const ControllerError& error) {
        EXPECT_STREQ(error.what(), "The controller refused \"KPX=5000\": 6 Number out of range");
    }
    EXPECT_EQ(fx.sent(), (std::vector<std::string>{"XQ #NOSUCH", "TC1", "KPX=5000", "TC1"}));
}

// On PCI, sendCommand keeps the reply whole, line end and prompt included, and libraryCommand only
// returns the error code, leaving "?" as the reply.
TEST(SendCommand, OnThePciLinkKeepsTheRawReplyAndTheCodeIsTheCallersToIgnore) {
    RigFixture fx(Link::pci);
    sendCommand(fx.tester, "TPX");
    EXPECT_EQ(fx.tester.state.controller.controllerReply, "0\r\n:");
    EXPECT_EQ(libraryCommand(fx.tester, "KPX=5000", replyCapacity), controllerResult::commandError);
    EXPECT_EQ(fx.tester.state.controller.controllerReply, "?");
}

}  // namespace
}  // namespace gt
