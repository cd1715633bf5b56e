#pragma once

#include <string_view>
#include <vector>

namespace gt::sim {

// The axes a command names: "X", "Y", "XY"; none named means both.
std::vector<int> parseAxes(std::string_view arguments);

// A whole argument as a finite number (".375", "-2147483648", "25000"); refuses anything else.
double parseNumber(std::string_view text);

// One field of an axis assignment: "KPX=.375", "KPX=?", "KP 6,6", "AC25000", "AC ?,?", "OF ,1.5".
struct AxisAssignment {
    int axis;
    bool query;
    double value;
};
std::vector<AxisAssignment> parseAssignments(std::string_view arguments);

}  // namespace gt::sim
