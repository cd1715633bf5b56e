#pragma once

#include <string>
#include <string_view>

namespace gt {

// The text in upper case (ASCII letters), as the program compares names, axes and list entries.
std::string upperCase(std::string_view text);
// Whether two texts are equal when both are compared in upper case.
bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace gt
