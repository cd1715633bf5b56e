#pragma once

#include <string>
#include <string_view>

#include "sim/controller/controller_context.h"

namespace gt::sim {

// "NAME=expression" for a variable: a capital letter, then up to 7 capitals or digits, whose
// first two letters are not a command's. False when the statement is no assignment.
bool assignVariable(ControllerContext& controller, std::string_view statement);

// One statement as a command line or a program runs it: an assignment, or a command of the
// table. Returns the command's data, "" for none; throws CommandRejected.
std::string runStatement(ControllerContext& controller, std::string_view statement);

}  // namespace gt::sim
