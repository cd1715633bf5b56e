/*
 * Converts the window model's units and texts to Qt's: twips to pixels at a widget's logical DPI
 * times a window scale, packed colours to QColor, model fonts to installed QFonts, and Windows
 * line ends to Qt's and back. Font families are looked up once per name and cached. A missing
 * family gives way to an installed face of the same kind (sans, serif or mono), judged by words in
 * its name. The two equality helpers compare every field of a font or a rectangle.
 */
#include "qt/qt_units.h"

#include <array>
#include <cmath>
#include <map>

#include <QFontDatabase>
#include <QWidget>

namespace gt {

namespace {

constexpr double twipsPerInch = 1440.0;

// Rounds to the nearest pixel: 285 twips at 96 dpi and scale 1 give 285 × 96 / 1440 = 19, and at
// scale 2 give 38.
int scaled(int twips, int dpi, double scale) {
    return static_cast<int>(std::lround(twips * dpi * scale / twipsPerInch));
}

enum class FamilyKind { Sans, Serif, Mono };

// Mono words are tested first, and "serif" only counts without "sans", so "DejaVu Sans Mono" is
// Mono and "Liberation Serif" is Serif; any other name falls back to Sans.
FamilyKind kindOf(const QString& family) {
    const QString lower = family.toLower();
    if (lower.contains("courier") || lower.contains("mono") || lower.contains("fixedsys") ||
        lower.contains("terminal") || lower.contains("console"))
        return FamilyKind::Mono;
    if (lower.contains("times") || lower.contains("roman") || lower.contains("georgia") || lower.contains("garamond") ||
        (lower.contains("serif") && !lower.contains("sans")))
        return FamilyKind::Serif;
    return FamilyKind::Sans;
}

// Metric-compatible faces first, so that captions fit the twips layout the windows were drawn for.
QString installedStandIn(FamilyKind kind) {
    static const std::array<QStringList, 3> candidates = {
        QStringList{"Liberation Sans", "Arimo", "Nimbus Sans", "Helvetica", "DejaVu Sans", "Noto Sans"},
        QStringList{"Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif", "Noto Serif"},
        QStringList{"Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono", "Noto Sans Mono"},
    };
    for (const auto& family : candidates[static_cast<std::size_t>(kind)])
        if (QFontDatabase::hasFamily(family)) return family;
    // When none of the listed faces is installed, the platform's fixed or general system font is
    // used.
    return QFontDatabase::systemFont(kind == FamilyKind::Mono ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont)
        .family();
}

QString installedFamily(const std::string& name) {
    // Caches the choice per model name for the program's life, so each name probes the font
    // database once.
    static std::map<std::string, QString> known;
    if (auto at = known.find(name); at != known.end()) return at->second;
    const QString family = QString::fromStdString(name);
    QString chosen = QFontDatabase::hasFamily(family) ? family : installedStandIn(kindOf(family));
    known.emplace(name, chosen);
    return chosen;
}

}  // namespace

int twipsToPixelsX(const QWidget& widget, int twips, double scale) {
    return scaled(twips, widget.logicalDpiX(), scale);
}

int twipsToPixelsY(const QWidget& widget, int twips, double scale) {
    return scaled(twips, widget.logicalDpiY(), scale);
}

QRect twipsToPixels(const QWidget& widget, const Rect& rect, double scale) {
    return {twipsToPixelsX(widget, rect.left, scale), twipsToPixelsY(widget, rect.top, scale),
            twipsToPixelsX(widget, rect.width, scale), twipsToPixelsY(widget, rect.height, scale)};
}

// Bits 16–23 give red, 8–15 green and 0–7 blue, so 0x336699 becomes (51, 102, 153).
QColor qtColor(Color color) {
    return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>(color & 0xFF));
}

QFont qtFont(const Font& font, double scale) {
    QFont result(installedFamily(font.name));
    // A size of 0 or below takes 8.25 points, and the result is multiplied by the scale, so size 0
    // at scale 2 gives 16.5.
    result.setPointSizeF((font.size > 0 ? font.size : 8.25) * scale);
    // Set, not left open: a control inside a frame whose title was condensed keeps its own width.
    result.setStretch(QFont::Unstretched);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    return result;
}

QString displayText(const std::string& text) {
    QString result = QString::fromStdString(text);
    // The pair is replaced first so that "\r\n" becomes one "\n", not two.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar('\r'), QChar('\n'));
    return result;
}

std::string modelText(const QString& text) {
    QString result = text;
    // Every "\n" becomes "\r\n", so "a\rb", shown as "a\nb", comes back as "a\r\nb".
    result.replace(QChar('\n'), QStringLiteral("\r\n"));
    return result.toStdString();
}

bool sameFont(const Font& a, const Font& b) {
    return a.name == b.name && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

bool sameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

}  // namespace gt
