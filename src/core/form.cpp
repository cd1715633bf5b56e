/*
 * Builds and looks up the controls of windows held as data. Form owns each control through
 * unique_ptr, so references returned by add stay valid as more controls are added. A control is
 * matched by name plus index, with -1 for a control outside any array.
 */
#include "core/form.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/text_case.h"

namespace gt {

std::string Control::fullName() const { return index < 0 ? name : name + "(" + std::to_string(index) + ")"; }

void Control::addItem(const std::string& item) {
    if (!sorted) {
        items.push_back(item);
        return;
    }
    auto key = upperCase(item);
    // Inserts after every entry whose upper-cased text is not greater, relying on the list already
    // being in that order; adding "b" to "A", "B", "C" puts it after "B".
    auto at = std::upper_bound(items.begin(), items.end(), key,
                               [](const std::string& k, const std::string& entry) { return k < upperCase(entry); });
    items.insert(at, item);
}

void Control::selectAllText() {
    selStart = 0;
    selLength = static_cast<int>(text.size());
}

Form::Form(std::string name, std::string caption, Rect rect)
    : name(std::move(name)), caption(std::move(caption)), rect(rect) {}

Control& Form::add(ControlKind kind, const std::string& controlName, int index, const std::string& caption, Rect rect) {
    // A second control with the same name and index is refused, since find only ever returns the
    // first.
    if (find(controlName, index)) throw std::logic_error("window " + name + " has two controls named " + controlName);
    auto control = std::make_unique<Control>();
    control->kind = kind;
    control->name = controlName;
    control->index = index;
    control->caption = caption;
    control->rect = rect;
    // Each control gets a copy of the window's font as it is now; later changes to the window's
    // font do not reach it.
    control->font = font;
    if (kind == ControlKind::TextBox || kind == ControlKind::ListBox || kind == ControlKind::PictureBox)
        control->backColor = colors::white;
    controls_.push_back(std::move(control));
    return *controls_.back();
}

Control& Form::addMenu(const std::string& controlName, const std::string& caption, const std::string& parentMenu) {
    // Menu entries are never part of a control array and have no rect.
    auto& menu = add(ControlKind::Menu, controlName, caption, {});
    menu.parent = parentMenu;
    return menu;
}

Control* Form::find(std::string_view controlName, int index) {
    for (auto& control : controls_)
        if (control->name == controlName && control->index == index) return control.get();
    return nullptr;
}

Control& Form::operator()(std::string_view controlName, int index) {
    if (auto* control = find(controlName, index)) return *control;
    throw std::out_of_range("window " + name + " has no control " + std::string(controlName) +
                            (index < 0 ? "" : "(" + std::to_string(index) + ")"));
}

const Control& Form::operator()(std::string_view controlName, int index) const {
    return const_cast<Form&>(*this)(controlName, index);
}

Control* Form::findByFullName(std::string_view fullName) {
    auto open = fullName.find('(');
    // Without a trailing "(...)" the whole text is the name; "lr(3)" splits into name "lr" and
    // index 3.
    if (open == std::string_view::npos || fullName.back() != ')') return find(fullName);
    auto indexText = fullName.substr(open + 1, fullName.size() - open - 2);
    int index = 0;
    for (char c : indexText) {
        // Any non-digit between the brackets means no match.
        if (!std::isdigit(static_cast<unsigned char>(c))) return nullptr;
        index = index * 10 + (c - '0');
    }
    return find(fullName.substr(0, open), index);
}

std::vector<Control*> Form::menusUnder(std::string_view parentMenu) const {
    std::vector<Control*> menus;
    for (auto& control : controls_)
        if (control->kind == ControlKind::Menu && control->parent == parentMenu) menus.push_back(control.get());
    return menus;
}

}  // namespace gt
