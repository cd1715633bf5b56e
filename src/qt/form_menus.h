#pragma once

#include <functional>

#include "core/form.h"
#include "qt/control_view.h"

class QMenuBar;

namespace gt {

// Builds a window's menu bar from its Menu controls: the menus without a parent stand in the
// bar, each menu's entries follow in the order they were added, and an entry with entries of
// its own opens a submenu. A menu of the bar without entries is a command of the bar itself.
void buildMenus(QMenuBar& bar, const Form& form, const std::function<ControlView&(const Control&)>& viewOf);

// The menus' type at `scale` times its usual size.
void showMenuScale(QMenuBar& bar, double scale);

// Caption ("&" marks the access key, "-" is a separator line), visibility, enabled and checked.
void mirrorMenu(ControlView& view, const Control& control, bool recheckOperatorState);

}  // namespace gt
