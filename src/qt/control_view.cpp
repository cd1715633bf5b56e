/*
 * Creates the Qt widget for each kind of form control and mirrors a control's model state onto it.
 * mirrorControl compares each property with its copy in ShownControl and calls the matching show
 * helper only when the value differs or the scope forces it, so the operator's typing and cursor
 * are left alone between syncs. A scale change reapplies style, geometry and font. A change of
 * rect, font or caption reruns caption fitting, which comes after geometry and caption are set.
 * Text, checked state and list choice are also compared with the widget itself, and are given
 * again when recheckOperatorState is set or the item list changed.
 */
#include "qt/control_view.h"

#include <algorithm>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextCursor>

#include "qt/caption_fit.h"
#include "qt/picture_widget.h"
#include "qt/qt_units.h"
#include "qt/scaled_style.h"

namespace gt {

namespace {

// Check and option boxes show the program's state only: a click is reported, and the program's
// answer (which may refuse it, or uncheck the other options of the frame) comes back by sync.
class ModelCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Leaving this empty means a click emits clicked without toggling the box; its state changes
    // only through setChecked in showChecked.
    void nextCheckState() override {}
};

// Same as ModelCheckBox for option buttons: a click is reported, but only a sync changes the dot.
class ModelRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
};

// The first call for a field always returns true, because nothing has been shown yet. Each call
// that returns true records the new value. Equal lets fields such as rects and fonts use their own
// comparison.
template <class T, class Equal = std::equal_to<T>>
bool changed(std::optional<T>& shown, const T& value, Equal equal = {}) {
    if (shown && equal(*shown, value)) return false;
    shown = value;
    return true;
}

// Left, and any value outside the listed ones, gives left alignment.
Qt::Alignment qtAlignment(Alignment alignment, Qt::Alignment vertical) {
    switch (alignment) {
        case Alignment::Center: return Qt::AlignHCenter | vertical;
        case Alignment::Right: return Qt::AlignRight | vertical;
        case Alignment::Left: break;
    }
    return Qt::AlignLeft | vertical;
}

void showColors(QWidget& widget, ControlKind kind, Color fore, std::optional<Color> back) {
    // Only the active and inactive groups are set, so a disabled control greys as usual; roles
    // left unset follow the window (a label without a colour of its own is transparent).
    QPalette palette;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, qtColor(fore));
        if (back)
            for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
                palette.setColor(group, role, qtColor(*back));
    }
    widget.setPalette(palette);
    // Buttons, combo and list boxes and text boxes get no auto-fill; their back colour reaches
    // them only through the Base and Button roles that their style paints.
    const bool paintsOwnBackground = kind == ControlKind::Label || kind == ControlKind::Frame ||
                                     kind == ControlKind::CheckBox || kind == ControlKind::OptionButton;
    widget.setAutoFillBackground(back.has_value() && paintsOwnBackground);
}

// Kinds whose style draws parts beside their text (check marks, option dots, arrows, scroll
// bars), which grow with the window's scale as its type does.
bool hasStyleParts(ControlKind kind) {
    switch (kind) {
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
        case ControlKind::TextBox: return true;
        default: return false;
    }
}

// twipsToPixels turns the design rect into pixels at the given scale; each dimension that comes
// out zero or negative is replaced by the size hint's.
void showGeometry(QWidget& widget, const Rect& rect, double scale) {
    QRect pixels = twipsToPixels(widget, rect, scale);
    // A control designed without a size takes its natural one.
    if (pixels.width() <= 0) pixels.setWidth(widget.sizeHint().width());
    if (pixels.height() <= 0) pixels.setHeight(widget.sizeHint().height());
    widget.setGeometry(pixels);
}

// Kinds without a caption ignore it. Labels, buttons, boxes and frames get the caption as
// converted by displayText.
void showCaption(QWidget& widget, ControlKind kind, const std::string& caption) {
    const QString text = displayText(caption);
    switch (kind) {
        case ControlKind::Label: static_cast<QLabel&>(widget).setText(text); break;
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton: static_cast<QAbstractButton&>(widget).setText(text); break;
        case ControlKind::Frame: static_cast<QGroupBox&>(widget).setTitle(text); break;
        default: break;
    }
}

// Labels align to the top and single-line text boxes centre vertically; multi-line text boxes and
// other kinds ignore the alignment.
void showAlignment(QWidget& widget, ControlKind kind, Alignment alignment) {
    if (kind == ControlKind::Label) {
        static_cast<QLabel&>(widget).setAlignment(qtAlignment(alignment, Qt::AlignTop));
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget); edit && kind == ControlKind::TextBox) {
        edit->setAlignment(qtAlignment(alignment, Qt::AlignVCenter));
    }
}

QStringList qtItems(const std::vector<std::string>& items) {
    QStringList list;
    for (const auto& item : items) list << QString::fromStdString(item);
    return list;
}

// A combo box keeps its edit text but has no item chosen afterwards; a list box loses its current
// row. Both are set again by showListIndex.
void showItems(QWidget& widget, ControlKind kind, const std::vector<std::string>& items) {
    if (kind == ControlKind::ComboBox) {
        auto& combo = static_cast<QComboBox&>(widget);
        const QString text = combo.currentText();
        combo.clear();
        combo.addItems(qtItems(items));
        // Adding items to an empty combo box makes the first one current and puts it in the edit
        // field, so the choice is cleared and the saved text restored.
        combo.setCurrentIndex(-1);
        combo.setEditText(text);
    } else if (kind == ControlKind::ListBox) {
        auto& list = static_cast<QListWidget&>(widget);
        list.clear();
        list.addItems(qtItems(items));
    }
}

// The operator's state: each returns whether the widget had to change.
bool showText(QWidget& widget, const Control& control) {
    if (control.kind == ControlKind::ComboBox) {
        auto& combo = static_cast<QComboBox&>(widget);
        const QString text = QString::fromStdString(control.text);
        // An editable combo box is compared by its current text; a single-line box takes the model
        // text as it is, a multi-line one through displayText.
        if (combo.currentText() == text) return false;
        combo.setEditText(text);
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        const QString text = QString::fromStdString(control.text);
        if (edit->text() == text) return false;
        edit->setText(text);
        return true;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget)) {
        const QString text = displayText(control.text);
        if (edit->toPlainText() == text) return false;
        edit->setPlainText(text);
        return true;
    }
    return false;
}

// An index outside the item list is shown as no choice. For example, with 3 items a listIndex of 5
// becomes -1.
bool showListIndex(QWidget& widget, const Control& control) {
    const int count = static_cast<int>(control.items.size());
    const int index = control.listIndex >= 0 && control.listIndex < count ? control.listIndex : -1;
    if (control.kind == ControlKind::ComboBox) {
        auto& combo = static_cast<QComboBox&>(widget);
        if (combo.currentIndex() == index) return false;
        combo.setCurrentIndex(index);
        return true;
    }
    if (control.kind == ControlKind::ListBox) {
        auto& list = static_cast<QListWidget&>(widget);
        if (list.currentRow() == index) return false;
        list.setCurrentRow(index);
        return true;
    }
    return false;
}

void showTopIndex(QListWidget& list, int topIndex) {
    // An out-of-range index gives no item, and the list is not scrolled.
    if (QListWidgetItem* item = list.item(topIndex)) list.scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// Other kinds report no change. The widget's own state is compared, so a box the operator clicked,
// which does not toggle, needs no reset.
bool showChecked(QWidget& widget, const Control& control) {
    if (control.kind != ControlKind::CheckBox && control.kind != ControlKind::OptionButton) return false;
    auto& button = static_cast<QAbstractButton&>(widget);
    if (button.isChecked() == control.checked) return false;
    button.setChecked(control.checked);
    return true;
}

// The model counts "\r\n" as two characters, the widget a line end as one.
int widgetOffset(const std::string& text, int offset) {
    // The offset is first clamped to the text. For example, in "a\r\nb", offset 3 (before b) has
    // one '\r' before it, so it becomes 2, which is b's index in the widget.
    const auto end = static_cast<std::size_t>(std::clamp(offset, 0, static_cast<int>(text.size())));
    return static_cast<int>(end - static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\r')));
}

// Line edits, including an editable combo box's, clamp start and length to the shown text, and a
// zero length only places the cursor. A multi-line box converts the model offsets, clamps both
// ends to its text, and anchors at the start with the cursor at the end.
void showSelection(QWidget& widget, const Control& control) {
    QLineEdit* line = qobject_cast<QLineEdit*>(&widget);
    if (auto* combo = qobject_cast<QComboBox*>(&widget)) line = combo->lineEdit();
    if (line) {
        const int length = static_cast<int>(line->text().size());
        const int start = std::clamp(control.selStart, 0, length);
        const int selected = std::clamp(control.selLength, 0, length - start);
        if (selected > 0)
            line->setSelection(start, selected);
        else
            line->setCursorPosition(start);
        return;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget)) {
        const int start = widgetOffset(control.text, control.selStart);
        const int end = widgetOffset(control.text, control.selStart + std::max(0, control.selLength));
        QTextCursor cursor = edit->textCursor();
        const int length = static_cast<int>(edit->toPlainText().size());
        cursor.setPosition(std::min(start, length));
        cursor.setPosition(std::min(end, length), QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
}

// A multi-line box wraps at the widget's width; a single-line box is a QLineEdit, which showText,
// showAlignment and showSelection recognise by type.
QWidget* createTextBox(const Control& control, QWidget* parent) {
    if (control.multiLine) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return edit;
    }
    return new QLineEdit(parent);
}

QWidget* createComboBox(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // The list is the program's: typing neither adds entries nor completes them.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    return combo;
}

}  // namespace

QWidget* createControlWidget(const Control& control, QWidget* parent) {
    QWidget* widget = nullptr;
    switch (control.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(parent);
            // Plain text format shows the caption literally, with no rich-text markup taken from
            // it.
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
        case ControlKind::TextBox: widget = createTextBox(control, parent); break;
        case ControlKind::ComboBox: widget = createComboBox(parent); break;
        case ControlKind::ListBox: widget = new QListWidget(parent); break;
        case ControlKind::Button: widget = new QPushButton(parent); break;
        case ControlKind::CheckBox: widget = new ModelCheckBox(parent); break;
        case ControlKind::OptionButton: {
            auto* option = new ModelRadioButton(parent);
            // Exclusion within a frame is the program's (see clickControl), not Qt's.
            option->setAutoExclusive(false);
            widget = option;
            break;
        }
        case ControlKind::Frame: widget = new QGroupBox(parent); break;
        case ControlKind::PictureBox: widget = new PictureWidget(parent); break;
        // Menus return before naming; their entries are the QAction and QMenu held in ControlView.
        case ControlKind::Menu: return nullptr;
    }
    // Each widget is named after the control's full name.
    widget->setObjectName(QString::fromStdString(control.fullName()));
    return widget;
}

void mirrorControl(ControlView& view, const Control& control, MirrorScope scope) {
    QWidget& widget = *view.widget;
    ShownControl& shown = view.shown;
    const ControlKind kind = control.kind;

    // Scale is compared first, because geometry and font are redone whenever it changes.
    const bool scaleChanged = changed(shown.scale, scope.scale);
    if (scaleChanged && hasStyleParts(kind)) {
        // At 100 % a widget that never had a style of its own is left with the application's.
        QStyle* style = scaledStyle(scope.scale);
        // Resetting to null is done only for a widget that was given a style before; one that
        // never had one is left untouched.
        if (style || widget.testAttribute(Qt::WA_SetStyle)) widget.setStyle(style);
    }
    // changed stands left of the OR so the shown rect is recorded even when a scale change alone
    // forces the redraw.
    const bool rectChanged = changed(shown.rect, control.rect, sameRect) || scaleChanged;
    if (rectChanged) showGeometry(widget, control.rect, scope.scale);
    const bool fontChanged = changed(shown.font, control.font, sameFont) || scaleChanged;
    const bool foreChanged = changed(shown.foreColor, control.foreColor);
    // foreChanged is computed beforehand, so both colours are recorded whichever one changed.
    if (changed(shown.backColor, control.backColor) || foreChanged)
        showColors(widget, kind, control.foreColor, control.backColor);
    const bool captionChanged = changed(shown.caption, control.caption);
    if (captionChanged) showCaption(widget, kind, control.caption);
    // Fitting comes after geometry and caption because it reads both from the widget.
    if (rectChanged || fontChanged || captionChanged)
        showFittedFont(widget, kind, qtFont(control.font, scope.scale), scope.scale);
    if (changed(shown.alignment, control.alignment)) showAlignment(widget, kind, control.alignment);
    if (kind == ControlKind::Button && changed(shown.isDefault, control.isDefault))
        static_cast<QPushButton&>(widget).setDefault(control.isDefault);

    // A new item list forces the operator state below to be given again, as does the scope.
    bool recheck = scope.recheckOperatorState;
    if (changed(shown.items, control.items)) {
        showItems(widget, kind, control.items);
        recheck = true;  // a new list loses the widget's choice and keeps its text
    }
    // The list choice is given before the text, because choosing a combo item replaces its edit
    // text, which showText then sets back to the model's.
    if (changed(shown.listIndex, control.listIndex) || recheck) showListIndex(widget, control);
    if ((changed(shown.topIndex, control.topIndex) || recheck) && kind == ControlKind::ListBox)
        showTopIndex(static_cast<QListWidget&>(widget), control.topIndex);
    bool textGiven = false;
    // textGiven is true only when the widget's text was actually replaced. That moves the cursor,
    // so the selection is given again.
    if (changed(shown.text, control.text) || recheck) textGiven = showText(widget, control);
    if (changed(shown.checked, control.checked) || recheck) showChecked(widget, control);
    const std::pair<int, int> selection{control.selStart, control.selLength};
    if (changed(shown.selection, selection) || textGiven || scope.windowShown) showSelection(widget, control);

    if (changed(shown.enabled, control.enabled)) widget.setEnabled(control.enabled);
    if (changed(shown.visible, control.visible)) widget.setHidden(!control.visible);

    // The picture is mirrored on every sync, with the font left on the widget by showFittedFont,
    // which for pictures is the designed font.
    if (kind == ControlKind::PictureBox)
        static_cast<PictureWidget&>(widget).mirror(control.picture, widget.font(), scope.scale);
}

}  // namespace gt
