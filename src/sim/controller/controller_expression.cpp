/*
 * Evaluates expressions and comparisons in the controller's language with one cursor moving
 * through the text. term reads a single number or name, taking any leading minus signs with it.
 * evaluateExpression folds the terms from left to right, using the operator found between each
 * pair. Names are looked up in order: thread status "_XQn" first, then rig operands, then program
 * variables. evaluateCondition splits the text at its comparison sign and evaluates each side as
 * an expression.
 */
#include "sim/controller/controller_expression.h"

#include <cctype>
#include <cmath>

#include "sim/controller/controller_arguments.h"

namespace gt::sim {

namespace {

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

double threadStatus(ControllerContext& c, const std::string& name) {
    // A fourth character that is not a digit lands outside 0..3, for example 'A' - '0' = 17, and
    // is refused as a bad thread.
    const int index = name[3] - '0';
    if (index < 0 || index >= ControllerProgram::threadCount) throw rejection::badThread();
    const auto& thread = c.program.thread(index);
    return thread.running ? static_cast<double>(thread.next) : -1;
}

double nameValue(ControllerContext& c, const std::string& name) {
    // "_XQ" is checked before the operands and the variables, so a variable with that name can
    // never be read.
    if (name.size() == 4 && name.rfind("_XQ", 0) == 0) return threadStatus(c, name);
    if (isOperand(name)) return readOperand(c, name);
    const auto found = c.program.variables.find(name);
    if (found == c.program.variables.end()) throw rejection::undefinedVariable();
    return found->second;
}

// One term at `at`: a number or a name, with a leading minus.
double term(ControllerContext& c, std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
    // Each minus sign recurses, so "--3" reads as -(-3) = 3.
    if (at < text.size() && text[at] == '-') return -term(c, text, ++at);
    const std::size_t start = at;
    if (at < text.size() && isNameStart(text[at])) {
        while (at < text.size() && isNamePart(text[at])) ++at;
        return nameValue(c, std::string(text.substr(start, at - start)));
    }
    while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.')) ++at;
    // The number runs over digits and points only, ending at the first blank or operator.
    return parseNumber(text.substr(start, at - start));
}

}  // namespace

double evaluateExpression(ControllerContext& c, std::string_view text) {
    std::size_t at = 0;
    double value = term(c, text, at);
    for (;;) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at == text.size()) return value;
        // Any non-blank character after a term is taken as the operator, and there is no
        // precedence. For example, "2+3*4" gives (2+3)*4 = 20.
        const char op = text[at++];
        const double right = term(c, text, at);
        switch (op) {
            case '+': value += right; break;
            case '-': value -= right; break;
            case '*': value *= right; break;
            case '/':
                if (right == 0) throw rejection::outOfRange();
                value /= right;
                break;
            default: throw rejection::badArgument();
        }
    }
}

bool evaluateCondition(ControllerContext& c, std::string_view text) {
    const auto at = text.find_first_of("<>=");
    if (at == std::string_view::npos) throw rejection::badArgument();
    std::size_t length = 1;
    // Only the first "<", ">" or "=" is used as the operator. "=" never starts a two-character
    // operator, so "A<=5" takes "<=" while "A=5" takes "=".
    if (at + 1 < text.size() && text[at] != '=' && (text[at + 1] == '=' || (text[at] == '<' && text[at + 1] == '>')))
        length = 2;
    const std::string_view op = text.substr(at, length);
    const double left = evaluateExpression(c, text.substr(0, at));
    const double right = evaluateExpression(c, text.substr(at + length));
    if (op == "<") return left < right;
    if (op == ">") return left > right;
    if (op == "=") return left == right;
    if (op == "<=") return left <= right;
    if (op == ">=") return left >= right;
    return left != right;  // "<>"
}

}  // namespace gt::sim
