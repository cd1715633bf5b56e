/*
 * Asks the operator for one line of text in a "question" window that is built once and reused. The
 * Ok and Cancel buttons only set flags in the tester's dialog state. askText clears those flags,
 * shows the window, and polls with pauseBriefly until either flag is set. It then copies the typed
 * text back into the caller's string.
 */
#include "core/waits.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

std::unique_ptr<Form> buildQuestionWindow(Tester& tester) {
    auto form = std::make_unique<Form>("question", "", Rect{2700, 1650, 4125, 2100});
    form->controlBox = false;
    form->backColor = colors::white;
    form->font.bold = true;
    form->add(ControlKind::Label, "ask", "", {180, 120, 3675, 795});
    form->add(ControlKind::TextBox, "answer", "", {180, 1020, 3675, 285});
    // A hidden multi-line box over the one-line box. When it is visible, askText starts it empty,
    // focuses it and reads the answer from it.
    auto& block = form->add(ControlKind::TextBox, "answer1", "", {180, 1020, 3675, 1515});
    block.multiLine = true;
    block.visible = false;
    auto& flags = tester.state.dialog;
    auto& okay = form->add(ControlKind::Button, "okay", "Ok", {480, 1620, 975, 315});
    okay.isDefault = true;
    // The handlers hold a reference into tester.state, so the Tester must outlive the form.
    okay.onClick = [&flags] { flags.answerOk = true; };
    auto& cancel = form->add(ControlKind::Button, "Cancel", "Cancel", {2580, 1620, 975, 315});
    cancel.onClick = [&flags] { flags.answerCancel = true; };
    return form;
}

}  // namespace

Form& questionWindow(Tester& tester) {
    Form* window = tester.windows.find("question");
    // Reused once loaded, so its controls keep any changes between questions.
    return window ? *window : tester.windows.load(buildQuestionWindow(tester));
}

void askText(Tester& tester, const std::string& prompt, const std::string& title, std::string& answer) {
    auto& form = questionWindow(tester);
    auto& flags = tester.state.dialog;

    form.caption = title;
    form("ask").caption = prompt;
    form("answer").text = answer;

    // The flags must be cleared before showing the window, or a press left over from an earlier
    // dialog would end the wait at once.
    flags.answerOk = false;
    flags.answerCancel = false;
    form.visible = true;
    form("answer").selectAllText();

    auto& block = form("answer1");
    if (block.visible) {
        form.setFocus(block);
        block.text.clear();
    } else {
        form.setFocus(form("answer"));
    }

    pauseBriefly(tester.host);
    while (!flags.answerOk && !flags.answerCancel) pauseBriefly(tester.host);

    // The answer is written back whichever button ended the wait; flags.answerCancel tells which
    // one.
    answer = block.visible ? block.text : form("answer").text;
    form.visible = false;
    pauseBriefly(tester.host);
}

}  // namespace gt
