#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/tester.h"

namespace gt {

// The command channel to the motion controller. The installed transport is the PCI library
// unless the installation has an Ethernet controller (ethernet.yes); every reply replaces
// `controllerReply`. On the Ethernet link a failing command raises ControllerError to the
// caller; only opening, the start-up download and the encoder capture catch it.

constexpr std::size_t replyCapacity = 256;
constexpr std::size_t uploadCapacity = 4096;

void sendCommand(Tester& tester, const std::string& command);
std::int32_t libraryCommand(Tester& tester, const std::string& command, std::size_t capacity);
void ethernetCommand(Tester& tester, const std::string& command);
// One command over the Ethernet link; returns its reply without touching `controllerReply`.
std::string ethernetReply(Tester& tester, const std::string& command);
// Sends a command whose reply must hold a number and reads it (replyNumber). On the PCI link a
// failing library call is not examined, as everywhere on that link: its reply is read as it is.
double askNumber(Tester& tester, const std::string& command);

void openController(Tester& tester);
void downloadStartupCommands(Tester& tester);
void closeController(Tester& tester);

void reportControllerError(Tester& tester, std::int32_t code, const std::string& label);
// The text of that report: the label upper-cased, " - Error?!", the code, CR and the library's
// text for the code (which also replaces `controllerReply`).
std::string controllerErrorMessage(Tester& tester, std::int32_t code, const std::string& label);
// Shows `ethernetErrorText` under a title that names what failed.
void showEthernetError(Tester& tester, const std::string& title);

// Either installation flag that keeps the program off the controller.
bool controllerSilenced(const TesterState& state);
// On the Ethernet link, true until the controller has answered a command of this run: a link
// that was never made cannot have switched anything on, nor switch anything off.
bool controllerNeverAnswered(const TesterState& state);
// The reply to `command` read as a number: its leading number, blanks skipped. A reply without
// a number (empty, or text) raises ControllerError: read as 0 it would pass for a real value,
// an empty velocity for an axis at rest.
double replyNumber(std::string_view reply, const std::string& command);
void toUpperCase(std::string& text);

}  // namespace gt
