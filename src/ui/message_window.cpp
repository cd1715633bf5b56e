/*
 * Builds the message window once and uses it as a prompt that polls instead of blocking.
 * showMessage fills in the text and title, lays out the button set of the requested style, then
 * loops on pauseBriefly until a click sets a flag in tester.state.dialog. The answer code goes
 * back through the style argument. The message is always reported as an event, and the caption of
 * the chosen button is reported only when there was a choice.
 */
#include <vector>

#include "core/event_report.h"
#include "core/waits.h"
#include "ui/dialogs.h"
#include "ui/printable_text.h"

namespace gt {

namespace {

constexpr int buttonRow = 1560;
constexpr int buttonHeight = 375;

std::unique_ptr<Form> buildMessageWindow(Tester& tester) {
    auto form = std::make_unique<Form>("message", "", Rect{2805, 2790, 4125, 2145});
    form->controlBox = false;
    form->backColor = colors::buttonShadow;
    form->font.bold = true;
    form->add(ControlKind::Label, "ask", "", {180, 120, 3795, 1215});
    auto& flags = tester.state.dialog;
    struct ButtonDesign {
        const char* name;
        const char* caption;
        int width;
        int answerCode;
    };
    // All buttons share one row and start at left 0; showMessage places the visible ones for each
    // style. On a fresh window only Ok is visible.
    for (auto [name, caption, width, code] : std::vector<ButtonDesign>{{"yes", "Yes", 615, answer::yes},
                                                                       {"no", "No", 615, answer::no},
                                                                       {"okay", "Ok", 975, answer::ok},
                                                                       {"cancel", "Cancel", 855, answer::cancel},
                                                                       {"retry", "Retry", 615, answer::retry}}) {
        auto& button = form->add(ControlKind::Button, name, caption, {0, buttonRow, width, buttonHeight});
        button.visible = button.name == "okay";
        // Ok sets its own flag rather than an answer code, because answer::ok is 0 and the wait
        // loop treats an answer of 0 or less as no answer yet.
        if (code == answer::ok)
            button.onClick = [&flags] { flags.messageOk = true; };
        else
            button.onClick = [&flags, code = code] { flags.messageAnswer = code; };
    }
    return form;
}

struct Placement {
    const char* button;
    int left;
};

struct StyleLayout {
    std::vector<Placement> buttons;
    const char* focus;
    bool centred;
};

// Button positions, the focused button and text centring for each style. printSaveRedraw and
// yesNoCancel share one layout and differ only in focus, Redraw versus No.
const StyleLayout* layoutOf(int style) {
    static const StyleLayout ok{{{"okay", 1635}}, "okay", true};
    static const StyleLayout okCancel{{{"okay", 1105}, {"cancel", 2460}}, "okay", false};
    static const StyleLayout yesNo{{{"yes", 1105}, {"no", 2520}}, "yes", true};
    static const StyleLayout retryCancel{{{"retry", 1105}, {"cancel", 2460}}, "retry", false};
    static const StyleLayout printSaveRedraw{{{"yes", 750}, {"no", 1810}, {"cancel", 2810}}, "cancel", false};
    static const StyleLayout yesNoCancel{{{"yes", 750}, {"no", 1810}, {"cancel", 2810}}, "no", false};
    static const StyleLayout yesNoDefaultNo{{{"yes", 1105}, {"no", 2520}}, "no", false};
    switch (style) {
        case style::ok: return &ok;
        case style::okCancel: return &okCancel;
        case style::yesNo: return &yesNo;
        case style::retryCancel: return &retryCancel;
        case style::printSaveRedraw: return &printSaveRedraw;
        case style::yesNoCancel: return &yesNoCancel;
        case style::yesNoDefaultNo: return &yesNoDefaultNo;
        default: return nullptr;
    }
}

// The caption of the button that gave `answerCode`, as the operator saw it.
std::string answerCaption(const Form& form, int answerCode) {
    switch (answerCode) {
        case answer::yes: return form("yes").caption;
        case answer::no: return form("no").caption;
        case answer::cancel: return form("cancel").caption;
        case answer::retry: return form("retry").caption;
        // Ok, and any code not listed, map to the Ok caption.
        default: return form("okay").caption;
    }
}

}  // namespace

void showMessage(Tester& tester, const std::string& text, const std::string& title, int& style) {
    // The window is made on first use and only hidden afterwards; every call resets what it shows.
    Form* window = tester.windows.find("message");
    if (!window) window = &tester.windows.load(buildMessageWindow(tester));
    auto& form = *window;
    auto& flags = tester.state.dialog;

    form("ask").caption = printableText(text);
    form.caption = printableText(title);
    // Every call hides all buttons and restores the three captions that printSaveRedraw renames,
    // so Print, Save and Redraw never carry over to the next message.
    for (const char* name : {"yes", "no", "retry", "cancel", "okay"}) form(name).visible = false;
    form("no").caption = "No";
    form("cancel").caption = "Cancel";
    form("yes").caption = "Yes";
    form("ask").alignment = Alignment::Left;

    form.visible = true;
    // A leftover answer from the previous message is cleared before anything can end the wait;
    // messageOk is cleared just before the loop.
    flags.messageAnswer = 0;
    reportEvent(tester, "message", title + ": " + text);

    if (const StyleLayout* layout = layoutOf(style)) {
        for (auto [name, left] : layout->buttons) {
            form(name).visible = true;
            form(name).rect.left = left;
        }
        form.setFocus(form(layout->focus));
        if (layout->centred) form("ask").alignment = Alignment::Center;
        if (style == style::printSaveRedraw) {
            form("yes").caption = "Print";
            form("no").caption = "Save";
            form("cancel").caption = "Redraw";
        }
    }

    flags.messageOk = false;
    do {
        // Each pass lets the host run briefly so window events, including the button clicks, are
        // handled. The loop ends once a button other than Ok has stored a positive code or Ok has
        // set messageOk.
        pauseBriefly(tester.host);
    } while (flags.messageAnswer <= 0 && !flags.messageOk);

    form.visible = false;
    // An answer is the operator's decision only where there was a choice.
    if (style != style::ok) reportEvent(tester, "answer", answerCaption(form, flags.messageAnswer));
    pauseBriefly(tester.host);
    // After Ok, messageAnswer is still 0, which equals answer::ok. With printSaveRedraw, Print
    // returns 6, Save 7 and Redraw 2.
    style = flags.messageAnswer;
}

}  // namespace gt
