/*
 * Every controller command goes out over the transport the installation uses: the PCI library,
 * whose calls return a code and fill `controllerReply`, or the Ethernet connection, which raises
 * ControllerError. openController reads the address file (Ethernet) or opens a library handle,
 * then downloadStartupCommands sends the fixed set-up; closeController releases the library
 * handle. A reply that must carry a number goes through replyNumber, which refuses an empty or
 * textual reply. reportControllerError turns a library failure code into a message for the
 * operator and reads and discards what is left of a reply too long for the buffer.
 */
#include "controller/controller_channel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <utility>

#include "core/errors.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/text_case.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

// The controller's set-up that the encoder capture relies on, with the label of each command
// in an error report.
constexpr std::array<std::pair<const char*, const char*>, 5> startupCommands{{
    {"DA *[0]", "da"},
    {"VF 10.0", "pf"},
    {"DM XM[129],XA[129]", "dm"},
    {"RA XM[],XA[]", "ra"},
    {"RD _TPX,_TPY", "rd"},
}};

ControllerConnection& connection(Tester& tester) { return *tester.devices.controllerConnection; }

// A reply as it may be shown to the operator: control characters and bytes beyond ASCII that
// a misbehaving controller sends become dots, and a long one is cut.
std::string shownReply(std::string_view reply) {
    // A 50-character reply shows its first 40 characters followed by "...".
    constexpr std::size_t shownLength = 40;
    std::string text;
    for (char c : reply.substr(0, shownLength))
        text += static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f ? '.' : c;
    return reply.size() > shownLength ? text + "..." : text;
}

// The opening's one message about a link it could not make: an address that cannot be used is
// the only failure the operator mends in the address file.
void reportOpeningFailure(Tester& tester, const ControllerError& error, const std::filesystem::path& addressFile) {
    // Only an address failure points the operator at the address file; a link or answer failure
    // says the program goes on without the controller.
    if (error.failure == ControllerError::Failure::address)
        showSystemMessage(tester,
                          std::string(error.what()) + "\rFix the ethernet address in the " + addressFile.string() +
                              " file and re-run the program",
                          error.title);
    else
        showSystemMessage(tester,
                          std::string(error.what()) +
                              "\rThe program goes on without the controller.  Check that it is switched on and "
                              "connected, then re-run the program.",
                          error.title);
}

}  // namespace

bool controllerSilenced(const TesterState& state) {
    return state.installation.noHardwareMode || state.installation.noController;
}

bool controllerNeverAnswered(const TesterState& state) {
    return state.installation.ethernetController && !state.controller.ethernetAnswered;
}

double replyNumber(std::string_view reply, const std::string& command) {
    const double value = numericValue(reply);
    // Both tests must pass: beginsWithNumber confirms a number is there, and isfinite refuses an
    // infinite or NaN reading.
    if (beginsWithNumber(reply) && std::isfinite(value)) return value;
    // A reply of only blanks, such as "\r\n", counts as empty and gets the shorter message.
    const std::string what =
        reply.find_first_not_of(" \t\r\n") == std::string_view::npos
            ? "The controller gave an empty reply to \"" + command + "\" where a number was due"
            : "The controller's reply to \"" + command + "\" holds no number: \"" + shownReply(reply) + "\"";
    throw ControllerError(ControllerError::Failure::answer, "Controller reply not a number", what);
}

void toUpperCase(std::string& text) { text = upperCase(text); }

// The library's code is dropped here, so a failing PCI command sent this way is not reported.
void sendCommand(Tester& tester, const std::string& command) {
    if (tester.state.installation.ethernetController)
        ethernetCommand(tester, command);
    else
        libraryCommand(tester, command, replyCapacity);
}

std::int32_t libraryCommand(Tester& tester, const std::string& command, std::size_t capacity) {
    auto& link = tester.state.controller;
    return tester.devices.controllerLibrary->command(link.controllerHandle, command, link.controllerReply, capacity);
}

void ethernetCommand(Tester& tester, const std::string& command) {
    tester.state.controller.controllerReply = ethernetReply(tester, command);
}

std::string ethernetReply(Tester& tester, const std::string& command) {
    try {
        std::string reply = connection(tester).command(command, "\r", ":", true);
        // Any reply marks the link as having answered; controllerNeverAnswered reads this flag.
        tester.state.controller.ethernetAnswered = true;
        return reply;
    } catch (const ControllerError& error) {
        // An answer failure means the controller did reply, however badly, so the flag is set;
        // other failures leave it as it was before the error is rethrown.
        if (error.failure == ControllerError::Failure::answer) tester.state.controller.ethernetAnswered = true;
        throw;
    }
}

double askNumber(Tester& tester, const std::string& command) {
    auto& reply = tester.state.controller.controllerReply;
    if (tester.state.installation.ethernetController) {
        ethernetCommand(tester, command);
        return replyNumber(reply, command);
    }
    // A negative code returns numericValue directly, skipping replyNumber's checks, so a failed
    // library call never raises ControllerError here.
    if (libraryCommand(tester, command, replyCapacity) < 0) return numericValue(reply);
    return replyNumber(reply, command);
}

void openController(Tester& tester) {
    auto& state = tester.state;
    // Only noController stops the opening; with noHardwareMode the link is still opened and
    // downloadStartupCommands then sends nothing.
    if (state.installation.noController) return;
    if (state.installation.ethernetController) {
        const auto addressFile = installPath(state, "ethernet.yes");
        try {
            // Without the address file the connection's address is left as it is and the opening
            // goes straight on to the download.
            if (std::filesystem::exists(addressFile)) {
                auto reader = ItemReader::fromFile(addressFile);
                // An empty file names no address; it is reported as an address like any other.
                connection(tester).setAddress(reader.hasMore() ? reader.nextText() : std::string());
            }
        } catch (const ControllerError& error) {
            reportOpeningFailure(tester, error, addressFile);
            return;
        } catch (const std::exception& error) {
            reportOpeningFailure(
                tester, ControllerError(ControllerError::Failure::address, controllerAddressTitle, error.what()),
                addressFile);
            return;
        }
        // Both failure paths return before this, so the start-up commands go out only after the
        // address was accepted.
        downloadStartupCommands(tester);
        return;
    }
    // The handle in state.controller is the one libraryCommand and closeController use afterwards.
    const std::int32_t code = tester.devices.controllerLibrary->open(1, 0, state.controller.controllerHandle);
    if (code < 0)
        reportControllerError(tester, code, "Opening Galil");
    else
        downloadStartupCommands(tester);
}

void downloadStartupCommands(Tester& tester) {
    auto& state = tester.state;
    if (controllerSilenced(state)) return;
    if (state.installation.ethernetController) {
        try {
            // The first Ethernet command that fails ends the download: the rest are not sent, and
            // its text is kept for showEthernetError.
            for (const auto& [command, label] : startupCommands) ethernetCommand(tester, command);
        } catch (const ControllerError& error) {
            state.controller.ethernetErrorText = error.what();
            showEthernetError(tester, error.title);
        }
        return;
    }
    // On PCI every command is sent even after one fails, each failure reported under its own
    // label, such as "dm".
    for (const auto& [command, label] : startupCommands) {
        const std::int32_t code = libraryCommand(tester, command, replyCapacity);
        if (code < 0) reportControllerError(tester, code, label);
    }
}

void closeController(Tester& tester) {
    auto& state = tester.state;
    // The Ethernet link has no library handle to close.
    if (state.installation.ethernetController || controllerSilenced(state)) return;
    const std::int32_t code = tester.devices.controllerLibrary->close(state.controller.controllerHandle);
    if (code < 0) reportControllerError(tester, code, "DMCClose1");
}

std::string controllerErrorMessage(Tester& tester, std::int32_t code, const std::string& label) {
    auto& link = tester.state.controller;
    // Label "dm" with code -5 gives "DM - Error?!-5", a CR, then the library's text taken back out
    // of controllerReply.
    tester.devices.controllerLibrary->error(link.controllerHandle, code, link.controllerReply, replyCapacity);
    std::string heading = label;
    toUpperCase(heading);
    return heading + " - Error?!" + std::to_string(code) + "\r" + link.controllerReply;
}

void reportControllerError(Tester& tester, std::int32_t code, const std::string& label) {
    auto& state = tester.state;
    if (controllerSilenced(state)) return;
    auto& library = *tester.devices.controllerLibrary;
    const std::int32_t handle = state.controller.controllerHandle;
    const std::string message = controllerErrorMessage(tester, code, label);
    int style = style::ok;
    showMessage(tester, message, "", style);
    // Only for an over-long reply, and only if the length query returns 0, is the rest fetched
    // into a string that is thrown away.
    if (code == controllerResult::replyTooLong) {
        std::int32_t length = static_cast<std::int32_t>(replyCapacity);
        if (library.additionalResponseLength(handle, length) == 0) {
            std::string discarded;
            library.additionalResponse(handle, discarded, replyCapacity);
        }
    }
}

void showEthernetError(Tester& tester, const std::string& title) {
    const std::string& text = tester.state.controller.ethernetErrorText;
    // Empty text means no Ethernet failure was recorded, so no message is shown.
    if (text.empty()) return;
    int style = style::ok;
    showMessage(tester, text, title, style);
}

}  // namespace gt
