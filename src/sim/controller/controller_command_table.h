#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sim/controller/controller_context.h"

namespace gt::sim {

// Runs one command's arguments; returns its data ("" for a command that answers with the
// prompt alone) or throws CommandRejected.
using CommandHandler = std::string (*)(ControllerContext& controller, std::string_view arguments);

// One command of the controller's language: what the interpreter runs and what the
// documentation lists. Adding a command is adding a row.
struct CommandRow {
    std::string_view name;       // the two letters
    std::string_view arguments;  // forms accepted
    std::string_view does;
    std::string_view reply;
    CommandHandler run;
};

std::span<const CommandRow> controllerCommandTable();
const CommandRow* findCommand(std::string_view name);

// The handlers, by file: axis parameters, motion and read-back here; outputs, messages,
// format, reset and arrays in controller_general_commands.cpp; programs in
// controller_program_commands.cpp.
namespace commands {
std::string acceleration(ControllerContext&, std::string_view);
std::string deceleration(ControllerContext&, std::string_view);
std::string speed(ControllerContext&, std::string_view);
std::string jog(ControllerContext&, std::string_view);
std::string homingSpeed(ControllerContext&, std::string_view);
std::string proportionalGain(ControllerContext&, std::string_view);
std::string derivativeGain(ControllerContext&, std::string_view);
std::string integralGain(ControllerContext&, std::string_view);
std::string offset(ControllerContext&, std::string_view);
std::string relativeMove(ControllerContext&, std::string_view);
std::string incrementPosition(ControllerContext&, std::string_view);
std::string definePosition(ControllerContext&, std::string_view);
std::string defineAuxPosition(ControllerContext&, std::string_view);
std::string begin(ControllerContext&, std::string_view);
std::string stop(ControllerContext&, std::string_view);
std::string motorOff(ControllerContext&, std::string_view);
std::string servoHere(ControllerContext&, std::string_view);
std::string findIndex(ControllerContext&, std::string_view);
std::string tellPosition(ControllerContext&, std::string_view);
std::string tellDualEncoder(ControllerContext&, std::string_view);
std::string tellVelocity(ControllerContext&, std::string_view);
std::string tellSwitches(ControllerContext&, std::string_view);

std::string setBit(ControllerContext&, std::string_view);
std::string clearBit(ControllerContext&, std::string_view);
std::string configureEncoder(ControllerContext&, std::string_view);
std::string message(ControllerContext&, std::string_view);
std::string tellCode(ControllerContext&, std::string_view);
std::string reset(ControllerContext&, std::string_view);
std::string variableFormat(ControllerContext&, std::string_view);
std::string deallocate(ControllerContext&, std::string_view);
std::string dimension(ControllerContext&, std::string_view);
std::string recordArrays(ControllerContext&, std::string_view);
std::string recordData(ControllerContext&, std::string_view);
std::string recordStart(ControllerContext&, std::string_view);
std::string upload(ControllerContext&, std::string_view);

// Programs, in controller_program_commands.cpp.
std::string download(ControllerContext&, std::string_view);
std::string executeProgram(ControllerContext&, std::string_view);
std::string haltProgram(ControllerContext&, std::string_view);
std::string programOnly(ControllerContext&, std::string_view);
}  // namespace commands

}  // namespace gt::sim
