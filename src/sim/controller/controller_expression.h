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

}  // namespace gt::sim
