#include "sim/controller_format.h"

#include <cmath>
#include <cstdio>

namespace gt::sim {

namespace {
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result = text;
    // A value that rounds to zero is written without its sign.
    if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
    return result;
}
}  // namespace

std::string formatVariable(double value, const VariableFormat& format) { return fixed(value, format.decimals); }

std::string formatCounts(double value) { return fixed(std::round(value), 0); }

std::string formatFraction(double value) { return fixed(value, 4); }

}  // namespace gt::sim
