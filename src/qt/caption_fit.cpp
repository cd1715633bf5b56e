/*
 * Fits a control's caption to the room its style gives it. It tries the designed font first, then
 * narrower stretches, then smaller point sizes, and for labels falls back to word wrap.
 * showFittedFont raises the designed font to the legible floor and settles wrapping first, because
 * captionSize measures a word-wrapped label differently from a one-line one. It then asks
 * condensedToFit, which measures each candidate with captionSize against captionRoom. Both the
 * room and the text are read from the widget, so its geometry and caption must be set before
 * fitting.
 */
#include "qt/caption_fit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

namespace gt {

namespace {

// How far a caption is condensed before it is made smaller, and how small it may get.
constexpr int narrowestStretch = 85;
// From QFont::Unstretched (100) the stretch goes 95, 90, 85 and then stops, so at most three
// narrower widths are tried.
constexpr int stretchStep = 5;
// Sizes drop half a point at a time while the stretch stays at the narrowest. For example, a 9 pt
// design with an 8 pt floor tries 8.5 and 8.0.
constexpr double sizeStep = 0.5;

// A frame's title stands this far in from either side of its box, as the styles draw it.
constexpr int frameTitleInset = 8;

// Only these kinds have their font fitted; every other kind takes the designed font as it is.
bool hasCaption(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::Frame: return true;
        default: return false;
    }
}

// Any other widget gives an empty string, which captionSize measures as zero, so it always fits.
QString captionOf(const QWidget& widget) {
    if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(&widget)) return frame->title();
    return {};
}

// The option carries only the widget's state and its caption, with no icon set, so the returned
// rect is the style's text area for that caption.
QRect buttonContents(const QWidget& widget, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(&widget);
    option.text = captionOf(widget);
    return widget.style()->subElementRect(element, &option, &widget);
}

// Both dimensions must fit; a caption exactly as wide or as tall as the room counts as fitting.
bool fits(const QWidget& widget, ControlKind kind, const QFont& font, QSize room) {
    const QSize needed = captionSize(widget, kind, font);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// Returns the first candidate that fits. If none does, it returns the last one tried: stretch 85
// at the smallest half-point size not below the floor. When the designed size already sits at the
// floor, the size loop does not run and the result is stretch 85 at the designed size.
QFont condensedToFit(const QWidget& widget, ControlKind kind, const QFont& designed, double floor) {
    const QSize room = captionRoom(widget, kind).size();
    if (fits(widget, kind, designed, room)) return designed;
    QFont font = designed;
    for (int stretch = QFont::Unstretched - stretchStep; stretch >= narrowestStretch; stretch -= stretchStep) {
        font.setStretch(stretch);
        if (fits(widget, kind, font, room)) return font;
    }
    for (double size = designed.pointSizeF() - sizeStep; size >= floor; size -= sizeStep) {
        font.setPointSizeF(size);
        if (fits(widget, kind, font, room)) return font;
    }
    return font;  // the smallest legible: a label then wraps
}

// Only raises a font that is below the floor; a larger design is kept as it is.
QFont legible(QFont font, double floor) {
    if (font.pointSizeF() < floor) font.setPointSizeF(floor);
    return font;
}

}  // namespace

// For example, with a designed line spacing of 15 px, a label whose contents are 30 px tall counts
// as wrapping even if its caption has no line break.
bool captionWraps(const QWidget& widget, ControlKind kind, const QFont& designed) {
    if (kind != ControlKind::Label) return false;
    return captionOf(widget).contains(QChar('\n')) ||
           widget.contentsRect().height() >= 2 * QFontMetrics(designed).lineSpacing();
}

void showFittedFont(QWidget& widget, ControlKind kind, const QFont& designedFont, double scale) {
    const double floor = legibleFloor(scale);
    const QFont designed = legible(designedFont, floor);
    if (!hasCaption(kind)) {
        widget.setFont(designed);
        return;
    }
    // Wrapping is settled before any measuring, because captionSize gives a word-wrapped label a
    // height at the room's width rather than a single line.
    const bool wraps = captionWraps(widget, kind, designed);
    auto* label = qobject_cast<QLabel*>(&widget);
    // Setting false here also clears a wrap left by an earlier fallback, so the label is measured
    // again on one line.
    if (label) label->setWordWrap(wraps);
    if (wraps) {
        widget.setFont(designed);
        return;
    }
    const QFont condensed = condensedToFit(widget, kind, designed, floor);
    // A caption too long for its box even at the floor goes on over lines rather than shrinking.
    if (label && !fits(widget, kind, condensed, captionRoom(widget, kind).size())) {
        label->setWordWrap(true);
        widget.setFont(designed);
        return;
    }
    widget.setFont(condensed);
}

// Button: half the style's button margin is taken off each side. Frame: the title inset is taken
// off each side, and the full widget height is kept. Labels and others: the contents rect.
QRect captionRoom(const QWidget& widget, ControlKind kind) {
    switch (kind) {
        case ControlKind::Button: {
            // Inside the bevel the style keeps a margin round the text; a caption that fills it
            // touches the frame.
            const int margin = widget.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &widget) / 2;
            return buttonContents(widget, QStyle::SE_PushButtonContents).adjusted(margin, 0, -margin, 0);
        }
        case ControlKind::CheckBox: return buttonContents(widget, QStyle::SE_CheckBoxContents);
        case ControlKind::OptionButton: return buttonContents(widget, QStyle::SE_RadioButtonContents);
        case ControlKind::Frame: return widget.rect().adjusted(frameTitleInset, 0, -frameTitleInset, 0);
        default: return widget.contentsRect();
    }
}

// A word-wrapped label is measured at the room's width with unbounded height, so only its height
// can fail to fit. Buttons and frames are measured with Qt::TextShowMnemonic, so an ampersand
// marks a mnemonic instead of being counted as a character.
QSize captionSize(const QWidget& widget, ControlKind kind, const QFont& font) {
    const QFontMetrics metrics(font);
    const QString caption = captionOf(widget);
    if (caption.isEmpty()) return {0, 0};
    if (kind == ControlKind::Label) {
        const auto* label = qobject_cast<const QLabel*>(&widget);
        if (label && label->wordWrap()) {
            const QRect room(0, 0, captionRoom(widget, kind).width(), QWIDGETSIZE_MAX);
            return metrics.boundingRect(room, Qt::TextWordWrap | label->alignment(), caption).size();
        }
        return metrics.size(0, caption);
    }
    return metrics.size(Qt::TextShowMnemonic, caption);
}

}  // namespace gt
