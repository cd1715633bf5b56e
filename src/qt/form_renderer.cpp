#include "qt/form_renderer.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QObject>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include "qt/event_guard.h"
#include "qt/form_menus.h"
#include "qt/form_scale.h"
#include "qt/form_view.h"
#include "qt/qt_units.h"

namespace gt {

namespace {

constexpr int syncIntervalMs = 30;

class Flag {
public:
    explicit Flag(bool& flag) : flag_(flag) { flag_ = true; }
    ~Flag() { flag_ = false; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

private:
    bool& flag_;
};

template <class T, class Equal = std::equal_to<T>>
bool changed(std::optional<T>& shown, const T& value, Equal equal = {}) {
    if (shown && equal(*shown, value)) return false;
    shown = value;
    return true;
}

// A zoomed window stays where it was designed to stand but never reaches past the screen: it
// moves in, and is no larger than the screen's room (its content then scrolls). At 100 % every
// window keeps its designed place and size, as it always had them.
QRect onScreen(const QWidget& window, QRect frame) {
    const QScreen* screen = window.screen();
    if (!screen) return frame;
    const QRect room = screen->availableGeometry();
    frame.setSize(frame.size().boundedTo(room.size()));
    frame.moveLeft(std::clamp(frame.left(), room.left(), room.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), room.top(), room.bottom() + 1 - frame.height()));
    return frame;
}

Qt::WindowFlags windowFlags(bool controlBox) {
    // Without a control box the title bar has no buttons at all, as the windows were designed.
    if (controlBox) return Qt::Window;
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

}  // namespace

std::vector<ControlKey> structureOf(const Form& form) {
    std::vector<ControlKey> keys;
    keys.reserve(form.controls().size());
    for (const auto& control : form.controls())
        keys.push_back(
            {control.get(), control->kind, control->name, control->index, control->parent, control->multiLine});
    return keys;
}

bool sameStructure(const Form& form, const std::vector<ControlKey>& structure) {
    const auto& controls = form.controls();
    if (controls.size() != structure.size()) return false;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& control = *controls[i];
        const ControlKey& key = structure[i];
        if (key.control != &control || key.kind != control.kind || key.index != control.index ||
            key.multiLine != control.multiLine || key.name != control.name || key.parent != control.parent)
            return false;
    }
    return true;
}

ControlView* FormView::viewOf(const Control* control) {
    for (auto& view : controls)
        if (view.control == control) return &view;
    return nullptr;
}

FormRenderer::FormRenderer(Host& host, Windows& windows)
    : host_(host), windows_(windows), context_(std::make_unique<QObject>()) {
    syncTimer_ = new QTimer(context_.get());
    QObject::connect(syncTimer_, &QTimer::timeout, context_.get(), [this] { sync(); });
    syncTimer_->start(syncIntervalMs);
    input_ = std::make_unique<FormInput>(
        host_, windows_, *context_,
        [this](std::uint64_t viewId, FormAction action) { post(viewId, std::move(action)); }, syncing_);
}

void FormRenderer::post(std::uint64_t viewId, FormAction action) {
    if (!context_) return;
    QMetaObject::invokeMethod(
        context_.get(),
        [this, viewId, action = std::move(action)] {
            FormView* view = findView(viewId);
            Form* form = view ? loadedForm(*view) : nullptr;
            if (!form) return;
            runGuarded([&] { action(*form); });
            // The handler may have waited, unloading windows meanwhile: look the view up again.
            if (FormView* after = findView(viewId)) after->recheckOperatorState = true;
            sync();
        },
        Qt::QueuedConnection);
}

FormRenderer::~FormRenderer() {
    context_.reset();  // drops queued operator events before the widgets go
    for (auto& view : views_) delete view->window.data();
    for (auto& window : retired_) delete window.data();
}

FormView* FormRenderer::findView(std::uint64_t id) const {
    for (auto& view : views_)
        if (view->id == id) return view.get();
    return nullptr;
}

FormView* FormRenderer::findView(const Form& form) const {
    for (auto& view : views_)
        if (view->form == &form && loadedForm(*view)) return view.get();
    return nullptr;
}

Form* FormRenderer::loadedForm(const FormView& view) const {
    for (Form* form : windows_.all())
        if (form == view.form) return form->name == view.name ? form : nullptr;
    return nullptr;
}

QWidget* FormRenderer::widgetFor(const Form& form) const {
    FormView* view = findView(form);
    return view ? view->window.data() : nullptr;
}

QWidget* FormRenderer::widgetFor(const Form& form, const Control& control) const {
    FormView* view = findView(form);
    ControlView* controlView = view ? view->viewOf(&control) : nullptr;
    return controlView ? controlView->widget.data() : nullptr;
}

QAction* FormRenderer::actionFor(const Form& form, const Control& control) const {
    FormView* view = findView(form);
    ControlView* controlView = view ? view->viewOf(&control) : nullptr;
    return controlView ? controlView->action : nullptr;
}

QWidget* FormRenderer::insideOf(const Form& form) const {
    FormView* view = findView(form);
    return view ? view->client : nullptr;
}

double FormRenderer::scaleOf(const Form& form) const {
    FormView* view = findView(form);
    return view ? view->scale : 1.0;
}

void FormRenderer::sync() {
    if (syncing_) return;
    Flag syncing(syncing_);
    const std::vector<Form*> forms = windows_.all();

    // Views whose window left the loaded ones go first, before their Form could be read.
    for (auto at = views_.begin(); at != views_.end();) {
        Form* form = loadedForm(**at);
        if (form && sameStructure(*form, (*at)->structure)) {
            ++at;
            continue;
        }
        retire(**at);
        at = views_.erase(at);
    }
    for (Form* form : forms) {
        FormView* view = findView(*form);
        if (!view) {
            views_.push_back(createView(*form));
            view = views_.back().get();
        }
        mirrorForm(*view, *form);
    }
    retired_.erase(std::remove_if(retired_.begin(), retired_.end(), [](const auto& window) { return !window; }),
                   retired_.end());
}

std::unique_ptr<FormView> FormRenderer::createView(Form& form) {
    auto view = std::make_unique<FormView>();
    view->id = nextViewId_++;
    view->form = &form;
    view->name = form.name;
    view->structure = structureOf(form);

    auto* window = new QMainWindow();
    window->setObjectName(QString::fromStdString(form.name));
    view->window = window;
    view->scroller = new QScrollArea(window);
    view->scroller->setFrameShape(QFrame::NoFrame);
    view->scroller->setFocusPolicy(Qt::NoFocus);  // the tab order is the controls' alone
    // The content fills the window's inside and scrolls only when it needs more than that.
    view->scroller->setWidgetResizable(true);
    view->client = new QWidget();
    view->client->setObjectName(QStringLiteral("client"));
    view->scroller->setWidget(view->client);
    window->setCentralWidget(view->scroller);

    view->controls.reserve(form.controls().size());
    for (const auto& control : form.controls()) {
        ControlView controlView;
        controlView.control = control.get();
        controlView.widget = createControlWidget(*control, view->client);
        view->controls.push_back(std::move(controlView));
        view->hasMenus = view->hasMenus || control->kind == ControlKind::Menu;
    }
    placeInFrames(*view, form);
    if (view->hasMenus)
        buildMenus(*window->menuBar(), form,
                   [&](const Control& control) -> ControlView& { return *view->viewOf(&control); });

    input_->connectWindow(*view);
    for (std::size_t i = 0; i < view->controls.size(); ++i) {
        ControlView& controlView = view->controls[i];
        if (controlView.widget) input_->connectControl(*view, controlView, *form.controls()[i]);
        if (controlView.action) input_->connectMenu(*view, controlView);
    }
    return view;
}

void FormRenderer::placeInFrames(FormView& view, const Form& form) {
    for (std::size_t i = 0; i < view.controls.size(); ++i) {
        const Control& control = *form.controls()[i];
        QWidget* widget = view.controls[i].widget;
        if (!widget || control.parent.empty()) continue;
        for (std::size_t j = 0; j < view.controls.size(); ++j) {
            const Control& frame = *form.controls()[j];
            QWidget* frameWidget = view.controls[j].widget;
            if (frame.kind != ControlKind::Frame || frame.fullName() != control.parent || !frameWidget) continue;
            // Frames named as each other's parent would make a widget its own ancestor.
            if (frameWidget != widget && !widget->isAncestorOf(frameWidget)) widget->setParent(frameWidget);
            break;
        }
    }
}

void FormRenderer::retire(FormView& view) {
    if (!view.window) return;
    view.window->hide();
    // Later, not now: the operator event that unloaded the window may still be on the stack.
    view.window->deleteLater();
    retired_.push_back(view.window.data());
}

void FormRenderer::mirrorForm(FormView& view, Form& form) {
    mirrorWindowFrame(view, form);
    mirrorScale(view, form);
    const bool windowShown = form.visible && view.shown.visible != true;
    const MirrorScope scope{view.recheckOperatorState, windowShown, view.scale};
    view.recheckOperatorState = false;
    for (std::size_t i = 0; i < view.controls.size(); ++i) {
        ControlView& controlView = view.controls[i];
        const Control& control = *form.controls()[i];
        if (controlView.widget)
            mirrorControl(controlView, control, scope);
        else if (control.kind == ControlKind::Menu)
            mirrorMenu(controlView, control, scope.recheckOperatorState);
    }
    mirrorVisibility(view, form);
    mirrorFocus(view, form, windowShown);
}

void FormRenderer::mirrorWindowFrame(FormView& view, const Form& form) {
    QMainWindow& window = *view.window;
    ShownForm& shown = view.shown;
    if (changed(shown.caption, form.caption)) window.setWindowTitle(displayText(form.caption));
    if (changed(shown.backColor, form.backColor)) {
        QPalette palette;
        palette.setColor(QPalette::Window, qtColor(form.backColor));
        view.client->setPalette(palette);
        view.client->setAutoFillBackground(true);
    }
    if (changed(shown.controlBox, form.controlBox)) {
        window.setWindowFlags(windowFlags(form.controlBox));
        shown.visible.reset();  // new flags hide the window; it is shown again below
    }
    if (changed(shown.hourglass, form.hourglass)) {
        if (form.hourglass)
            window.setCursor(Qt::WaitCursor);
        else
            window.unsetCursor();
    }
    const bool maximizedChanged = shown.maximized != form.maximized;
    const int zoom = windows_.zoomPercent();
    const bool zoomChanged = changed(shown.zoomPercent, zoom);
    if (zoomChanged && view.hasMenus) showMenuScale(*window.menuBar(), zoom / 100.0);
    if ((changed(shown.rect, form.rect, sameRect) || maximizedChanged || zoomChanged) && !form.maximized) {
        const QRect client = twipsToPixels(window, form.rect, zoom / 100.0);
        const int menuHeight = view.hasMenus ? window.menuBar()->sizeHint().height() : 0;
        QRect frame(twipsToPixels(window, form.rect, 1.0).topLeft(),
                    QSize(std::max(1, client.width()), std::max(1, client.height()) + menuHeight));
        if (zoom > Windows::minZoom) frame = onScreen(window, frame);
        window.move(frame.topLeft());
        window.resize(frame.size());
    }
}

void FormRenderer::mirrorScale(FormView& view, const Form& form) {
    QMainWindow& window = *view.window;
    const int menuHeight = view.hasMenus ? window.menuBar()->sizeHint().height() : 0;
    const QSize room = window.size() - QSize(0, menuHeight);
    view.scale = windowScale(windows_.zoomPercent(), room, designPixels(window, form, contentMarginTwips));
    view.client->setMinimumSize(contentPixels(window, form, 0, view.scale));
    // The scroll bars show or hide on a call the scroll area queues to itself; the headless
    // program runs no Qt event loop, so the call is delivered here.
    QCoreApplication::sendPostedEvents(view.scroller, QEvent::MetaCall);
}

void FormRenderer::mirrorVisibility(FormView& view, const Form& form) {
    QMainWindow& window = *view.window;
    ShownForm& shown = view.shown;
    const bool visibleChanged = changed(shown.visible, form.visible);
    const bool maximizedChanged = changed(shown.maximized, form.maximized);
    if (!visibleChanged && !maximizedChanged) return;
    if (!form.visible) {
        window.hide();
        return;
    }
    keepAboveOwner(view);
    if (form.maximized) {
        // Without a window manager nothing maximises a window: it gets the screen's room first.
        if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
        window.showMaximized();
    } else
        window.showNormal();
}

void FormRenderer::keepAboveOwner(FormView& view) {
    // Every other window stays above the first one shown (the main window): a dialog that went
    // behind the maximised main window would leave its waiting command with nothing to click.
    for (auto& candidate : views_) {
        if (candidate.get() == &view) return;
        if (!candidate->window || !candidate->window->isVisible()) continue;
        view.window->winId();  // the native window must exist to take a transient parent
        if (QWindow* handle = view.window->windowHandle())
            handle->setTransientParent(candidate->window->windowHandle());
        return;
    }
}

void FormRenderer::mirrorFocus(FormView& view, const Form& form, bool windowShown) {
    // Only a focus the program moved is given to the widgets; the operator's own moves come
    // back through focusControl and so agree already.
    if (!form.visible) return;
    if (!changed(view.shown.focused, static_cast<const Control*>(form.focused())) && !windowShown) return;
    if (ControlView* focused = view.viewOf(form.focused()); focused && focused->widget)
        focused->widget->setFocus(Qt::OtherFocusReason);
}

}  // namespace gt
