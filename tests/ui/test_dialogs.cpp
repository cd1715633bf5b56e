/*
 * Drives the message, question and saved-test windows through scripted operator actions and checks
 * what showMessage, askText and chooseSavedTest return. Each test registers a handler with
 * whenShown that inspects the shown form and then clicks, types or presses a key, and the call
 * under test waits until that answer arrives. showMessage takes its style code by reference and
 * overwrites it with the answer code. askText and chooseSavedTest write the edited text back into
 * their string and set flags in state.dialog.
 */
#include <gtest/gtest.h>

#include "core/form_events.h"
#include "support/tester_fixture.h"
#include "ui/dialogs.h"

namespace gt {
namespace {

using testing::TesterFixture;

// Expected layout for one style: the visible buttons in left-to-right order with their left
// positions, the focused button, the alignment of the ask label, the button to click and the code
// the style variable must then hold.
struct StyleCase {
    int style;
    std::vector<std::pair<std::string, int>> buttons;  // visible buttons and their left positions
    std::string focus;
    Alignment alignment;
    std::string clicked;
    int answer;
};

class MessageStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(MessageStyles, ShowTheirButtonsAndAnswerWithTheClickedOne) {
    TesterFixture fx;
    const auto& c = GetParam();
    fx.whenShown("message", [&](Form& form) {
        std::vector<std::pair<std::string, int>> shown;
        for (const char* name : {"yes", "no", "okay", "cancel", "retry"})
            if (form(name).visible) shown.emplace_back(name, form(name).rect.left);
        std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.second < b.second; });
        EXPECT_EQ(shown, c.buttons);
        ASSERT_NE(form.focused(), nullptr);
        EXPECT_EQ(form.focused()->name, c.focus);
        EXPECT_EQ(form("ask").alignment, c.alignment);
        EXPECT_EQ(form.caption, "NOTICE");
        clickControl(fx.host, form, form(c.clicked));
    });
    int style = c.style;
    showMessage(fx.tester, "Test stopped.", "NOTICE", style);
    EXPECT_EQ(style, c.answer);
    EXPECT_FALSE(fx.windows["message"].visible);
}

// From the table: okay answers 0, cancel 2, retry 4, yes 6 and no 7. Styles 258 and 259 show three
// buttons. Focus lies on cancel for 258 and on no for 259 and 260, and only styles 0 and 4 centre
// the text.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, MessageStyles,
    ::testing::Values(
        StyleCase{0, {{"okay", 1635}}, "okay", Alignment::Center, "okay", 0},
        StyleCase{1, {{"okay", 1105}, {"cancel", 2460}}, "okay", Alignment::Left, "okay", 0},
        StyleCase{1, {{"okay", 1105}, {"cancel", 2460}}, "okay", Alignment::Left, "cancel", 2},
        StyleCase{4, {{"yes", 1105}, {"no", 2520}}, "yes", Alignment::Center, "yes", 6},
        StyleCase{5, {{"retry", 1105}, {"cancel", 2460}}, "retry", Alignment::Left, "retry", 4},
        StyleCase{258, {{"yes", 750}, {"no", 1810}, {"cancel", 2810}}, "cancel", Alignment::Left, "no", 7},
        StyleCase{259, {{"yes", 750}, {"no", 1810}, {"cancel", 2810}}, "no", Alignment::Left, "cancel", 2},
        StyleCase{260, {{"yes", 1105}, {"no", 2520}}, "no", Alignment::Left, "yes", 6}));

// Key 13 is Enter; with no click it gives 7, the answer of No, the button the table gives focus in
// style 260.
TEST(Dialogs, EnterInStyle260AnswersNo) {
    TesterFixture fx;
    fx.whenShown("message", [&](Form& form) { pressKey(fx.host, form, 13); });
    int style = 260;
    showMessage(fx.tester, "Overwrite?", "WARNING!", style);
    EXPECT_EQ(style, 7);
}

// An error text may carry what a damaged file held: its control characters are not shown.
TEST(Dialogs, MessagesShowNoControlCharacters) {
    TesterFixture fx;
    std::string shown, title;
    fx.whenShown("message", [&](Form& form) {
        shown = form("ask").caption;
        title = form.caption;
        clickControl(fx.host, form, form("okay"));
    });
    int style = 0;
    using namespace std::string_literals;
    // The s suffix keeps the embedded \0 inside the string, and the separate "1" literal ends the
    // hex escape before it. In the expected text each control character becomes ?, while the
    // carriage return is kept.
    showMessage(fx.tester,
                "Address \x1b[2J10.0.0.\0\x7f"
                "1\runreachable"s,
                "ERROR\x07", style);
    EXPECT_EQ(shown, "Address ?[2J10.0.0.??1\runreachable");
    EXPECT_EQ(title, "ERROR?");
}

// The relabelling lasts only for the style 258 message: the following 259 message must show the
// usual captions, and cancel still answers 2 under its Redraw label.
TEST(Dialogs, Style258RelabelsItsButtonsAndTheNextMessageRestoresThem) {
    TesterFixture fx;
    fx.whenShown("message", [&](Form& form) {
        EXPECT_EQ(form("yes").caption, "Print");
        EXPECT_EQ(form("no").caption, "Save");
        EXPECT_EQ(form("cancel").caption, "Redraw");
        clickControl(fx.host, form, form("cancel"));
    });
    int style = 258;
    showMessage(fx.tester, "Graph", "", style);
    EXPECT_EQ(style, 2);

    fx.whenShown("message", [&](Form& form) {
        EXPECT_EQ(form("yes").caption, "Yes");
        EXPECT_EQ(form("no").caption, "No");
        EXPECT_EQ(form("cancel").caption, "Cancel");
        clickControl(fx.host, form, form("yes"));
    });
    style = 259;
    showMessage(fx.tester, "Again", "", style);
    EXPECT_EQ(style, 6);
}

TEST(Dialogs, UnknownStyleShowsNoButton) {
    TesterFixture fx;
    fx.whenShown("message", [&](Form& form) {
        for (const char* name : {"yes", "no", "okay", "cancel", "retry"}) EXPECT_FALSE(form(name).visible) << name;
        fx.tester.state.dialog.messageAnswer = 7;  // nothing to click: the wait ends only by the flag
    });
    int style = 3;
    showMessage(fx.tester, "x", "", style);
    EXPECT_EQ(style, 7);
}

// The reading timer fires every 5 s and the operator clicks at 22 s, so ticks at 5, 10, 15 and 20
// s give 4: the message's wait lets the host's timers run.
TEST(Dialogs, TimersKeepRunningWhileAMessageWaits) {
    TesterFixture fx;
    int ticks = 0;
    Timer reading(
        fx.host, [&] { ++ticks; }, 5000);
    reading.setEnabled(true);
    // The operator answers only after 22 s of program time.
    Timer operatorAnswers(
        fx.host,
        [&] {
            if (auto* form = fx.windows.find("message")) clickControl(fx.host, *form, (*form)("okay"));
        },
        22000);
    operatorAnswers.setEnabled(true);
    int style = 0;
    showMessage(fx.tester, "wait", "", style);
    EXPECT_EQ(ticks, 4);
}

TEST(Dialogs, AskTextReturnsTheEditedAnswerAndTheButton) {
    TesterFixture fx;
    fx.whenShown("question", [&](Form& form) {
        EXPECT_EQ(form("answer").text, "T17");
        // The default arrives wholly selected: 3 is the length of T17.
        EXPECT_EQ(form("answer").selLength, 3);
        EXPECT_EQ(form.focused(), &form("answer"));
        changeText(fx.host, form, form("answer"), "T18");
        pressKey(fx.host, form, 13);
    });
    std::string answer = "T17";
    askText(fx.tester, "Test name?", "Set-Up", answer);
    EXPECT_EQ(answer, "T18");
    EXPECT_TRUE(fx.tester.state.dialog.answerOk);
    EXPECT_FALSE(fx.tester.state.dialog.answerCancel);
}

TEST(Dialogs, AskTextUsesTheMultiLineBoxEmptiedEachTime) {
    TesterFixture fx;
    std::string first = "default";
    fx.whenShown("question", [&](Form& form) {
        changeText(fx.host, form, form("answer"), "unused");
        clickControl(fx.host, form, form("Cancel"));
    });
    askText(fx.tester, "q", "t", first);  // creates the window
    auto& block = fx.windows["question"]("answer1");

    // The multi-line box is made visible and given stale text by hand; the next askText must empty
    // it, focus it, and hand back its text with the line break unchanged.
    block.visible = true;
    block.text = "notes of the previous test";
    fx.whenShown("question", [&](Form& form) {
        EXPECT_EQ(form("answer1").text, "");
        EXPECT_EQ(form.focused(), &form("answer1"));
        changeText(fx.host, form, form("answer1"), "pitting on tooth 3\r\nrun ended early");
        clickControl(fx.host, form, form("okay"));
    });
    std::string comments;
    askText(fx.tester, "Comments?", "Test Stop", comments);
    EXPECT_EQ(comments, "pitting on tooth 3\r\nrun ended early");
}

// chooseSavedTest shows the swf window with the given caption and name, returns the edited name,
// sets answerOk and leaves no swf window behind.
TEST(Dialogs, ChooseSavedTestReturnsTheTypedNameAndUnloadsTheChooser) {
    TesterFixture fx;
    fx.whenShown("swf", [&](Form& form) {
        EXPECT_EQ(form.caption, "Wear");
        EXPECT_EQ(form("ws").text, "T1");
        changeText(fx.host, form, form("ws"), "T17");
        clickControl(fx.host, form, form("okay"));
    });
    std::string name = "T1";
    chooseSavedTest(fx.tester, "Wear", name);
    EXPECT_EQ(name, "T17");
    EXPECT_TRUE(fx.tester.state.dialog.answerOk);
    EXPECT_EQ(fx.windows.find("swf"), nullptr);
}

}  // namespace
}  // namespace gt
