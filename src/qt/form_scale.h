#pragma once

#include <QSize>
#include <QSizeF>

#include "core/form.h"

class QWidget;

namespace gt {

// How large a window shows its content. Every window is at least at the operator's zoom; a
// window given more room than that (maximised, or made larger by the operator) shows its
// content larger still, as large as the room takes it whole with its shape kept.

// Room left beyond the farthest control, as a screen larger than the window's content leaves.
inline constexpr int contentMarginTwips = 120;

// The twips the window's content takes: its designed size, widened to take in every control
// it shows (the main window's plot reaches past its designed width), and `margin` beyond the
// farthest control.
QSize contentTwips(const Form& form, int margin);

// The content of the window at `scale`, in whole pixels, and as designed, unrounded.
QSize contentPixels(const QWidget& window, const Form& form, int margin, double scale);
QSizeF designPixels(const QWidget& window, const Form& form, int margin);

// The scale of a window whose content, shown as designed, takes `design` pixels, when the
// window gives it `room`: the zoom, or more when the room takes the content larger.
double windowScale(int zoomPercent, QSize room, QSizeF design);

}  // namespace gt
