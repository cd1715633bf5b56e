/*
 * Works out how large a window shows its content. contentTwips widens the designed size to take in
 * each visible control standing on the window itself, plus a margin. contentPixels and
 * designPixels turn that into pixels: rounded at a given scale, or unrounded at the screen's dpi.
 * windowScale then takes the larger of the zoom and the whole-percent fit of the design into the
 * room.
 */
#include "qt/form_scale.h"

#include <algorithm>
#include <cmath>

#include <QWidget>

#include "qt/qt_units.h"

namespace gt {

QSize contentTwips(const Form& form, int margin) {
    int right = form.rect.width;
    int bottom = form.rect.height;
    for (const auto& control : form.controls()) {
        // Menus, controls with a parent and hidden controls never widen the content.
        if (control->kind == ControlKind::Menu || !control->parent.empty() || !control->visible) continue;
        right = std::max(right, control->rect.left + control->rect.width + margin);
        bottom = std::max(bottom, control->rect.top + control->rect.height + margin);
    }
    return {right, bottom};
}

QSize contentPixels(const QWidget& window, const Form& form, int margin, double scale) {
    const QSize twips = contentTwips(form, margin);
    return {std::max(1, twipsToPixelsX(window, twips.width(), scale)),
            std::max(1, twipsToPixelsY(window, twips.height(), scale))};
}

QSizeF designPixels(const QWidget& window, const Form& form, int margin) {
    constexpr double twipsPerInch = 1440.0;
    const QSize twips = contentTwips(form, margin);
    return {twips.width() * window.logicalDpiX() / twipsPerInch, twips.height() * window.logicalDpiY() / twipsPerInch};
}

double windowScale(int zoomPercent, QSize room, QSizeF design) {
    const double zoom = zoomPercent / 100.0;
    if (design.width() <= 0 || design.height() <= 0) return zoom;
    // Whole percent: the half pixel a window's size gains when it is rounded is no room to grow.
    const double fit = std::min(room.width() / design.width(), room.height() / design.height());
    // For zoom 100, room 1000x700 and design 800x600, the fit is min(1.25, 1.1667), floored to
    // 1.16, and max(1.0, 1.16) gives 1.16; the 1e-9 keeps an exact fit that computes a hair under
    // a whole percent from losing one.
    return std::max(zoom, std::floor(fit * 100.0 + 1e-9) / 100.0);
}

}  // namespace gt
