#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// Answer codes of the message window.
namespace answer {
constexpr int ok = 0;
constexpr int cancel = 2;
constexpr int retry = 4;
constexpr int yes = 6;
constexpr int no = 7;
}  // namespace answer

// Button sets of the message window.
namespace style {
constexpr int ok = 0;
constexpr int okCancel = 1;
constexpr int yesNo = 4;
constexpr int retryCancel = 5;
constexpr int printSaveRedraw = 258;  // Yes, No, Cancel relabelled: Print 6, Save 7, Redraw 2
constexpr int yesNoCancel = 259;
constexpr int yesNoDefaultNo = 260;
}  // namespace style

// Shows `text` in the message window titled `title` with the buttons of `style`, waits without
// blocking window events, and leaves the answer code in `style`.
void showMessage(Tester& tester, const std::string& text, const std::string& title, int& style);

// Asks for a line of text (or a block, when the caller has made the multi-line box of the
// question window visible). `answer` holds the default in and the edited text out; which button
// ended the dialog is in `answerOk` / `answerCancel`.
void askText(Tester& tester, const std::string& prompt, const std::string& title, std::string& answer);

// The question window, loaded on first use and only hidden afterwards, for a caller that
// switches it to its multi-line box before asking.
Form& questionWindow(Tester& tester);

// Offers the stored tests in the chooser; `name` is the proposal in and the choice out; which
// button ended the dialog is in `answerOk` / `answerCancel`.
void chooseSavedTest(Tester& tester, const std::string& caption, std::string& name);

// The plain system message box with one Ok button; waits for it.
void showSystemMessage(Tester& tester, const std::string& text, const std::string& title = "Gear Tester");

}  // namespace gt
