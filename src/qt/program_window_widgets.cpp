/*
 * Maps the program's window and control names to their Qt widgets: each lookup finds the form
 * among the loaded windows and asks the renderer for its widget, giving nullptr when the name is
 * not loaded.
 */
#include "qt/program_window_widgets.h"

#include "qt/form_renderer.h"

namespace gt {

QWidget* ProgramWindowWidgets::window(std::string_view name) {
    renderer_.sync();
    const Form* form = windows_.find(name);
    return form ? renderer_.widgetFor(*form) : nullptr;
}

QWidget* ProgramWindowWidgets::inside(std::string_view name) {
    renderer_.sync();
    const Form* form = windows_.find(name);
    return form ? renderer_.insideOf(*form) : nullptr;
}

// Reads the scale without syncing first, unlike the other lookups.
double ProgramWindowWidgets::scale(std::string_view name) {
    const Form* form = windows_.find(name);
    return form ? renderer_.scaleOf(*form) : 1.0;
}

QWidget* ProgramWindowWidgets::control(std::string_view window, std::string_view control) {
    renderer_.sync();
    Form* form = windows_.find(window);
    if (!form) return nullptr;
    const Control* found = form->find(control);
    return found ? renderer_.widgetFor(*form, *found) : nullptr;
}

}  // namespace gt
