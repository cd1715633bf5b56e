#pragma once

#include <string>
#include <string_view>

#include "sim/controller/controller_context.h"

namespace gt::sim {

// The arithmetic of the controller's language, worked left to right without precedence as the
// controller does: numbers, variables, operands ("TIME", "_TPX", "_XQ0": the statement thread 0
// runs next, -1 when it is halted) joined by + - * /; a leading "-" negates. Refuses an unknown
// name (undefinedVariable), a division by 0 and anything else it cannot read.
double evaluateExpression(ControllerContext& controller, std::string_view text);

// A comparison of two expressions: "<", ">", "=", "<=", ">=", "<>".
bool evaluateCondition(ControllerContext& controller, std::string_view text);

// "NAME=expression" for a variable: a capital letter, then up to 7 capitals or digits, whose
// first two letters are not a command's. False when the statement is no assignment.
bool assignVariable(ControllerContext& controller, std::string_view statement);

// One statement as a command line or a program runs it: an assignment, or a command of the
// table. Returns the command's data, "" for none; throws CommandRejected.
std::string runStatement(ControllerContext& controller, std::string_view statement);

}  // namespace gt::sim
