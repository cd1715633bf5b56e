#pragma once

#include <string>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "core/form.h"

class QWidget;

namespace gt {

// Twips (1440 to the inch) to pixels at the logical resolution of the screen `widget` is on.
int twipsToPixelsX(const QWidget& widget, int twips);
int twipsToPixelsY(const QWidget& widget, int twips);
QRect twipsToPixels(const QWidget& widget, const Rect& rect);

QColor qtColor(Color color);

// The window's font on this machine: a family the windows were designed with is replaced by an
// installed one of the same kind when it is missing.
QFont qtFont(const Font& font);

// Windows texts end lines with "\r\n" (or a lone "\r"); Qt widgets with "\n".
QString displayText(const std::string& text);
std::string modelText(const QString& text);

bool sameFont(const Font& a, const Font& b);
bool sameRect(const Rect& a, const Rect& b);

}  // namespace gt
