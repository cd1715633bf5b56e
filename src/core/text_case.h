#pragma once

#include <string>
#include <string_view>

namespace gt {

// The text in upper case (ASCII letters), as the program compares names, axes and list entries.
std::string upperCase(std::string_view text);
// Whether two texts are equal when both are compared in upper case.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// A message's sentence with its full stop: a text another sentence follows on a new line (a
// device's or the system's own words often end without one) reads as two sentences wherever
// the line break is lost.
std::string fullSentence(std::string_view text);

}  // namespace gt
