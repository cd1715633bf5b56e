#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/tester.h"

namespace gt {

// Every window of the program, in each look it can take (units, options shown, button sets),
// brought up through the program's own entry points: for the checks that must see them all,
// such as captions fitting the fonts of the machine. A window added to the program adds its
// looks here.
struct WindowLook {
    std::string window;  // the form's name
    std::string look;
    // Brings the window up. A window that waits for the operator returns once it is closed; a
    // window that stays (the main window) is left showing.
    std::function<void(Tester&)> show;
};

std::vector<WindowLook> windowLooks();

}  // namespace gt
