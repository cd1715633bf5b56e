/*
 * Turns Qt input on a form's windows and control widgets into model events. Event filters and
 * signal connections catch clicks, keys, focus changes, edits and list choices. Each one is
 * wrapped in a closure handed to deliver_ with the view's id, and for controls, post later finds
 * the control by pointer identity in the form. The control and menu handlers do nothing while
 * syncing_ is set, so widget changes made by a sync are not reported back as operator input. Enter
 * and Escape are kept from the widgets, while typed characters are reported and still reach the
 * box.
 */
#include "qt/form_input.h"

#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "core/form_events.h"
#include "qt/form_view.h"
#include "qt/picture_widget.h"
#include "qt/qt_units.h"

namespace gt {

namespace {

// Character codes for carriage return and escape, as pressKey receives them.
constexpr int enterKey = 13;
constexpr int escapeKey = 27;

// Parented to its target, so the hook is destroyed with it. When the hook returns true, Qt drops
// the event.
class EventHook : public QObject {
public:
    using Hook = std::function<bool(QEvent&)>;

    EventHook(QObject& target, Hook hook) : QObject(&target), hook_(std::move(hook)) {
        target.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return hook_(*event); }

private:
    Hook hook_;
};

bool isLeftRelease(const QEvent& event) {
    return event.type() == QEvent::MouseButtonRelease &&
           static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
}

// The character code a typed key gives, or 0 for keys that type nothing.
int typedCode(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.size() != 1) return 0;
    const char16_t code = text.at(0).unicode();
    return code >= 32 && code != 127 && code < 256 ? code : 0;
}

}  // namespace

// syncing_ is held by reference, so each event reads the owner's current flag; that bool must
// outlive this object.
FormInput::FormInput(Host& host, Windows& windows, QObject& receiver, Deliver deliver, const bool& syncing)
    : host_(host), windows_(windows), receiver_(receiver), deliver_(std::move(deliver)), syncing_(syncing) {}

// The control pointer is only compared, never dereferenced. If the form no longer holds that
// control, the action is dropped.
void FormInput::post(std::uint64_t viewId, const Control* control, ControlAction action) {
    deliver_(viewId, [control, action = std::move(action)](Form& form) {
        for (const auto& candidate : form.controls())
            if (candidate.get() == control) return action(form, *candidate);
    });
}

void FormInput::connectWindow(FormView& view) {
    const std::uint64_t id = view.id;
    new EventHook(*view.client, [this, id](QEvent& event) {
        // The press is taken so that the release, the click, comes here too.
        if (event.type() == QEvent::MouseButtonPress) return true;
        // Only a left-button release on the client area counts as a click on the window; other
        // events go on as usual.
        if (!isLeftRelease(event)) return false;
        deliver_(id, [this](Form& form) { clickWindow(host_, form); });
        return true;
    });
    QMainWindow* window = view.window;
    new EventHook(*window, [this, id, window](QEvent& event) {
        if (event.type() == QEvent::Close) {
            // Ignoring the event keeps Qt from closing the window; whether it closes is left to
            // closeRequested.
            event.ignore();
            closeRequested(id);
            return true;
        }
        // Keys reach the window itself only when no control has the focus.
        if (event.type() == QEvent::KeyPress && !window->focusWidget())
            return handleKey(id, static_cast<QKeyEvent&>(event));
        return false;
    });
}

void FormInput::closeRequested(std::uint64_t viewId) {
    // A window without a control box cannot be closed by the operator; one with a control box
    // is unloaded, as the window system would.
    deliver_(viewId, [this](Form& form) {
        if (!form.controlBox) return;
        // The name is copied so the unload call is not given a reference into the form it unloads.
        const std::string name = form.name;
        host_.dispatch([&] { windows_.unload(name); });
    });
}

bool FormInput::handleKey(std::uint64_t viewId, QKeyEvent& event) {
    // Keys held with Ctrl, Alt or Meta pass through untouched, as do all keys during a sync; Shift
    // is allowed.
    if (syncing_ || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    int code = 0;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        code = enterKey;
    else if (event.key() == Qt::Key_Escape)
        code = escapeKey;
    else
        code = typedCode(event);
    if (code == 0) return false;
    deliver_(viewId, [this, code](Form& form) { pressKey(host_, form, code); });
    // Enter and Escape are the program's (default and cancel buttons); typed characters still
    // go into the box.
    return code == enterKey || code == escapeKey;
}

void FormInput::connectControl(FormView& view, ControlView& controlView, const Control& control) {
    const std::uint64_t id = view.id;
    // Only the control's address is captured, and post resolves it against the form when the event
    // is delivered.
    const Control* target = &control;
    const ControlKind kind = control.kind;
    const bool multiLine = control.multiLine;
    QWidget& widget = *controlView.widget;

    const bool takesClicks = kind == ControlKind::Label || kind == ControlKind::Frame;
    new EventHook(widget, [this, id, target, kind, multiLine, takesClicks](QEvent& event) {
        if (syncing_) return false;
        switch (event.type()) {
            case QEvent::FocusIn: {
                const Qt::FocusReason reason = static_cast<QFocusEvent&>(event).reason();
                // The focus reason is captured now, since the event object is gone by the time the
                // action runs.
                post(id, target, [this, reason](Form& form, Control& control) {
                    // A window coming to the front gives the focus back to the control that had
                    // it; only when the program has none in mind does Qt's choice stand.
                    if (reason == Qt::ActiveWindowFocusReason && form.focused()) return;
                    focusControl(host_, form, control);
                });
                // Returning false lets Qt move the focus as usual; the model is only told.
                return false;
            }
            case QEvent::KeyPress: {
                auto& key = static_cast<QKeyEvent&>(event);
                const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
                // A multi-line box takes Enter as a line break of its own, where the cursor is.
                if (enter && kind == ControlKind::TextBox && multiLine) return false;
                return handleKey(id, key);
            }
            case QEvent::MouseButtonPress:
            // Presses on labels and frames are swallowed so they do not reach the window's client
            // hook as background clicks; presses on other widgets go through.
            case QEvent::MouseButtonDblClick: return takesClicks;  // labels and frames are not the window's background
            case QEvent::MouseButtonRelease:
                // Only labels, frames and single-line text boxes report a click on release, and a
                // text box still gets its release.
                if (!takesClicks && !(kind == ControlKind::TextBox && !multiLine)) return false;
                if (isLeftRelease(event))
                    post(id, target, [this](Form& form, Control& control) { clickControl(host_, form, control); });
                return takesClicks;
            default: return false;
        }
    });

    auto click = [this, id, target] {
        if (syncing_) return;
        post(id, target, [this](Form& form, Control& control) { clickControl(host_, form, control); });
    };
    // textEdited fires only for the operator's edits, but QPlainTextEdit's textChanged also fires
    // on setPlainText, so the syncing_ check is what keeps a sync's text from being reported back.
    auto edit = [this, id, target](const QString& text) {
        if (syncing_) return;
        post(id, target,
             [this, text = modelText(text)](Form& form, Control& control) { changeText(host_, form, control, text); });
    };
    // A negative index, as when a list is cleared, is not reported.
    auto choose = [this, id, target](int index) {
        if (syncing_ || index < 0) return;
        post(id, target, [this, index](Form& form, Control& control) { chooseListItem(host_, form, control, index); });
    };

    QObject* receiver = &receiver_;
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        QObject::connect(button, &QAbstractButton::clicked, receiver, click);
    } else if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
        QObject::connect(line, &QLineEdit::textEdited, receiver, edit);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(&widget)) {
        QObject::connect(text, &QPlainTextEdit::textChanged, receiver, [text, edit] { edit(text->toPlainText()); });
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, receiver, edit);
        QObject::connect(combo, &QComboBox::activated, receiver, choose);
    } else if (auto* list = qobject_cast<QListWidget*>(&widget)) {
        // currentRowChanged also fires when showListIndex sets the row; those calls come during a
        // sync and are dropped by the syncing_ check.
        QObject::connect(list, &QListWidget::currentRowChanged, receiver, choose);
    } else if (auto* picture = dynamic_cast<PictureWidget*>(&widget)) {
        // The picture reports the button and position given by PictureWidget, unchanged.
        picture->onMouseDown = [this, id, target](int button, double x, double y) {
            post(id, target, [this, button, x, y](Form& form, Control& control) {
                mouseDownOnPicture(host_, form, control, button, x, y);
            });
        };
    }
}

void FormInput::connectMenu(FormView& view, ControlView& controlView) {
    const std::uint64_t id = view.id;
    // The target comes from the view rather than from a Control argument; post still matches it
    // against the form.
    const Control* target = controlView.control;
    auto click = [this, id, target] {
        if (syncing_) return;
        post(id, target, [this](Form& form, Control& control) { clickControl(host_, form, control); });
    };
    // A menu with entries is clicked when it opens; an entry when it is chosen.
    if (controlView.menu)
        QObject::connect(controlView.menu, &QMenu::aboutToShow, &receiver_, click);
    else
        QObject::connect(controlView.action, &QAction::triggered, &receiver_, click);
}

}  // namespace gt
