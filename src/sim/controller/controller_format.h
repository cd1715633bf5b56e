#pragma once

#include <string>

namespace gt::sim {

// How the controller writes numbers: variables, arrays and messages in the variable format
// ("VF m.n": up to m integer digits, n decimals, 10.4 after a reset); interrogated parameters
// as whole counts or with four decimals. No padding and no blank before a positive number.
struct VariableFormat {
    int digits = 10;
    int decimals = 4;
};

std::string formatVariable(double value, const VariableFormat& format);
std::string formatCounts(double value);
std::string formatFraction(double value);  // four decimals: gains and volts

}  // namespace gt::sim
