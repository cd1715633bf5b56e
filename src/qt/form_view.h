#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>

#include "core/form.h"
#include "qt/control_view.h"

namespace gt {

// What decides which widgets a window needs. A form whose controls no longer match it (a
// control added, or a new form that took the address of an unloaded one) is built anew.
struct ControlKey {
    const Control* control = nullptr;
    ControlKind kind = ControlKind::Label;
    std::string name;
    int index = -1;
    std::string parent;
    bool multiLine = false;
};

std::vector<ControlKey> structureOf(const Form& form);
bool sameStructure(const Form& form, const std::vector<ControlKey>& structure);

struct ShownForm {
    std::optional<std::string> caption;
    std::optional<Rect> rect;
    std::optional<Color> backColor;
    std::optional<bool> controlBox;
    std::optional<bool> hourglass;
    std::optional<bool> visible;
    std::optional<bool> maximized;
    std::optional<const Control*> focused;
    std::optional<int> zoomPercent;
};

// The widgets of one loaded window. `form` is an identity: it is read only while it is among
// the loaded windows.
struct FormView {
    std::uint64_t id = 0;
    Form* form = nullptr;
    std::string name;
    std::vector<ControlKey> structure;
    QPointer<QMainWindow> window;
    QScrollArea* scroller = nullptr;    // the window's inside: scrolls when the content is larger
    QWidget* client = nullptr;          // the content, where the controls stand
    double scale = 1.0;                 // as the controls were last laid out
    std::vector<ControlView> controls;  // in the order of the form's controls
    bool hasMenus = false;
    ShownForm shown;
    // Set after an operator event: the next sync compares the operator's state with the widgets.
    bool recheckOperatorState = false;

    ControlView* viewOf(const Control* control);
};

}  // namespace gt
