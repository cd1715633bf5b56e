#include "qt/screenshot.h"

#include <algorithm>

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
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

// Pictures are taken inside the window's frame, which on a display without a window manager
// (headless runs) does not exist at all: the caption is drawn above the picture as a title bar,
// so a picture always says which window it shows.
QPixmap withCaption(const QPixmap& inside, const QString& caption) {
    QFont font = QGuiApplication::font();
    font.setBold(true);
    const int barHeight = QFontMetrics(font).height() + 8;
    QPixmap picture(inside.width(), inside.height() + barHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(0, 0, picture.width(), barHeight, QColor(0, 0, 128));
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(QRect(6, 0, picture.width() - 12, barHeight), Qt::AlignVCenter | Qt::AlignLeft, caption);
    painter.drawPixmap(0, barHeight, inside);
    return picture;
}

}  // namespace

bool saveScreenshot(FormRenderer& renderer, const Form& form, const std::string& path) {
    renderer.sync();
    auto* window = qobject_cast<QMainWindow*>(renderer.widgetFor(form));
    if (!window) return false;
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    const QPixmap inside = offscreen && form.maximized ? grabMaximized(*window, form) : window->grab();
    if (inside.isNull()) return false;
    return withCaption(inside, QString::fromStdString(form.caption)).save(QString::fromStdString(path));
}

}  // namespace gt
