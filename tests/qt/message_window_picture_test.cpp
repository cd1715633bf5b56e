/*
 * Shows the message window in its Print / Save / Redraw style and checks its button captions,
 * their places and a screenshot of it. A callback posted to the host before showMessage waits
 * until the window is visible, syncs, records what it sees into seen, saves the screenshot and
 * clicks Cancel. showMessage then returns with its style argument replaced by the answer, and the
 * recorded values are checked afterwards.
 */
#include <QImage>
#include <QPushButton>

#include "core/form_events.h"
#include "qt/screenshot.h"
#include "renderer_fixture.h"
#include "support/temp_dir.h"
#include "ui/dialogs.h"

namespace gt::testing {
namespace {

// The message window in its Print / Save / Redraw style, as the operator sees it.
TEST_F(RendererTest, MessageWindowWithPrintSaveRedrawLooksAsDesigned) {
    TempDir dir;
    Devices devices;
    Tester tester{TesterState{}, host, devices, windows};
    const auto path = (dir / "message258.png").string();
    struct Seen {
        QString print, save, redraw;
        QRect printAt, saveAt, redrawAt;
        bool pictured = false;
    } seen;

    // Held in a std::function so the lambda can post itself again until the message window is
    // loaded and visible.
    std::function<void()> whenShown = [&] {
        Form* form = windows.find("message");
        if (!form || !form->visible) return host.post(whenShown);
        renderer.sync();
        auto button = [&](const char* name) {
            return qobject_cast<QPushButton*>(renderer.widgetFor(*form, (*form)(name)));
        };
        // In this style the yes, no and cancel buttons carry the Print, Save and Redraw captions.
        seen = {button("yes")->text(),
                button("no")->text(),
                button("cancel")->text(),
                button("yes")->geometry(),
                button("no")->geometry(),
                button("cancel")->geometry(),
                saveScreenshot(renderer, *form, path)};
        clickControl(host, *form, (*form)("cancel"));
    };
    host.post(whenShown);
    int style = style::printSaveRedraw;
    showMessage(tester, "Graph of T17", "Graph", style);
    EXPECT_EQ(style, answer::cancel);

    EXPECT_EQ(seen.print, "Print");
    EXPECT_EQ(seen.save, "Save");
    EXPECT_EQ(seen.redraw, "Redraw");
    // Left to right in one row, at 750, 1810 and 2810 twips.
    QWidget* window = renderer.widgetFor(windows["message"]);
    // At 96 DPI this is 96/1440, so 750 twips is 50 pixels and the picture's 4125 twips are 275
    // pixels.
    const double pixelsPerTwip = window->logicalDpiX() / 1440.0;
    EXPECT_NEAR(seen.printAt.left(), 750 * pixelsPerTwip, 1);
    EXPECT_NEAR(seen.saveAt.left(), 1810 * pixelsPerTwip, 1);
    EXPECT_NEAR(seen.redrawAt.left(), 2810 * pixelsPerTwip, 1);
    EXPECT_EQ(seen.printAt.top(), seen.redrawAt.top());

    ASSERT_TRUE(seen.pictured);
    QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull());
    EXPECT_NEAR(picture.width(), 4125 * pixelsPerTwip, 1);
    // The window's grey shows below the buttons' row.
    EXPECT_EQ(picture.pixelColor(5, picture.height() - 3), QColor(0x80, 0x80, 0x80));
}

}  // namespace
}  // namespace gt::testing
