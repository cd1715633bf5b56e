#include "qt/screenshot.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include "qt/form_renderer.h"
#include "qt/form_scale.h"
#include "qt/qt_units.h"

namespace gt {

namespace {

// The offscreen screen has no size worth picturing. A maximised window is pictured as on a
// screen just large enough for it at the operator's zoom: its designed size, widened to take in
// every control (the main window's plot reaches past its designed width).
QPixmap grabMaximized(FormRenderer& renderer, QMainWindow& window, const Form& form) {
    const Qt::WindowStates state = window.windowState();
    window.setWindowState(state & ~Qt::WindowMaximized);
    const int menuHeight = window.menuWidget() ? window.menuWidget()->sizeHint().height() : 0;
    window.resize(contentPixels(window, form, contentMarginTwips, renderer.zoomPercent() / 100.0) +
                  QSize(0, menuHeight));
    renderer.sync();  // the content follows the window's new size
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
    const QPixmap inside = offscreen && form.maximized ? grabMaximized(renderer, *window, form) : window->grab();
    if (inside.isNull()) return false;
    return withCaption(inside, QString::fromStdString(form.caption)).save(QString::fromStdString(path));
}

}  // namespace gt
