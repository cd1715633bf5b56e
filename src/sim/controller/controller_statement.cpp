/*
 * Runs one controller statement. It first tries the statement as an assignment to a variable, and
 * only a statement that is not one goes to the command table, looked up by its first two capitals.
 * A name whose first two letters belong to a command is never taken as a variable, so a command
 * with an equals sign in its arguments still reaches its command.
 */
#include "sim/controller/controller_statement.h"

#include <cctype>

#include "core/trimmed_text.h"
#include "sim/controller/controller_command_table.h"
#include "sim/controller/controller_expression.h"

namespace gt::sim {

namespace {

bool isVariableName(std::string_view name) {
    if (name.empty() || name.size() > 8 || !std::isupper(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c))) return false;
    // A one-letter name is always a variable. A longer name whose two-letter prefix is found in
    // the command table is refused here and left to the command lookup.
    return name.size() < 2 || !findCommand(name.substr(0, 2));
}

}  // namespace

bool assignVariable(ControllerContext& c, std::string_view statement) {
    const auto equals = statement.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string name = trimmedText(statement.substr(0, equals));
    if (!isVariableName(name)) return false;
    // In C++17 the expression is evaluated before operator[] runs, so an expression that throws
    // neither creates nor changes the variable; an existing variable of the same name is
    // overwritten.
    c.program.variables[name] = evaluateExpression(c, statement.substr(equals + 1));
    return true;
}

std::string runStatement(ControllerContext& c, std::string_view statement) {
    if (assignVariable(c, statement)) return {};
    const bool named = statement.size() >= 2 && std::isupper(static_cast<unsigned char>(statement[0])) &&
                       std::isupper(static_cast<unsigned char>(statement[1]));
    const CommandRow* row = named ? findCommand(statement.substr(0, 2)) : nullptr;
    // A statement shorter than two characters, one not starting with two capitals, and one with an
    // unknown pair are all refused as unrecognized.
    if (!row) throw rejection::unrecognized();
    return row->run(c, statement.substr(2));
}

}  // namespace gt::sim
