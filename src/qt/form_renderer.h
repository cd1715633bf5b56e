#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QPointer>

#include "core/form.h"
#include "core/host.h"
#include "core/windows.h"
#include "qt/form_input.h"

class QAction;
class QObject;
class QTimer;
class QWidget;

namespace gt {

struct ControlView;
struct FormView;

// Real widgets for the program's windows. The forms are plain data that the program changes at
// will, so the renderer keeps comparing them with what the widgets show (on every pass of the
// host's event processing, every 30 ms, and after each operator event) and changes only what
// differs. What the operator does comes from FormInput and goes back through form_events.h,
// queued to the event loop so that no handler (which may wait for minutes and unload windows)
// runs inside a widget's own signal.
class FormRenderer {
public:
    FormRenderer(Host& host, Windows& windows);
    ~FormRenderer();
    FormRenderer(const FormRenderer&) = delete;
    FormRenderer& operator=(const FormRenderer&) = delete;

    // Builds widgets for newly loaded windows (shown when visible), drops those of unloaded
    // ones, and mirrors every property that changed.
    void sync();

    // The top-level widget of a loaded window; nullptr until a sync has seen the window.
    QWidget* widgetFor(const Form& form) const;
    // The widget of a control (nullptr for menus), and the entry of a menu control.
    QWidget* widgetFor(const Form& form, const Control& control) const;
    QAction* actionFor(const Form& form, const Control& control) const;
    // Where a loaded window's controls stand (below its menu bar), and how large it shows them
    // against their design; nullptr and 1 until a sync has seen the window.
    QWidget* insideOf(const Form& form) const;
    double scaleOf(const Form& form) const;
    // The operator's zoom of every window, in percent.
    int zoomPercent() const { return windows_.zoomPercent(); }

private:
    using FormAction = std::function<void(Form&)>;

    FormView* findView(std::uint64_t id) const;
    FormView* findView(const Form& form) const;
    Form* loadedForm(const FormView& view) const;
    std::unique_ptr<FormView> createView(Form& form);
    void placeInFrames(FormView& view, const Form& form);
    void retire(FormView& view);
    void mirrorForm(FormView& view, Form& form);
    void mirrorWindowFrame(FormView& view, const Form& form);
    void mirrorScale(FormView& view, const Form& form);
    void mirrorVisibility(FormView& view, const Form& form);
    void keepAboveOwner(FormView& view);
    void mirrorFocus(FormView& view, const Form& form, bool windowShown);

    // Runs an operator's event later on the event loop, on the window of the view if it is still
    // loaded, and mirrors what it changed.
    void post(std::uint64_t viewId, FormAction action);

    Host& host_;
    Windows& windows_;
    std::unique_ptr<QObject> context_;  // receives the queued operator events and the sync timer
    QTimer* syncTimer_ = nullptr;
    std::vector<std::unique_ptr<FormView>> views_;
    std::vector<QPointer<QWidget>> retired_;
    std::unique_ptr<FormInput> input_;
    std::uint64_t nextViewId_ = 1;
    bool syncing_ = false;
};

}  // namespace gt
