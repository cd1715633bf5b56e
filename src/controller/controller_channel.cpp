#include "controller/controller_channel.h"

#include <algorithm>
#include <array>
#include <cctype>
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

}  // namespace

bool controllerSilenced(const TesterState& state) {
    return state.installation.noHardwareMode || state.installation.noController;
}

double replyNumber(std::string_view reply) { return numericValue(reply); }

void toUpperCase(std::string& text) { text = upperCase(text); }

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
    tester.state.controller.controllerReply = connection(tester).command(command, "\r", ":", true);
}

void openController(Tester& tester) {
    auto& state = tester.state;
    if (state.installation.noController) return;
    if (state.installation.ethernetController) {
        const auto addressFile = installPath(state, "ethernet.yes");
        try {
            if (std::filesystem::exists(addressFile))
                connection(tester).setAddress(ItemReader::fromFile(addressFile).nextText());
        } catch (const std::exception& error) {
            if (*error.what()) showSystemMessage(tester, error.what());
            showSystemMessage(tester, "Fix the ethernet address in the " + addressFile.string() +
                                          " file and re-run the program");
            return;
        }
        downloadStartupCommands(tester);
        return;
    }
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
            for (const auto& [command, label] : startupCommands) ethernetCommand(tester, command);
        } catch (const ControllerError& error) {
            state.controller.ethernetErrorText = error.what();
            showEthernetError(tester);
        }
        return;
    }
    for (const auto& [command, label] : startupCommands) {
        const std::int32_t code = libraryCommand(tester, command, replyCapacity);
        if (code < 0) reportControllerError(tester, code, label);
    }
}

void closeController(Tester& tester) {
    auto& state = tester.state;
    if (state.installation.ethernetController || controllerSilenced(state)) return;
    const std::int32_t code = tester.devices.controllerLibrary->close(state.controller.controllerHandle);
    if (code < 0) reportControllerError(tester, code, "DMCClose1");
}

void reportControllerError(Tester& tester, std::int32_t code, const std::string& label) {
    auto& state = tester.state;
    if (controllerSilenced(state)) return;
    auto& library = *tester.devices.controllerLibrary;
    const std::int32_t handle = state.controller.controllerHandle;
    library.error(handle, code, state.controller.controllerReply, replyCapacity);
    std::string heading = label;
    toUpperCase(heading);
    int style = style::ok;
    showMessage(tester, heading + " - Error?!" + std::to_string(code) + "\r" + state.controller.controllerReply, "",
                style);
    if (code == controllerResult::replyTooLong) {
        std::int32_t length = static_cast<std::int32_t>(replyCapacity);
        if (library.additionalResponseLength(handle, length) == 0) {
            std::string discarded;
            library.additionalResponse(handle, discarded, replyCapacity);
        }
    }
}

void showEthernetError(Tester& tester) {
    const std::string& text = tester.state.controller.ethernetErrorText;
    if (text.empty()) return;
    int style = style::ok;
    showMessage(tester, text, "", style);
}

}  // namespace gt
