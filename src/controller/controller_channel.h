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

void openController(Tester& tester);
void downloadStartupCommands(Tester& tester);
void closeController(Tester& tester);

void reportControllerError(Tester& tester, std::int32_t code, const std::string& label);
void showEthernetError(Tester& tester);

// Either installation flag that keeps the program off the controller.
bool controllerSilenced(const TesterState& state);
// A reply read as a number: its leading number, blanks skipped; 0 when there is none.
double replyNumber(std::string_view reply);
void toUpperCase(std::string& text);

}  // namespace gt
