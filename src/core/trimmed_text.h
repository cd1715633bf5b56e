#pragma once

#include <string>
#include <string_view>

namespace gt {

// The text without the blanks, tabs and line ends around it: a controller's reply, a command's
// argument, a number typed into a window.
std::string trimmedText(std::string_view text);

}  // namespace gt
