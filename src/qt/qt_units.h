#pragma once

#include <string>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "core/form.h"

class QWidget;

namespace gt {

// Twips (1440 to the inch) to pixels at the logical resolution of the screen `widget` is on,
// times the window's scale (1 as designed, 2 twice as large). Qt's logical pixels follow the
// screen's own scale factor, so a window comes out the same physical size on any screen.
int twipsToPixelsX(const QWidget& widget, int twips, double scale);
int twipsToPixelsY(const QWidget& widget, int twips, double scale);
QRect twipsToPixels(const QWidget& widget, const Rect& rect, double scale);

QColor qtColor(Color color);

// The window's font on this machine: a family the windows were designed with is replaced by an
// installed one of the same kind when it is missing; its size times the window's scale.
QFont qtFont(const Font& font, double scale = 1.0);

// Windows texts end lines with "\r\n" (or a lone "\r"); Qt widgets with "\n".
QString displayText(const std::string& text);
std::string modelText(const QString& text);

bool sameFont(const Font& a, const Font& b);
bool sameRect(const Rect& a, const Rect& b);

}  // namespace gt
