#include <QImage>
#include <QMainWindow>
#include <QMenuBar>

#include "qt/screenshot.h"
#include "renderer_fixture.h"
#include "support/temp_dir.h"

namespace gt::testing {
namespace {

TEST_F(RendererTest, ScreenshotShowsTheWindowWithItsMenuBarAndDrawing) {
    TempDir dir;
    Form& form = load("mainmnu", {0, 0, 6000, 4500});
    form.maximized = true;
    form.addMenu("mnus", "Sta&rt");
    Control& plot = form.add(ControlKind::PictureBox, "pic2", "", {1440, 1440, 2880, 1440});
    // Past the designed height, as the main window's plot reaches past its designed width.
    form.add(ControlKind::Label, "Label15", "Entire Test", {1440, 4440, 1440, 240});
    plot.picture.scale(0, 1, 1, 0);
    plot.picture.drawWidth = 3;
    plot.picture.line(0, 0.5, 1, 0.5, colors::red);
    renderer.sync();

    const auto path = (dir / "main.png").string();
    ASSERT_TRUE(saveScreenshot(renderer, form, path));
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    auto* window = qobject_cast<QMainWindow*>(renderer.widgetFor(form));
    const int menuHeight = window->menuBar()->sizeHint().height();
    const int dpiX = window->logicalDpiX();
    const int dpiY = window->logicalDpiY();
    // On the offscreen platform a maximised window is pictured at its designed size, widened
    // to take in every control (and a margin of 120 twips).
    EXPECT_EQ(image.width(), dpiX * 6000 / 1440);
    const int insideHeight = dpiY * (4440 + 240 + 120) / 1440 + menuHeight;
    // Above the window's inside, its caption as a title bar.
    const int captionHeight = image.height() - insideHeight;
    ASSERT_GT(captionHeight, 8);
    ASSERT_LT(captionHeight, 60);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0, 0, 128));

    // The red line runs across the middle of the plot, which stands one inch in and down.
    const int lineY = captionHeight + menuHeight + dpiY + dpiY / 2;
    const QColor onLine = image.pixelColor(dpiX * 2, lineY);
    EXPECT_EQ(onLine, QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(dpiX * 2, lineY - dpiY / 4), QColor(Qt::white)) << "the plot's own background";
    EXPECT_TRUE(window->isMaximized()) << "the window goes back to its state";

    // At the operator's zoom of 200 % the picture is of a screen twice as large.
    windows.setZoomPercent(200);
    ASSERT_TRUE(saveScreenshot(renderer, form, path));
    const QImage zoomed(QString::fromStdString(path));
    EXPECT_EQ(zoomed.width(), dpiX * 2 * 6000 / 1440);
    EXPECT_EQ(zoomed.pixelColor(dpiX * 4, captionHeight + window->menuBar()->sizeHint().height() + dpiY * 3),
              QColor(Qt::red))
        << "the line in the middle of the plot, twice as far in and down";
    windows.setZoomPercent(100);

    EXPECT_TRUE(saveScreenshot(renderer, form, (dir / "main.jpg").string()));
    EXPECT_EQ(dir.read("main.jpg").substr(0, 2), std::string("\xFF\xD8", 2));
    EXPECT_FALSE(saveScreenshot(renderer, form, (dir / "missing" / "main.png").string()));
}

TEST(CaptionBar, KeepsEveryPixelOfAWindowOnAScaledScreen) {
    // A window of 200 x 100 of its own pixels on a screen at 150 %: 300 x 150 of the screen's.
    QPixmap inside(300, 150);
    inside.setDevicePixelRatio(1.5);
    inside.fill(Qt::green);
    const QImage picture = withCaptionBar(inside, "Idle").toImage();
    EXPECT_EQ(picture.width(), 300);
    EXPECT_GT(picture.height(), 150);
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0, 0, 128)) << "the caption bar";
    for (const QPoint corner : {QPoint(1, picture.height() - 2), QPoint(298, picture.height() - 2)})
        EXPECT_EQ(picture.pixelColor(corner), QColor(Qt::green)) << "the window reaches " << corner.x();
}

}  // namespace
}  // namespace gt::testing
