#include "qt/screenshot.h"

#include <cmath>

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

}  // namespace

QPixmap withCaptionBar(const QPixmap& inside, const QString& caption) {
    QFont font = QGuiApplication::font();
    font.setBold(true);
    const int barHeight = QFontMetrics(font).height() + 8;
    // Laid out in the window's own pixels: on a screen that scales them, the picture keeps every
    // pixel of the screen's and its caption bar is as large as the window's type.
    const qreal ratio = inside.devicePixelRatio();
    const QSizeF insideSize = inside.deviceIndependentSize();
    QPixmap picture((QSizeF(insideSize.width(), insideSize.height() + barHeight) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const int width = static_cast<int>(std::lround(insideSize.width()));
    painter.fillRect(0, 0, width, barHeight, QColor(0, 0, 128));
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(QRect(6, 0, width - 12, barHeight), Qt::AlignVCenter | Qt::AlignLeft, caption);
    painter.drawPixmap(0, barHeight, inside);
    return picture;
}

bool saveScreenshot(FormRenderer& renderer, const Form& form, const std::string& path) {
    renderer.sync();
    auto* window = qobject_cast<QMainWindow*>(renderer.widgetFor(form));
    if (!window) return false;
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    const QPixmap inside = offscreen && form.maximized ? grabMaximized(renderer, *window, form) : window->grab();
    if (inside.isNull()) return false;
    return withCaptionBar(inside, QString::fromStdString(form.caption)).save(QString::fromStdString(path));
}

}  // namespace gt
