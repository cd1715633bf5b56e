/*
 * Handlers for the controller's general commands: outputs, encoder configuration, messages, error
 * codes, reset, variable format, arrays, recording and upload. Each handler takes the context and
 * the argument text after the command name. It refuses by throwing a rejection, and otherwise
 * returns the data to send back, or an empty string when there is none. Most of them hand the work
 * on to the rig or to the context's arrays.
 */
#include <cmath>
#include <string>

#include "core/trimmed_text.h"
#include "sim/controller/controller_arguments.h"
#include "sim/controller/controller_command_table.h"
#include "sim/controller/controller_expression.h"

namespace gt::sim::commands {

namespace {

int outputBit(std::string_view arguments) {
    const double bit = parseNumber(arguments);
    // Only whole output numbers from 1 to 16 are taken; 2.5 or 17 is out of range.
    if (bit != std::floor(bit) || bit < 1 || bit > 16) throw rejection::outOfRange();
    return static_cast<int>(bit);
}

}  // namespace

std::string setBit(ControllerContext& c, std::string_view a) {
    c.rig.setOutput(outputBit(a), true);
    return {};
}

std::string clearBit(ControllerContext& c, std::string_view a) {
    c.rig.setOutput(outputBit(a), false);
    return {};
}

std::string configureEncoder(ControllerContext& c, std::string_view a) {
    const auto fields = parseAssignments(a);
    for (const auto& field : fields)
        if (field.query || field.value != std::floor(field.value) || field.value < 0 || field.value > 15)
            throw rejection::outOfRange();
    // Every field is checked before any is applied, so a refused command leaves all axes as they
    // were.
    for (const auto& field : fields) c.rig.axis(field.axis).encoderConfig = static_cast<int>(field.value);
    return {};
}

std::string message(ControllerContext& c, std::string_view a) {
    const std::string text = trimmedText(a);
    // A quoted text is sent back without its quotes. Anything else is evaluated as an expression
    // and written in the current variable format.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    if (text.empty()) throw rejection::badArgument();
    return formatVariable(evaluateExpression(c, text), c.variableFormat);
}

std::string tellCode(ControllerContext& c, std::string_view a) {
    const std::string text = trimmedText(a);
    // "TC1" adds the reason to the code, for example "7 Invalid argument". A bare "TC" or "TC0"
    // answers the code alone.
    if (text == "1") return std::to_string(c.lastError.code) + " " + c.lastError.reason;
    if (text.empty() || text == "0") return std::to_string(c.lastError.code);
    throw rejection::badArgument();
}

std::string reset(ControllerContext& c, std::string_view a) {
    if (!trimmedText(a).empty()) throw rejection::badArgument();
    c.reset();
    return {};
}

std::string variableFormat(ControllerContext& c, std::string_view a) {
    const std::string text = trimmedText(a);
    const auto point = text.find('.');
    const double digits = parseNumber(text.substr(0, point));
    // A format with no point has no decimals, so "6" sets 6 digits and 0 decimals, while "8.2"
    // sets 8 and 2.
    const double decimals = point == std::string::npos ? 0 : parseNumber(text.substr(point + 1));
    if (digits < 1 || digits > 10 || decimals < 0 || decimals > 4 || digits != std::floor(digits))
        throw rejection::outOfRange();
    c.variableFormat = {static_cast<int>(digits), static_cast<int>(decimals)};
    return {};
}

std::string deallocate(ControllerContext& c, std::string_view a) {
    c.arrays.deallocate(a);
    return {};
}

std::string dimension(ControllerContext& c, std::string_view a) {
    c.arrays.declare(a);
    return {};
}

std::string recordArrays(ControllerContext& c, std::string_view a) {
    c.arrays.selectArrays(a);
    return {};
}

std::string recordData(ControllerContext& c, std::string_view a) {
    // isOperand is passed so that the data names can be checked without reading them.
    c.arrays.selectData(a, isOperand);
    return {};
}

std::string recordStart(ControllerContext& c, std::string_view a) {
    const std::string text = trimmedText(a);
    // A query answers "1" while a recording is running and "0" otherwise.
    if (text == "?") return c.arrays.recording() ? "1" : "0";
    const double n = parseNumber(text);
    // The count must be a whole number from 0 to 8. Recording starts at the current command's
    // time, one sample every servo period.
    if (n != std::floor(n) || n < 0 || n > 8) throw rejection::outOfRange();
    c.arrays.record(static_cast<int>(n), c.now, ControllerContext::samplePeriod);
    // The first sample is taken at once.
    c.moveTo(c.now);
    return {};
}

std::string upload(ControllerContext& c, std::string_view a) { return c.arrays.upload(a, c.variableFormat); }

}  // namespace gt::sim::commands
