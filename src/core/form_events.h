#pragma once

#include <string>

#include "core/form.h"
#include "core/host.h"

namespace gt {

// What the operator does to a window. The Qt renderer, operator scripts and tests all go
// through these, so a window behaves the same whoever drives it. Each raises the control's
// events through the host's dispatch, the way a window system would.

// A click on a button, check box, option box, menu entry, list or label.
void clickControl(Host& host, Form& form, Control& control);
// The operator changes a text box's (or combo box's) text.
void changeText(Host& host, Form& form, Control& control, const std::string& text);
// Picks a list entry of a combo or list box.
void chooseListItem(Host& host, Form& form, Control& control, int listIndex);
// Moves the focus to a control: the focused one loses it first.
void focusControl(Host& host, Form& form, Control& control);
// A key typed into the focused control: Enter (13) and Escape (27) press the window's default
// and cancel buttons when the control leaves the key alone.
void pressKey(Host& host, Form& form, int keyAscii);
// A click on the window's background.
void clickWindow(Host& host, Form& form);
// A mouse button pressed in a picture box, at a position in the picture's own scale.
void mouseDownOnPicture(Host& host, Form& form, Control& picture, int button, double x, double y);

}  // namespace gt
