/*
 * Turns operator actions on a form into state changes and handler calls, each handler run through
 * the host's dispatch and skipped when empty. A click moves the focus first, for kinds that take
 * it, and then presses the control. Pressing toggles a check box or checks an option button, and
 * then raises onClick. Enter and Escape are checked only after the focused control's key handler
 * has run.
 */
#include "core/form_events.h"

namespace gt {

namespace {

void raise(Host& host, const std::function<void()>& handler) {
    if (handler) host.dispatch(handler);
}

// Returns the first visible, enabled button in form order whose flag member is set, or nullptr.
// The member pointer lets one search find both the default button (isDefault) and the cancel
// button (isCancel).
Control* buttonWith(Form& form, bool Control::*flag) {
    for (auto& control : form.controls())
        if ((*control).*flag && control->kind == ControlKind::Button && control->visible && control->enabled)
            return control.get();
    return nullptr;
}

// A button pressed by its access key or by Enter / Escape: the focus stays where it is.
void press(Host& host, Form& form, Control& control) {
    // pressKey calls this directly, so the check here is needed as well as the one in
    // clickControl.
    if (!control.enabled || !control.visible) return;
    if (control.kind == ControlKind::CheckBox) {
        control.checked = !control.checked;
    } else if (control.kind == ControlKind::OptionButton) {
        // Option boxes of one frame (or of the window) exclude one another.
        for (auto& other : form.controls())
            if (other->kind == ControlKind::OptionButton && other->parent == control.parent) other->checked = false;
        control.checked = true;
    }
    raise(host, control.onClick);
}

bool takesFocus(const Control& control) {
    switch (control.kind) {
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::Menu: return false;
        default: return true;
    }
}

}  // namespace

void clickControl(Host& host, Form& form, Control& control) {
    if (!control.enabled || !control.visible) return;
    // Focus changes first, so onLostFocus and onGotFocus run before onClick; labels, frames and
    // menus keep the focus where it was.
    if (takesFocus(control)) focusControl(host, form, control);
    press(host, form, control);
}

void changeText(Host& host, Form&, Control& control, const std::string& text) {
    // Setting the same text raises no onChange.
    if (control.text == text) return;
    control.text = text;
    raise(host, control.onChange);
}

void chooseListItem(Host& host, Form& form, Control& control, int listIndex) {
    // An index outside the items is ignored, with no event raised.
    if (listIndex < 0 || listIndex >= static_cast<int>(control.items.size())) return;
    control.listIndex = listIndex;
    // onChange is raised only if the item's text differs from the current text, while onClick
    // below is always raised.
    changeText(host, form, control, control.items[static_cast<std::size_t>(listIndex)]);
    raise(host, control.onClick);
}

void focusControl(Host& host, Form& form, Control& control) {
    Control* previous = form.focused();
    // Focusing the control that already has the focus raises nothing.
    if (previous == &control) return;
    // The focus moves before either handler runs, so both handlers already see the new focused
    // control.
    form.setFocus(control);
    if (previous) raise(host, previous->onLostFocus);
    raise(host, control.onGotFocus);
}

void pressKey(Host& host, Form& form, int keyAscii) {
    // The key sits in a local that the dispatched handler reads by reference; the checks below use
    // its value after the handler has run.
    int key = keyAscii;
    if (Control* focused = form.focused(); focused && focused->onKeyPress)
        host.dispatch([&] { focused->onKeyPress(key); });
    if (key == 13) {
        // Read again, because the key handler may have moved the focus.
        Control* focused = form.focused();
        if (focused && focused->kind == ControlKind::Button)
            press(host, form, *focused);
        else if (focused && focused->kind == ControlKind::TextBox && focused->multiLine)
            focused->text += "\r\n";
        else if (Control* button = buttonWith(form, &Control::isDefault))
            press(host, form, *button);
    } else if (key == 27) {
        if (Control* button = buttonWith(form, &Control::isCancel)) press(host, form, *button);
    }
}

void clickWindow(Host& host, Form& form) { raise(host, form.onClick); }

void mouseDownOnPicture(Host& host, Form&, Control& picture, int button, double x, double y) {
    // dispatch calls the handler before returning, so capturing the parameters by reference is
    // enough; onMouseDown runs before onClick.
    if (picture.onMouseDown) host.dispatch([&] { picture.onMouseDown(button, x, y); });
    raise(host, picture.onClick);
}

}  // namespace gt
