#pragma once

#include <string>
#include <string_view>

namespace gt {

// A text fit to show the operator: control characters (what a damaged or binary file puts into
// an error text) become "?", line ends and tabs stay.
std::string printableText(std::string_view text);

}  // namespace gt
