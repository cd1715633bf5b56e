#pragma once

#include <string>

#include "core/units.h"

namespace gt {

// The set-up is stored in English units (Dp in 1/in, torque in in-lb); with SI units the
// windows show and take the module in mm, the torque in N-m and the center distance in mm. A text that is no number (or
// is 0) has no converted form and is shown as it stands.

// A stored Dp as the module shown in a field ("#0.0##") and in a list ("#0.000").
std::string moduleFieldText(const std::string& dpText);
std::string moduleListText(const std::string& dpText);
// A stored torque in in-lb shown in N-m ("0.0##").
std::string newtonMetreText(const std::string& inchPoundText);
// A stored center distance in inches shown in mm ("#0.00").
std::string millimetreText(const std::string& inchText);

// What an SI entry is stored as: the Dp of a module ("#0.000"), the in-lb of N-m ("0.0##").
std::string dpFromModule(const std::string& moduleText);
std::string inchPoundsFromNewtonMetres(const std::string& newtonMetreText);
// ... and the inches of a center distance in mm ("#0.0000", the four places the files keep).
std::string inchesFromMillimetres(const std::string& millimetreText);

}  // namespace gt
