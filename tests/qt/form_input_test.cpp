/*
 * Drives rendered forms with synthetic Qt key and mouse events, and checks that the operator's
 * actions reach the handlers of Control and Form. It also checks that the widgets then show the
 * state those handlers leave. Handlers run from the event loop, not inside the widget's signal, so
 * each test calls settle() or host.processEvents() before it checks. The helpers type, pressEnter
 * and click hand events straight to one widget with QApplication::sendEvent, which bypasses the
 * window system's focus and hit testing. The last test unloads a window inside its own button
 * handler while that handler keeps pumping events.
 */
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "qt/picture_widget.h"
#include "renderer_fixture.h"

namespace gt::testing {
namespace {

// Each character goes as one KeyPress carrying its text; no KeyRelease follows.
void type(QWidget& widget, const QString& text) {
    for (QChar c : text) {
        // Qt's key codes of Latin-1 characters are their upper-case codes.
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
    }
}

void pressEnter(QWidget& widget) {
    // Return carries the text "\r", which reaches onKeyPress as 13.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&widget, &press);
}

// A press and then a release at the same local point, with the global point derived by
// mapToGlobal. The release reports no buttons still held.
void click(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF global = widget.mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

TEST_F(RendererTest, ButtonClickRunsItsHandlerOnce) {
    Form& form = load("dlg");
    int clicks = 0;
    form.add(ControlKind::Button, "btn", "Start", {0, 0, 1000, 300}).onClick = [&] { ++clicks; };
    // QPushButton::click emits at once, but the program's handler is queued until the loop runs.
    widget<QPushButton>(form, "btn")->click();
    EXPECT_EQ(clicks, 0) << "operator events wait for the event loop";
    settle();
    EXPECT_EQ(clicks, 1);
}

TEST_F(RendererTest, TypingFillsTheBoxAndEnterPressesTheDefaultButton) {
    Form& form = load("question");
    Control& answer = form.add(ControlKind::TextBox, "answer", "", {0, 0, 2000, 300});
    std::vector<int> keys;
    // The handler records each key: typed letters arrive as their lower-case character codes, and
    // Enter arrives as 13.
    answer.onKeyPress = [&](int& key) { keys.push_back(key); };
    Control& okay = form.add(ControlKind::Button, "okay", "Ok", {0, 400, 900, 300});
    okay.isDefault = true;
    int okays = 0;
    okay.onClick = [&] { ++okays; };
    form.setFocus(answer);
    auto* box = widget<QLineEdit>(form, "answer");
    // The Control's isDefault carries over to QPushButton::isDefault, which is what lets Enter in
    // the line edit press okay.
    EXPECT_TRUE(widget<QPushButton>(form, "okay")->isDefault());

    type(*box, "ab");
    pressEnter(*box);
    settle();
    EXPECT_EQ(answer.text, "ab");
    EXPECT_EQ(box->text(), "ab");
    EXPECT_EQ(keys, (std::vector<int>{'a', 'b', 13}));
    EXPECT_EQ(okays, 1);
}

TEST_F(RendererTest, MenuEntryClickReachesItsHandler) {
    Form& form = load("mainmnu");
    int defaults = 0, opened = 0;
    form.addMenu("mnuc", "&Calibrate").onClick = [&] { ++opened; };
    form.addMenu("mnud", "&Defaults", "mnuc").onClick = [&] { ++defaults; };
    form.addMenu("mnust", "&Show Temperature", "mnuc").enabled = false;
    renderer.sync();

    // mnust is disabled, so triggering it must leave every count as it was.
    renderer.actionFor(form, form("mnud"))->trigger();
    renderer.actionFor(form, form("mnust"))->trigger();
    settle();
    EXPECT_EQ(defaults, 1);
    // Opening a menu stands for clicking it, so aboutToShow is emitted by hand to imitate the
    // opening.
    emit renderer.actionFor(form, form("mnuc"))->menu()->aboutToShow();
    settle();
    EXPECT_EQ(opened, 1) << "a menu is clicked when it opens";
}

TEST_F(RendererTest, OptionsOfAFrameExcludeEachOtherAndWidgetsShowWhatTheProgramKept) {
    Form& form = load("dflt");
    form.add(ControlKind::Frame, "units", "Units", {0, 0, 3000, 1500});
    Control& english = form.add(ControlKind::OptionButton, "eng", "English", {100, 300, 1500, 300});
    Control& metric = form.add(ControlKind::OptionButton, "si", "SI", {100, 700, 1500, 300});
    Control& outside = form.add(ControlKind::OptionButton, "other", "Other", {0, 1600, 1500, 300});
    // Only eng and si sit in the frame. other stays checked because it is outside the group that
    // si excludes.
    english.parent = metric.parent = "units";
    english.checked = outside.checked = true;
    // The program refuses what the operator does to these two: its handlers undo it.
    Control& locked = form.add(ControlKind::CheckBox, "chk", "Locked", {0, 2000, 1500, 300});
    // The click is undone in the Control, and after settle the widget must show it unchecked too.
    locked.onClick = [&] { locked.checked = false; };
    Control& fixed = form.add(ControlKind::TextBox, "fixed", "", {0, 2400, 1500, 300});
    // Typing fires onChange, which clears the text; the widget must then show the cleared value.
    fixed.onChange = [&] { fixed.text.clear(); };
    renderer.sync();

    widget<QRadioButton>(form, "si")->click();
    widget<QCheckBox>(form, "chk")->click();
    type(*widget<QLineEdit>(form, "fixed"), "7");
    settle();
    EXPECT_TRUE(metric.checked);
    EXPECT_FALSE(english.checked);
    EXPECT_TRUE(outside.checked);
    EXPECT_TRUE(widget<QRadioButton>(form, "si")->isChecked());
    EXPECT_FALSE(widget<QRadioButton>(form, "eng")->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(form, "other")->isChecked());
    EXPECT_FALSE(locked.checked);
    EXPECT_FALSE(widget<QCheckBox>(form, "chk")->isChecked());
    EXPECT_EQ(widget<QLineEdit>(form, "fixed")->text(), "");
}

TEST_F(RendererTest, ComboChoiceAndTypingReachTheControl) {
    Form& form = load("swf");
    Control& ws = form.add(ControlKind::ComboBox, "ws", "", {0, 0, 2000, 300});
    // Sorting puts gear1 before gear2, so index 1 is "gear2".
    ws.sorted = true;
    ws.addItem("gear2");
    ws.addItem("gear1");
    int changes = 0;
    ws.onChange = [&] { ++changes; };
    auto* combo = widget<QComboBox>(form, "ws");

    // activated is emitted directly, as if the entry were chosen from the list.
    emit combo->activated(1);
    settle();
    EXPECT_EQ(ws.listIndex, 1);
    EXPECT_EQ(ws.text, "gear2");
    combo->setFocus();
    // Typed text is added to the edit text. changes counts both the choice and the keystroke,
    // which makes 2.
    type(*combo, "x");
    settle();
    EXPECT_EQ(ws.text, "gear2x");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(combo->count(), 2) << "typing adds no entries";
}

TEST_F(RendererTest, FocusMovedByTheOperatorReachesTheForm) {
    Form& form = load("inpum5");
    Control& first = form.add(ControlKind::TextBox, "fn", "", {0, 0, 2000, 300});
    Control& second = form.add(ControlKind::TextBox, "tdmc", "", {0, 400, 2000, 300});
    form.setFocus(first);
    std::vector<std::string> events;
    first.onLostFocus = [&] { events.push_back("fn lost"); };
    second.onGotFocus = [&] { events.push_back("tdmc got"); };
    // Focus events from showing and activating the window are flushed before any are recorded.
    settle();  // the window is shown and active, as it is by the time the operator clicks
    ASSERT_EQ(events, std::vector<std::string>{}) << "showing the window moves no focus";

    // MouseFocusReason imitates the operator clicking into the second box.
    widget<QLineEdit>(form, "tdmc")->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(form.focused(), &second);
    EXPECT_EQ(events, (std::vector<std::string>{"fn lost", "tdmc got"}));
}

TEST_F(RendererTest, ClicksOnBackgroundLabelAndPictureGoToTheirOwners) {
    Form& form = load("mainmnu", {0, 0, 6000, 4000});
    int windowClicks = 0, labelClicks = 0;
    form.onClick = [&] { ++windowClicks; };
    form.add(ControlKind::Label, "lbl", "Wear", {0, 0, 1440, 300}).onClick = [&] { ++labelClicks; };
    Control& picture = form.add(ControlKind::PictureBox, "pic2", "", {0, 1440, 2880, 1440});
    // This scale runs x from 0 to 100 across and y upwards, so a click a quarter across and
    // halfway down maps to about (25, 50).
    picture.picture.scale(0, 100, 100, 0);
    std::vector<double> down;
    picture.onMouseDown = [&](int button, double x, double y) { down = {double(button), x, y}; };
    renderer.sync();

    click(*widget<QLabel>(form, "lbl"), {5, 5});
    // The form's background widget "client" is clicked at a point away from the label, which
    // counts as a click on the window.
    click(*renderer.widgetFor(form)->findChild<QWidget*>("client"), {300, 5});
    auto* plot = widget<PictureWidget>(form, "pic2");
    const QRect area = plot->contentsRect();
    click(*plot, area.topLeft() + QPoint(area.width() / 4, area.height() / 2), Qt::RightButton);
    settle();

    EXPECT_EQ(labelClicks, 1);
    EXPECT_EQ(windowClicks, 1);
    ASSERT_EQ(down.size(), 3u);
    // The right button is reported as 2.
    EXPECT_EQ(down[0], 2);
    EXPECT_NEAR(down[1], 25, 2);
    EXPECT_NEAR(down[2], 50, 2) << "y grows upwards in this scale";
}

TEST_F(RendererTest, WindowUnloadedInItsOwnButtonHandlerWhileItWaits) {
    Form& main = load("mainmnu");
    bool aborted = false;
    main.add(ControlKind::Button, "Abort", "Abort", {0, 0, 900, 300}).onClick = [&] { aborted = true; };
    Form& dialog = load("dflt");
    bool finished = false;
    dialog.add(ControlKind::Button, "Done", "Done", {0, 0, 900, 300}).onClick = [&] {
        // The window is unloaded while its own handler is still on the stack.
        windows.unload("dflt");
        // The handler goes on waiting, as the program's modal loops do, while the window's
        // widgets are dropped, another window's button is clicked, and a new window of the
        // same name comes.
        widget<QPushButton>(main, "Abort")->click();
        // The passes are bounded, so a click that never runs fails the check instead of looping
        // forever.
        for (int pass = 0; pass < 20 && !aborted; ++pass) host.processEvents();
        EXPECT_TRUE(aborted) << "a click runs inside a waiting handler";
        // A new window of the same name is loaded while the old window's handler still runs.
        load("dflt").add(ControlKind::Label, "msg", "next", {0, 0, 900, 300});
        for (int pass = 0; pass < 20; ++pass) host.processEvents();
        finished = true;
    };
    // A QPointer turns null if the old widget is deleted, so the visibility check below holds
    // either way.
    QPointer<QWidget> old = renderer.widgetFor(dialog);
    widget<QPushButton>(dialog, "Done")->click();
    settle();
    windows.collectUnloaded();
    settle();
    // Pending deferred deletions are run here, so the old widgets may now be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(finished);
    EXPECT_TRUE(old.isNull() || !old->isVisible());
    // The name now refers to the new form, whose label must exist and be shown.
    Form& next = windows["dflt"];
    ASSERT_NE(widget<QLabel>(next, "msg"), nullptr);
    EXPECT_TRUE(renderer.widgetFor(next)->isVisible());
}

}  // namespace
}  // namespace gt::testing
