#pragma once

#include <string_view>

#include "core/windows.h"

class QWidget;

namespace gt {

class FormRenderer;

// The widgets of the program's loaded windows, found by the names the program gives them,
// with the renderer brought up to date first (a window the program has just loaded has its
// widgets only after a sync). nullptr when the window or control is not loaded or has none.
class ProgramWindowWidgets {
public:
    ProgramWindowWidgets(FormRenderer& renderer, Windows& windows) : renderer_(renderer), windows_(windows) {}

    // The top-level window.
    QWidget* window(std::string_view name);
    // The window's inside, below its menu bar: where controls and the charting library draw.
    QWidget* inside(std::string_view name);
    // How large the window shows its controls against their design (1 when not loaded).
    double scale(std::string_view name);
    QWidget* control(std::string_view window, std::string_view control);

private:
    FormRenderer& renderer_;
    Windows& windows_;
};

}  // namespace gt
