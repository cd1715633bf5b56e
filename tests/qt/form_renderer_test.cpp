/*
 * Tests that the renderer turns a Form's model (menus, controls, fonts, colours, pictures and
 * window state) into Qt widgets, and that later edits to the model reach those widgets. Each test
 * edits a Form from load, calls renderer.sync, then finds what was built through widgetFor,
 * actionFor or the fixture's widget<T> helper and inspects it. Every check comes after a sync.
 * Positions and sizes are compared with twips converted to pixels at the widget's logical DPI.
 * PictureTest adds a picture box and checks its drawing by grabbing the widget and reading pixel
 * colours.
 */
#include <cmath>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "qt/picture_widget.h"
#include "renderer_fixture.h"

namespace gt::testing {
namespace {

// Converts twips, at 1440 to the inch, to whole pixels, rounding to nearest; e.g. 720 twips at 96
// DPI gives 720*96/1440 = 48 pixels.
int pixels(int twips, int dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

// Turns a menu's actions into their captions, with each separator as "-", matching the "-" caption
// a form gives a separator entry, so a whole menu compares as one list.
QStringList texts(const QList<QAction*>& actions) {
    QStringList result;
    for (QAction* action : actions) result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

TEST_F(RendererTest, MenuBarNestsSubmenusInOrderWithAccessKeys) {
    Form& form = load("mainmnu");
    // addMenu takes a name and a caption, and optionally the name of the parent entry; entries
    // without a parent go on the menu bar.
    form.addMenu("mnug", "Saved &Graphs");
    form.addMenu("mnus", "Sta&rt");
    form.addMenu("mnugw", "&Wear", "mnug");
    form.addMenu("mnusep", "-", "mnug");
    form.addMenu("mnugm", "&One parameter/Multiple Tests", "mnug");
    form.addMenu("mnugmw", "&Wear", "mnugm");
    // addMenu returns the new entry, so its enabled and visible flags can be set before the first
    // sync.
    form.addMenu("mnugme", "&Efficiency", "mnugm").enabled = false;
    form.addMenu("mnugms", "&Sound", "mnugm").visible = false;
    renderer.sync();

    auto* window = qobject_cast<QMainWindow*>(renderer.widgetFor(form));
    ASSERT_NE(window, nullptr);
    // Only the two entries without a parent reach the bar, in the order they were added.
    EXPECT_EQ(texts(window->menuBar()->actions()), QStringList({"Saved &Graphs", "Sta&rt"}));
    // Checks that Qt itself reads the "&" in a caption as an Alt access key.
    EXPECT_EQ(QKeySequence::mnemonic("Sta&rt"), QKeySequence(Qt::ALT | Qt::Key_R));
    EXPECT_EQ(renderer.actionFor(form, form("mnus"))->menu(), nullptr) << "a bar command opens nothing";

    QMenu* graphs = renderer.actionFor(form, form("mnug"))->menu();
    ASSERT_NE(graphs, nullptr);
    EXPECT_EQ(texts(graphs->actions()), QStringList({"&Wear", "-", "&One parameter/Multiple Tests"}));
    QMenu* multiple = renderer.actionFor(form, form("mnugm"))->menu();
    ASSERT_NE(multiple, nullptr);
    // A disabled or hidden entry still has its action in the menu; only the action's state
    // differs.
    EXPECT_EQ(texts(multiple->actions()), QStringList({"&Wear", "&Efficiency", "&Sound"}));
    EXPECT_FALSE(renderer.actionFor(form, form("mnugme"))->isEnabled());
    EXPECT_FALSE(renderer.actionFor(form, form("mnugms"))->isVisible());

    // Edits made after the window exists reach the actions on the next sync.
    form("mnugms").visible = true;
    form("mnus").caption = "Sto&p";
    renderer.sync();
    EXPECT_TRUE(renderer.actionFor(form, form("mnugms"))->isVisible());
    EXPECT_EQ(renderer.actionFor(form, form("mnus"))->text(), "Sto&p");
}

TEST_F(RendererTest, EveryControlKindHasItsWidgetPlacedFromTwips) {
    Form& form = load("dlg");
    // A rect is {left, top, width, height} in twips, as the geometry check below shows.
    form.add(ControlKind::Label, "lbl", "Speed (RPM):", {1440, 720, 1440, 360});
    form.add(ControlKind::TextBox, "txt", "", {0, 0, 1000, 300});
    // A multi-line text box becomes a QPlainTextEdit rather than a QLineEdit.
    form.add(ControlKind::TextBox, "memo", "", {0, 0, 1000, 900}).multiLine = true;
    form.add(ControlKind::ComboBox, "cmb", "", {0, 0, 1000, 300});
    form.add(ControlKind::ListBox, "lst", "", {0, 0, 1000, 900});
    form.add(ControlKind::Button, "btn", "&Ok", {0, 0, 1000, 300});
    form.add(ControlKind::CheckBox, "chk", "Seals", {0, 0, 1000, 300});
    form.add(ControlKind::Frame, "fra", "Units", {2880, 1440, 2880, 1440});
    // Naming the frame as parent makes the option button a child of the frame's widget.
    form.add(ControlKind::OptionButton, "opt", "SI", {240, 360, 1000, 300}).parent = "fra";
    form.add(ControlKind::PictureBox, "pic", "", {0, 0, 1000, 1000});
    renderer.sync();

    EXPECT_NE(widget<QLabel>(form, "lbl"), nullptr);
    EXPECT_NE(widget<QLineEdit>(form, "txt"), nullptr);
    EXPECT_NE(widget<QPlainTextEdit>(form, "memo"), nullptr);
    ASSERT_NE(widget<QComboBox>(form, "cmb"), nullptr);
    EXPECT_TRUE(widget<QComboBox>(form, "cmb")->isEditable());
    EXPECT_NE(widget<QListWidget>(form, "lst"), nullptr);
    EXPECT_NE(widget<QPushButton>(form, "btn"), nullptr);
    EXPECT_NE(widget<QCheckBox>(form, "chk"), nullptr);
    EXPECT_NE(widget<QRadioButton>(form, "opt"), nullptr);
    EXPECT_NE(widget<PictureWidget>(form, "pic"), nullptr);
    auto* frame = widget<QGroupBox>(form, "fra");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Units");

    QWidget* label = widget<QWidget>(form, "lbl");
    // The DPI is read from the widget for each axis, since the two may differ.
    const int dpiX = label->logicalDpiX();
    const int dpiY = label->logicalDpiY();
    // At 96 DPI in both axes this is QRect(96, 48, 96, 24).
    EXPECT_EQ(label->geometry(), QRect(pixels(1440, dpiX), pixels(720, dpiY), pixels(1440, dpiX), pixels(360, dpiY)));
    EXPECT_EQ(label->objectName(), "lbl");
    // Inside a frame a control is placed from the frame's corner.
    QWidget* option = widget<QWidget>(form, "opt");
    EXPECT_EQ(option->parentWidget(), frame);
    // At 96 DPI, 240 and 360 twips give (16, 24) within the frame.
    EXPECT_EQ(option->pos(), QPoint(pixels(240, dpiX), pixels(360, dpiY)));
}

TEST_F(RendererTest, FontsColoursAndAlignmentFollowTheControl) {
    Form& form = load("dlg");
    Control& label = form.add(ControlKind::Label, "lbl", "Wear", {0, 0, 1440, 360});
    label.font.bold = true;
    label.font.size = 12;
    label.foreColor = colors::red;
    label.alignment = Alignment::Center;
    Control& box = form.add(ControlKind::TextBox, "txt", "", {0, 400, 1440, 300});
    box.backColor = colors::blue;
    renderer.sync();

    auto* shown = widget<QLabel>(form, "lbl");
    EXPECT_TRUE(shown->font().bold());
    EXPECT_DOUBLE_EQ(shown->font().pointSizeF(), 12);
    // "MS Sans Serif" does not exist here; an installed face stands in for it.
    EXPECT_TRUE(QFontDatabase::hasFamily(shown->font().family())) << shown->font().family().toStdString();
    EXPECT_EQ(shown->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(shown->alignment() & Qt::AlignHCenter);
    // A text box's backColor goes to the Base role, the area behind its text, not to Window.
    EXPECT_EQ(widget<QLineEdit>(form, "txt")->palette().color(QPalette::Base), QColor(Qt::blue));

    // The QLabel found before is checked again, so the second sync has to update that same widget.
    label.font.italic = true;
    label.alignment = Alignment::Right;
    label.backColor = colors::white;
    renderer.sync();
    EXPECT_TRUE(shown->font().italic());
    EXPECT_TRUE(shown->alignment() & Qt::AlignRight);
    // Giving a label a backColor turns on autoFillBackground, without which the Window colour
    // would not be painted behind it.
    EXPECT_TRUE(shown->autoFillBackground());
    EXPECT_EQ(shown->palette().color(QPalette::Window), QColor(Qt::white));
}

// A picture box on the main window, 10 units each way with y growing upwards, and the colour
// its widget shows at a point of it.
struct PictureTest : RendererTest {
    // These members are initialised in declaration order when the fixture is built, before SetUp
    // runs, so picture refers to the picture box just added.
    Form& form = load("mainmnu");
    Control& plot = form.add(ControlKind::PictureBox, "pic2", "", {0, 0, 2880, 1440});
    Picture& picture = plot.picture;
    PictureWidget* shown = nullptr;

    void SetUp() override {
        picture.scale(0, 10, 10, 0);
        picture.drawWidth = 3;
        shown = widget<PictureWidget>(form, "pic2");
    }

    // Syncs, then maps picture units to a pixel of the contents area, flipping y because it grows
    // upwards; e.g. (5, 8) in a 192 by 96 area lands 96 right of and 19 below its top-left corner.
    QColor colourAt(double x, double y) {
        renderer.sync();
        const QRect area = shown->contentsRect();
        const QPoint at = area.topLeft() + QPoint(int(area.width() * x / 10), int(area.height() * (10 - y) / 10));
        // grab renders the widget into a pixmap, and only the one pixel is read from it.
        return shown->grab().toImage().pixelColor(at);
    }
};

TEST_F(PictureTest, PictureKeepsItsDrawingUntilCleared) {
    picture.line(0, 8, 10, 8, colors::red);
    EXPECT_EQ(colourAt(5, 8), QColor(Qt::red));

    picture.line(0, 3, 10, 3, colors::blue);
    EXPECT_EQ(colourAt(5, 3), QColor(Qt::blue));
    // A second drawing operation adds to the picture without wiping the first.
    EXPECT_EQ(colourAt(5, 8), QColor(Qt::red)) << "what was drawn before stays";

    // As many operations as before, but after a clear: the old drawing must go.
    picture.clear();
    picture.point(5, 5, colors::black);
    picture.line(0, 3, 10, 3, colors::blue);
    // White shows where the red line was, so clear removed it even though the count of operations
    // is back where it was.
    EXPECT_EQ(colourAt(5, 8), QColor(Qt::white));
    EXPECT_EQ(colourAt(5, 5), QColor(Qt::black));
}

TEST_F(PictureTest, GrowingPolylineShowsEachNewCornerAndWholeAfterARedraw) {
    // polyline starts a curve at (0, 8) and returns the handle that extendPolyline takes.
    const std::size_t curve = picture.polyline(0, 8, colors::red);
    picture.extendPolyline(curve, 5, 8);
    // The curve so far runs from x = 0 to x = 5, so 2.5 is on it and 7.5 is not.
    EXPECT_EQ(colourAt(2.5, 8), QColor(Qt::red));
    EXPECT_EQ(colourAt(7.5, 8), QColor(Qt::white));

    // Still one operation: only its corners grew.
    picture.extendPolyline(curve, 10, 8);
    EXPECT_EQ(colourAt(7.5, 8), QColor(Qt::red));

    // Widening the rect gives the widget a new size on the next sync.
    plot.rect.width += 600;  // a new size paints the canvas afresh
    EXPECT_EQ(colourAt(2.5, 8), QColor(Qt::red));
    // After the repaint, both segments of the one curve show.
    EXPECT_EQ(colourAt(7.5, 8), QColor(Qt::red));
}

TEST_F(PictureTest, LongPolylineKeepsASpikeAmongCornersThatShareAPixel) {
    const std::size_t curve = picture.polyline(0, 2, colors::red);
    const int corners = 20000;           // about a hundred to each pixel column
    const int spike = corners / 2 + 37;  // inside a column, neither its first corner nor its last
    // Corner i sits at x = 10*i/20000; only i = 10037 rises to y = 8, and every other corner stays
    // at y = 2.
    for (int i = 1; i <= corners; ++i) picture.extendPolyline(curve, 10.0 * i / corners, i == spike ? 8 : 2);
    renderer.sync();
    const QRect area = shown->contentsRect();
    const QImage image = shown->grab().toImage();
    // With an area 192 pixels wide, 192*10037/20000 is 96.35, so the spike should be near column
    // 96.
    const int spikeColumn = area.left() + int(area.width() * double(spike) / corners);
    const int nearTop = area.top() + int(area.height() * 0.25);  // y = 7.5, below the spike's tip
    bool red = false;
    // Two columns either side absorb the rounding in mapping x to a pixel.
    for (int x = spikeColumn - 2; x <= spikeColumn + 2; ++x)
        red = red || image.pixelColor(x, nearTop) == QColor(Qt::red);
    EXPECT_TRUE(red) << "the one corner at y = 8 must still be drawn";
}

TEST_F(RendererTest, ProgramChangesShowAfterSync) {
    Form& form = load("dlg");
    Control& label = form.add(ControlKind::Label, "lbl", "before", {0, 0, 1440, 300});
    Control& box = form.add(ControlKind::TextBox, "txt", "", {0, 400, 1440, 300});
    Control& button = form.add(ControlKind::Button, "btn", "Start", {0, 800, 1440, 300});
    Control& check = form.add(ControlKind::CheckBox, "chk", "Seals", {0, 1200, 1440, 300});
    Control& list = form.add(ControlKind::ListBox, "lst", "", {0, 1600, 1440, 900});
    Control& combo = form.add(ControlKind::ComboBox, "cmb", "", {0, 2600, 1440, 300});
    renderer.sync();
    auto* window = renderer.widgetFor(form);
    // The first sync has built and shown the window.
    ASSERT_TRUE(window->isVisible());

    form.caption = "Graph Set-up";
    form.hourglass = true;
    // The "\r\n" line break reaches the QLabel as "\n".
    label.caption = "line one\r\nline two";
    box.text = "steel";
    // From index 1, three characters of "steel" are selected: "tee".
    box.selStart = 1;
    box.selLength = 3;
    button.enabled = false;
    label.visible = false;
    check.checked = true;
    list.items = {"a", "b", "c"};
    // listIndex counts from zero, so 2 is the third item, "c", and matches currentRow.
    list.listIndex = 2;
    combo.addItem("test1");
    combo.addItem("test2");
    // The combo's text is set apart from its items: it shows "typed" while still holding two
    // items.
    combo.text = "typed";
    form.setFocus(box);
    renderer.sync();

    EXPECT_EQ(window->windowTitle(), "Graph Set-up");
    // hourglass shows as Qt's wait cursor on the window.
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(widget<QLabel>(form, "lbl")->text(), "line one\nline two");
    EXPECT_TRUE(widget<QLabel>(form, "lbl")->isHidden());
    EXPECT_EQ(widget<QLineEdit>(form, "txt")->text(), "steel");
    EXPECT_EQ(widget<QLineEdit>(form, "txt")->selectedText(), "tee");
    EXPECT_FALSE(widget<QPushButton>(form, "btn")->isEnabled());
    EXPECT_TRUE(widget<QCheckBox>(form, "chk")->isChecked());
    EXPECT_EQ(widget<QListWidget>(form, "lst")->count(), 3);
    EXPECT_EQ(widget<QListWidget>(form, "lst")->currentRow(), 2);
    EXPECT_EQ(widget<QComboBox>(form, "cmb")->count(), 2);
    EXPECT_EQ(widget<QComboBox>(form, "cmb")->currentText(), "typed");
    EXPECT_EQ(window->focusWidget(), widget<QWidget>(form, "txt"));

    form.visible = false;
    renderer.sync();
    EXPECT_FALSE(window->isVisible());
    // The window is made maximised while hidden, and is maximised when shown again.
    form.maximized = true;
    form.visible = true;
    renderer.sync();
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(RendererTest, WindowWithoutControlBoxCannotBeClosed) {
    Form& main = load("mainmnu");
    // Without a control box the window gets no close button and refuses to close.
    main.controlBox = false;
    Form& graph = load("gg");
    renderer.sync();
    QWidget* mainWindow = renderer.widgetFor(main);
    EXPECT_FALSE(mainWindow->windowFlags() & Qt::WindowCloseButtonHint);

    // close returns false because the close was refused.
    EXPECT_FALSE(mainWindow->close());
    renderer.widgetFor(graph)->close();
    // settle lets the close of the graph window be handled before the registry is checked.
    settle();
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_EQ(windows.find("mainmnu"), &main);
    EXPECT_EQ(windows.find("gg"), nullptr) << "a window with a control box closes as an unload";
}

TEST_F(RendererTest, WidgetsOfAnUnloadedWindowGo) {
    load("mainmnu");
    Form& dialog = load("dflt");
    dialog.add(ControlKind::Button, "okay", "Ok", {0, 0, 900, 300});
    renderer.sync();
    // A QPointer becomes null once its widget is deleted, so it can watch the window without
    // keeping it alive.
    QPointer<QWidget> window = renderer.widgetFor(dialog);

    windows.unload("dflt");
    windows.collectUnloaded();
    renderer.sync();
    // Deletions queued with deleteLater happen only when DeferredDelete events are delivered; with
    // no event loop running, this delivers them before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    // A window loaded again under the same name gets widgets of its own.
    Form& again = load("dflt");
    // A new form under the old name must get fresh widgets and not be matched to the deleted ones.
    again.add(ControlKind::Label, "msg", "again", {0, 0, 900, 300});
    renderer.sync();
    EXPECT_NE(widget<QLabel>(again, "msg"), nullptr);
}

}  // namespace
}  // namespace gt::testing
