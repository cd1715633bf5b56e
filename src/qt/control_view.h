#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "core/form.h"

class QAction;
class QMenu;

namespace gt {

// What a control's widget was last given, so that a sync touches only what the program changed
// since and leaves alone what the operator is doing (typing, moving the cursor).
struct ShownControl {
    std::optional<std::string> caption;
    std::optional<std::string> text;
    std::optional<std::vector<std::string>> items;
    std::optional<int> listIndex;
    std::optional<int> topIndex;
    std::optional<bool> visible;
    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<bool> isDefault;
    std::optional<std::pair<int, int>> selection;
    std::optional<Rect> rect;
    std::optional<Font> font;
    std::optional<Color> foreColor;
    std::optional<std::optional<Color>> backColor;
    std::optional<Alignment> alignment;
    std::optional<double> scale;
};

// The widgets standing for one control of a window.
struct ControlView {
    const Control* control = nullptr;  // identity only: read through the form while it is loaded
    QPointer<QWidget> widget;          // every kind but menus
    QAction* action = nullptr;         // menus: the entry (for a menu with entries, its title)
    QMenu* menu = nullptr;             // menus with entries
    ShownControl shown;
};

// How much of the widget a sync may set.
struct MirrorScope {
    // Text, checked state and list choice are compared with the widget itself, not only with
    // what was last given: after an operator event the widget may show what the program refused.
    bool recheckOperatorState = false;
    // The window has just been shown: the program's selection is given again.
    bool windowShown = false;
    // How large the window shows its controls, against their design (1 as designed).
    double scale = 1.0;
};

// A widget for a control of any kind but Menu, child of `parent`.
QWidget* createControlWidget(const Control& control, QWidget* parent);

void mirrorControl(ControlView& view, const Control& control, MirrorScope scope);

}  // namespace gt
