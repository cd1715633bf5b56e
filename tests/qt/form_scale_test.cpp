#include <cmath>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "qt/caption_fit.h"
#include "qt/picture_widget.h"
#include "qt/program_window_widgets.h"
#include "qt/qt_window_output.h"
#include "renderer_fixture.h"
#include "support/temp_dir.h"

namespace gt::testing {
namespace {

int pixels(int twips, int dpi, double scale) { return static_cast<int>(std::lround(twips * dpi * scale / 1440.0)); }

// A dialog of 6000 x 4000 twips with a label, a button and a plot.
struct ScaleTest : RendererTest {
    Form& form = load("dlg");
    Control& label = form.add(ControlKind::Label, "lbl", "Speed (RPM):", {1440, 720, 1440, 360});
    Control& plot = form.add(ControlKind::PictureBox, "pic", "", {1440, 1440, 2880, 1440});
    QMainWindow* window = nullptr;
    QLabel* shownLabel = nullptr;

    void SetUp() override {
        label.font.size = 12;
        form.add(ControlKind::CheckBox, "chk", "Seals", {1440, 3000, 1440, 360});
        plot.picture.scale(0, 10, 10, 0);
        renderer.sync();
        window = qobject_cast<QMainWindow*>(renderer.widgetFor(form));
        shownLabel = widget<QLabel>(form, "lbl");
    }

    QRect expected(const Rect& rect, double scale) const {
        const int x = window->logicalDpiX();
        const int y = window->logicalDpiY();
        return {pixels(rect.left, x, scale), pixels(rect.top, y, scale), pixels(rect.width, x, scale),
                pixels(rect.height, y, scale)};
    }
};

class Zooms : public ScaleTest, public ::testing::WithParamInterface<int> {};

TEST_P(Zooms, ShowWindowControlsFontsAndLinesInProportion) {
    const double scale = GetParam() / 100.0;
    // Drawn before the zoom: what the picture shows is drawn again at the new scale.
    plot.picture.drawWidth = 1;
    plot.picture.line(0, 5, 10, 5, colors::red);
    windows.setZoomPercent(GetParam());
    renderer.sync();

    EXPECT_DOUBLE_EQ(renderer.scaleOf(form), scale);
    EXPECT_EQ(window->size(), expected(form.rect, scale).size());
    EXPECT_EQ(shownLabel->geometry(), expected(label.rect, scale));
    EXPECT_DOUBLE_EQ(shownLabel->font().pointSizeF(), 12 * scale);
    // The one-pixel line of the design is as many pixels thick as the zoom.
    auto* picture = widget<PictureWidget>(form, "pic");
    const QImage image = picture->grab().toImage();
    const int column = picture->contentsRect().center().x();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) red += image.pixelColor(column, y) == QColor(Qt::red);
    EXPECT_EQ(red, static_cast<int>(std::lround(scale)));
    // The check mark's box grows with the type beside it.
    QWidget* box = widget<QWidget>(form, "chk");
    const int usual = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, nullptr);
    EXPECT_EQ(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box), std::lround(usual * scale));
}

INSTANTIATE_TEST_SUITE_P(OfTheOperator, Zooms, ::testing::Values(100, 150, 200));

TEST_F(ScaleTest, ContentGrowsWithTheWindowKeepingItsShape) {
    // Twice as wide, one and a half times as high: the content takes the height.
    window->resize(expected(form.rect, 2).width(), expected(form.rect, 1.5).height());
    renderer.sync();
    EXPECT_DOUBLE_EQ(renderer.scaleOf(form), 1.5);
    EXPECT_EQ(shownLabel->geometry(), expected(label.rect, 1.5));
    EXPECT_DOUBLE_EQ(shownLabel->font().pointSizeF(), 18);

    // A window smaller than its content at the zoom keeps the zoom, and its content scrolls.
    windows.setZoomPercent(200);
    renderer.sync();
    window->resize(expected(form.rect, 1).size());
    renderer.sync();
    EXPECT_DOUBLE_EQ(renderer.scaleOf(form), 2);
    EXPECT_EQ(shownLabel->geometry(), expected(label.rect, 2));
    auto* scroller = qobject_cast<QScrollArea*>(window->centralWidget());
    ASSERT_NE(scroller, nullptr);
    // At once, without an event loop (the headless program runs none).
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisibleTo(window));
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisibleTo(window));
}

TEST_F(RendererTest, AZoomedWindowStaysOnTheScreenAndScrolls) {
    Form& form = load("big", {3000, 3000, 9000, 6000});
    form.add(ControlKind::Label, "lbl", "Far corner", {7000, 5500, 1440, 360});
    windows.setZoomPercent(200);
    renderer.sync();  // builds and shows the window
    renderer.sync();  // a later pass, as the next one comes before any picture
    auto* window = qobject_cast<QMainWindow*>(renderer.widgetFor(form));
    const QRect room = window->screen()->availableGeometry();
    ASSERT_LT(room.width(), window->logicalDpiX() * 2 * 9000 / 1440) << "a screen smaller than the zoomed window";
    EXPECT_LE(window->width(), room.width());
    EXPECT_LE(window->height(), room.height());
    EXPECT_DOUBLE_EQ(renderer.scaleOf(form), 2);
    auto* scroller = qobject_cast<QScrollArea*>(window->centralWidget());
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisibleTo(window));
}

TEST_F(ScaleTest, PictureOfABandOfTheWindowTakesTheBandAsShown) {
    TempDir dir;
    ProgramWindowWidgets widgets(renderer, windows);
    QtWindowOutput output(widgets);
    windows.setZoomPercent(200);
    renderer.sync();
    // The label's band: at 200 % it stands twice as low and is twice as high.
    ASSERT_EQ(output.saveWindowBand("dlg", label.rect.top, label.rect.height, {}, dir / "band.jpg"), "");
    const QImage band(QString::fromStdString((dir / "band.jpg").string()));
    EXPECT_EQ(band.size(), QSize(renderer.insideOf(form)->width(), expected(label.rect, 2).height()));
    // The label's caption is in it: dark pixels of its letters.
    int dark = 0;
    for (int x = 0; x < band.width(); ++x)
        for (int y = 0; y < band.height(); ++y) dark += qGray(band.pixel(x, y)) < 80;
    EXPECT_GT(dark, 20);
}

TEST_F(ScaleTest, CaptionsCondenseNoFurtherThanTheFloorAtTheirScale) {
    // Far too long for its box: at 200 % the caption may not shrink below 16 pt.
    label.caption = "Temperature of the second thermocouple (°F):";
    label.font.size = 8.25;
    windows.setZoomPercent(200);
    renderer.sync();
    EXPECT_GE(shownLabel->font().pointSizeF(), legibleFloor(2.0));
    EXPECT_TRUE(shownLabel->wordWrap()) << "what does not fit at the floor wraps";
}

TEST_F(RendererTest, MenuEntriesTakeTheirShortcutsAndTheMenusTheZoom) {
    Form& form = load("mainmnu");
    form.addMenu("mnuview", "&View");
    form.addMenu("mnuzin", "Zoom &In", "mnuview").shortcut = "Ctrl+=; Ctrl++";
    form.addMenu("mnuzact", "&Actual Size", "mnuview");
    renderer.sync();
    QAction* zoomIn = renderer.actionFor(form, form("mnuzin"));
    ASSERT_NE(zoomIn, nullptr);
    EXPECT_EQ(zoomIn->shortcuts(),
              QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)}));
    EXPECT_TRUE(renderer.actionFor(form, form("mnuzact"))->shortcuts().isEmpty());

    auto* window = qobject_cast<QMainWindow*>(renderer.widgetFor(form));
    const double designed = window->menuBar()->font().pointSizeF();
    windows.setZoomPercent(150);
    renderer.sync();
    EXPECT_DOUBLE_EQ(window->menuBar()->font().pointSizeF(), designed * 1.5);
    EXPECT_DOUBLE_EQ(renderer.actionFor(form, form("mnuview"))->menu()->font().pointSizeF(), designed * 1.5);
}

}  // namespace
}  // namespace gt::testing
