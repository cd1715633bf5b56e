#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture.h"

namespace gt {

enum class ControlKind { Label, TextBox, ComboBox, ListBox, Button, CheckBox, OptionButton, Frame, PictureBox, Menu };

enum class Alignment { Left, Center, Right };

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Positions and sizes in twips (1440 to the inch), as the windows are laid out.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// One control of a window. Its properties are plain fields that the window's logic changes by
// name; the renderer mirrors them. Events are callbacks that the renderer, an operator script
// or a test raises through the functions of form_events.h.
struct Control {
    std::string name;
    int index = -1;  // -1: not part of a control array
    ControlKind kind = ControlKind::Label;

    std::string caption;  // labels, buttons, frames, check and option boxes, menus
    std::string text;     // text, combo and list boxes
    std::vector<std::string> items;
    bool sorted = false;
    int listIndex = -1;
    int topIndex = 0;  // lists: the entry shown first
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool multiLine = false;
    bool isDefault = false;  // Enter in the window presses it
    bool isCancel = false;   // Escape in the window presses it
    int selStart = 0;
    int selLength = 0;
    Rect rect;
    Font font;
    Color foreColor = colors::black;
    std::optional<Color> backColor;  // none: the window's
    Alignment alignment = Alignment::Left;
    std::string parent;  // the menu a menu entry belongs to, or the frame a control stands in
    // Menu entries: the keys that choose it from anywhere in the window ("Ctrl+="), several
    // separated by "; ".
    std::string shortcut;
    Picture picture;  // picture boxes only

    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onChange;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    // Key presses as character codes (13 Enter, 27 Escape); a handler may set the code to 0 to
    // swallow the key.
    std::function<void(int& keyAscii)> onKeyPress;
    // Mouse button (1 left, 2 right) and position in the picture's own scale.
    std::function<void(int button, double x, double y)> onMouseDown;

    // The control's name as the window's design writes it: "lr(3)" or "okay".
    std::string fullName() const;
    // Adds a list entry, in order when the list is sorted (case-insensitive, as list boxes sort).
    void addItem(const std::string& item);
    void selectAllText();
};

// A window as data: its caption, state and named controls.
class Form {
public:
    Form(std::string name, std::string caption, Rect rect);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    std::string name;
    std::string caption;
    Rect rect;
    bool visible = false;
    bool maximized = false;
    bool controlBox = true;  // the caption's close button
    Color backColor = colors::buttonFace;
    Font font;
    bool hourglass = false;  // the mouse pointer over the window

    std::function<void()> onClick;  // on the window's background
    std::function<void()> onUnload;

    Control& add(ControlKind kind, const std::string& name, int index, const std::string& caption, Rect rect);
    Control& add(ControlKind kind, const std::string& name, const std::string& caption, Rect rect) {
        return add(kind, name, -1, caption, rect);
    }
    // A menu entry under `parentMenu` (empty for the menu bar), in the order added.
    Control& addMenu(const std::string& name, const std::string& caption, const std::string& parentMenu = {});

    // The control of that name (and index); throws std::out_of_range when there is none, since
    // a misspelt control name is a programming error.
    Control& operator()(std::string_view name, int index = -1);
    const Control& operator()(std::string_view name, int index = -1) const;
    Control* find(std::string_view name, int index = -1);
    // Finds "lr(3)" as well as "okay".
    Control* findByFullName(std::string_view fullName);

    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    std::vector<Control*> menusUnder(std::string_view parentMenu) const;

    Control* focused() const { return focused_; }
    // Moves the focus without raising focus events (what the program does in code).
    void setFocus(Control& control) { focused_ = &control; }

private:
    std::vector<std::unique_ptr<Control>> controls_;
    Control* focused_ = nullptr;
};

}  // namespace gt
