#include "sim/controller/controller_format.h"

#include <charconv>
#include <cmath>

namespace gt::sim {

namespace {
// What printf's "%.*f" writes, without its cost: uploads write hundreds of numbers every few
// seconds of a test.
std::string fixed(double value, int decimals) {
    char text[320];  // the largest double in full, with the four decimals the controller allows at most
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string result(text, written.ptr);
    // A value that rounds to zero is written without its sign.
    if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
    return result;
}
}  // namespace

std::string formatVariable(double value, const VariableFormat& format) { return fixed(value, format.decimals); }

std::string formatCounts(double value) { return fixed(std::round(value), 0); }

std::string formatFraction(double value) { return fixed(value, 4); }

}  // namespace gt::sim
