#include "qt/screenshot.h"

#include <algorithm>

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>

#include "qt/form_renderer.h"
#include "qt/qt_units.h"

namespace gt {

namespace {

// Room left beyond the farthest control, as a screen larger than the window's content leaves.
constexpr int marginTwips = 120;

// The offscreen screen has no size worth picturing. A maximised window is pictured as on a
// screen just large enough for it: its designed size, widened to take in every control (the
// main window's plot reaches past its designed width).
QSize pictureSize(const QMainWindow& window, const Form& form) {
    int right = form.rect.width;
    int bottom = form.rect.height;
    for (const auto& control : form.controls()) {
        if (control->kind == ControlKind::Menu || !control->parent.empty() || !control->visible) continue;
        right = std::max(right, control->rect.left + control->rect.width + marginTwips);
        bottom = std::max(bottom, control->rect.top + control->rect.height + marginTwips);
    }
    const int menuHeight = window.menuWidget() ? window.menuWidget()->sizeHint().height() : 0;
    return {std::max(1, twipsToPixelsX(window, right)), std::max(1, twipsToPixelsY(window, bottom)) + menuHeight};
}

QPixmap grabMaximized(QMainWindow& window, const Form& form) {
    const Qt::WindowStates state = window.windowState();
    window.setWindowState(state & ~Qt::WindowMaximized);
    window.resize(pictureSize(window, form));
    QPixmap picture = window.grab();
    window.setWindowState(state);
    return picture;
}

}  // namespace

bool saveScreenshot(FormRenderer& renderer, const Form& form, const std::string& path) {
    renderer.sync();
    auto* window = qobject_cast<QMainWindow*>(renderer.widgetFor(form));
    if (!window) return false;
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    const QPixmap picture = offscreen && form.maximized ? grabMaximized(*window, form) : window->grab();
    return !picture.isNull() && picture.save(QString::fromStdString(path));
}

}  // namespace gt
