/*
 * Checks how the renderer fits a caption into its control's box. A one-line caption that is too
 * wide is condensed by lowering the font's stretch, and then made smaller, but never below the
 * legible floor. A caption with line breaks, or a box with room for several lines, wraps instead.
 * Each box width comes from the caption's measured width in the designed font, converted to twips,
 * so every case holds on this machine's face. Each test loads a form, adds controls, calls
 * renderer.sync() to build or refit the widgets, and then reads their fonts.
 */
#include <cmath>

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "qt/caption_fit.h"
#include "qt/qt_units.h"
#include "renderer_fixture.h"

namespace gt::testing {
namespace {

// Boxes are sized from the caption's width in the designed font on this machine, so the cases
// hold whichever face stands in for the design font.
int designedWidth(const QString& caption) { return QFontMetrics(qtFont(Font{})).horizontalAdvance(caption); }

// Pixels become twips at 1440 per logical inch of the window's screen, rounded to the nearest
// twip: 120 pixels at 96 dpi give 1800 twips.
int twipsFor(const QWidget& window, double pixels) {
    return static_cast<int>(std::lround(pixels * 1440 / window.logicalDpiX()));
}

// widthOfCaption scales the caption's designed width into the box's width. narrower and smaller
// say what fitting must do to the font.
struct Case {
    const char* what;
    ControlKind kind;
    double widthOfCaption;  // the box's width in widths of the caption in the designed font
    int heightTwips;
    bool narrower;  // condensed
    bool smaller;   // condensed, then made smaller
};

TEST_F(RendererTest, OneLineCaptionTooWideIsCondensedNotWrapped) {
    const QString caption = "Efficiency (%):";
    // A ratio above 1 leaves room to spare. Just below 1, a narrower stretch alone should fit,
    // without a smaller size.
    const Case cases[] = {
        {"label that fits", ControlKind::Label, 1.2, 255, false, false},
        {"label a little too narrow", ControlKind::Label, 0.93, 255, true, false},
        {"option box a little too narrow", ControlKind::OptionButton, 0.9, 255, true, false},
    };
    Form& form = load("dlg");
    // A first sync builds the window, so its style and dpi can be read before the boxes are sized.
    renderer.sync();
    QWidget& window = *renderer.widgetFor(form);
    // An option box gives its caption the room right of the indicator.
    const QStyle& style = *window.style();
    // An option box's caption starts after the indicator and the spacing beside it, so that width
    // is added to the box and not to the caption.
    const int indicator =
        style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + style.pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    for (const auto& test : cases) {
        const int extra = test.kind == ControlKind::Label ? 0 : indicator;
        // A 100 px caption at ratio 0.9, with a 20 px indicator, gives 110 px, which is 1650 twips
        // at 96 dpi.
        const int width = twipsFor(window, designedWidth(caption) * test.widthOfCaption + extra);
        // Each control's index is the count of controls already on the form, which matches the
        // lookup by position in the loop below.
        form.add(test.kind, "c", static_cast<int>(form.controls().size()), caption.toStdString(),
                 {0, 0, width, test.heightTwips});
    }
    renderer.sync();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(test.what);
        QWidget* widget = renderer.widgetFor(form, *form.controls()[i]);
        ASSERT_NE(widget, nullptr);
        const QFont shown = widget->font();
        // A stretch below QFont::Unstretched (100) means condensed, and no case may go below 85.
        EXPECT_EQ(shown.stretch() < QFont::Unstretched, test.narrower) << shown.stretch();
        EXPECT_GE(shown.stretch(), 85);
        // 8.25 points is the designed size, so anything below it means the font was shrunk after
        // condensing.
        EXPECT_EQ(shown.pointSizeF() < 8.25, test.smaller) << shown.pointSizeF();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_FALSE(label->wordWrap());
            // For a label, Qt's own size hint must fit the box. Other kinds compare captionSize
            // with captionRoom, which leaves out the indicator.
            EXPECT_LE(label->sizeHint().width(), label->width()) << "Qt lays the caption out whole";
        } else {
            EXPECT_LE(captionSize(*widget, test.kind, shown).width(), captionRoom(*widget, test.kind).width());
        }
    }
}

// Condensing stops at the legible floor: a caption still too long there goes on over lines, in
// a box with room for them, rather than shrinking out of sight. A large design font still
// shrinks, down to the floor.
TEST_F(RendererTest, NoCaptionIsShownBelowTheLegibleFloor) {
    const QString caption = "Test Stopped because spindle is too hot. Select Stop Test.";
    Form& form = load("dlg");
    renderer.sync();
    QWidget& window = *renderer.widgetFor(form);
    // At half its designed width the caption cannot fit on one line even at the floor, so it must
    // wrap.
    const int halfWidth = twipsFor(window, designedWidth(caption) * 0.5);
    form.add(ControlKind::Label, "long", caption.toStdString(), {0, 0, halfWidth, 255});
    // The next lines set a width of 1.3 designed widths. At 14 points the caption is about 14/8.25
    // ≈ 1.7 designed widths, so the font has to shrink.
    Control& large = form.add(ControlKind::Label, "large", "Efficiency (%):", {0, 600, 1, 255});
    large.font.size = 14;
    large.rect.width = twipsFor(window, designedWidth("Efficiency (%):") * 1.3);
    Control& designedSmall = form.add(ControlKind::Label, "small", "Cycles:", {0, 1200, 1440, 255});
    // A small design size is held to the same floor.
    designedSmall.font.size = 6;
    renderer.sync();

    auto* wrapped = widget<QLabel>(form, "long");
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GE(wrapped->font().pointSizeF(), legibleFloorPoints);
    EXPECT_TRUE(wrapped->wordWrap()) << "too long for one line even at the floor";
    for (const char* name : {"large", "small"}) {
        auto* label = widget<QLabel>(form, name);
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->font().pointSizeF(), legibleFloorPoints) << name;
    }
    EXPECT_LT(widget<QLabel>(form, "large")->font().pointSizeF(), 14) << "a large font still shrinks to fit";
}

TEST_F(RendererTest, CaptionWithLineBreaksOrRoomForLinesWraps) {
    Form& form = load("dlg");
    // The CRLF in the caption asks for two lines, in a box 600 twips high.
    Control& broken = form.add(ControlKind::Label, "broken", "Test will\r\nend at:", {0, 0, 720, 600});
    Control& tall =
        form.add(ControlKind::Label, "tall", "The last test had not been stopped properly.", {0, 600, 1440, 1215});
    renderer.sync();
    for (Control* control : {&broken, &tall}) {
        auto* label = widget<QLabel>(form, control->name);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->wordWrap()) << control->name;
        EXPECT_EQ(label->font().stretch(), QFont::Unstretched) << control->name;
        // heightForWidth at the box's width shows the wrapped text fits inside the box's height.
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << control->name;
    }

    // A new caption is fitted anew: one line again, in a box of one line's height.
    broken.caption = "Test started at:";
    // Made one line high and wider, the refit has to drop wrapping again.
    broken.rect.height = 255;
    broken.rect.width = 1440;
    renderer.sync();
    EXPECT_FALSE(widget<QLabel>(form, "broken")->wordWrap());
}

TEST_F(RendererTest, CondensedFrameTitleLeavesItsControlsAlone) {
    Form& form = load("dlg");
    form.add(ControlKind::Frame, "fra", "Test Duration and Million Cycles:", {0, 0, 1200, 1200});
    form.add(ControlKind::OptionButton, "opt", "Hours", {120, 300, 1000, 255}).parent = "fra";
    form.add(ControlKind::Button, "btn", "Clear Form", {0, 1300, 900, 375});
    renderer.sync();
    auto* frame = widget<QGroupBox>(form, "fra");
    // Stretch times size is compared with 100 × 8.25, so either condensing or shrinking the title
    // passes.
    EXPECT_LT(frame->font().stretch() * frame->font().pointSizeF(), 100 * 8.25) << "the title is condensed";
    EXPECT_EQ(widget<QRadioButton>(form, "opt")->font().stretch(), QFont::Unstretched);
    // The option inside the frame keeps the designed 8.25 points, unstretched.
    EXPECT_DOUBLE_EQ(widget<QRadioButton>(form, "opt")->font().pointSizeF(), 8.25);
    auto* button = widget<QPushButton>(form, "btn");
    // "Clear Form" in 900 twips is condensed as well, yet it must still fit the room the button
    // gives.
    EXPECT_LT(button->font().stretch(), QFont::Unstretched);
    EXPECT_LE(captionSize(*button, ControlKind::Button, button->font()).width(),
              captionRoom(*button, ControlKind::Button).width());
}

}  // namespace
}  // namespace gt::testing
