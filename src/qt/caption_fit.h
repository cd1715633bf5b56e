#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include "core/form.h"

class QWidget;

namespace gt {

// The windows were laid out for a narrow design font that this machine may lack; the face that
// stands in for it can be wider. One rule makes every caption meet its box: a caption of one
// line that is too wide (or too tall) for the room its control gives it is condensed, first
// narrower (down to 85 % width), then smaller, but never below the legible floor; a label that
// still does not fit wraps. A caption with line breaks, or a label with room for more than one
// line, wraps as designed.

// No caption is shown smaller than this at 100 %, whatever its design or its box; a window
// scaled up raises it in proportion, so that no caption shrinks more than it would at 100 %.
inline constexpr double legibleFloorPoints = 8.0;
inline double legibleFloor(double scale) { return legibleFloorPoints * scale; }

// Gives the widget of a label, button, check or option box or frame its caption's font: the
// designed one (already scaled to the window) when the caption fits, else the condensed one.
// Call with the widget's geometry and caption already set. Other kinds just take the designed
// font.
void showFittedFont(QWidget& widget, ControlKind kind, const QFont& designed, double scale);

// Whether the control's caption is laid out over several lines (labels only).
bool captionWraps(const QWidget& widget, ControlKind kind, const QFont& designed);

// The room the widget's style gives the caption of `widget`, in the widget's coordinates, and
// the size the caption needs in `font` there (wrapped at the room's width when it wraps).
QRect captionRoom(const QWidget& widget, ControlKind kind);
QSize captionSize(const QWidget& widget, ControlKind kind, const QFont& font);

}  // namespace gt
