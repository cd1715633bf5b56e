/*
 * Defines the verbs of the operator-script language as one constant table, each entry giving its
 * word counts, whether free text follows, whether it is an operator action, an optional up-front
 * check and its run function. findScriptVerb is the only way in: the runner calls each verb's
 * check once before the script starts and then its run function on each tick, keeping the step
 * pending while run returns false, which only runWait does. Steps find windows through
 * tester.windows and controls by "window.control" paths, and act through the form-event helpers. A
 * failing step throws ScriptStop with exit code 1 and the script line, a malformed one throws
 * ScriptSyntaxError, and runWait carries its progress between ticks in the shared ScriptContext.
 */
#include "automation/script_verbs.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <utility>

#include "core/form_events.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/text_file.h"

namespace gt {

namespace {

// Limit for 'wait window', 'wait hidden' and 'wait reading' when the step gives no 'within
// SECONDS'.
constexpr double defaultWaitLimitSeconds = 60;

// A failure while the script runs: exit code 1 separates it from 'end' and from running out of
// steps, which both stop with 0.
[[noreturn]] void fail(const ScriptStep& step, const std::string& message) {
    throw ScriptStop{1, "script line " + std::to_string(step.line) + ": " + message};
}

// A failure found by a verb's check, before any step has run, so the script never starts.
[[noreturn]] void refuse(const ScriptStep& step, const std::string& why) {
    throw ScriptSyntaxError("line " + std::to_string(step.line) + ": " + why);
}

// Accepts only digits and dots, so a sign or an exponent such as "1e3" is refused by the checks.
bool isNumber(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789.") == std::string::npos;
}

// Being loaded is enough here; whether the window is shown is left to the caller.
Form& windowNamed(ScriptContext& context, const ScriptStep& step, const std::string& name) {
    Form* form = context.tester.windows.find(name);
    if (!form) fail(step, "window " + name + " is not loaded");
    return *form;
}

// "window.control" or "window"
std::pair<Form*, Control*> target(ScriptContext& context, const ScriptStep& step, const std::string& path) {
    // Splits at the first dot only: "sbkm5.nt" gives window "sbkm5" and control "nt", and any
    // further dots stay in the control's full name. With no dot, substr(0, npos) keeps the whole
    // path as the window name.
    const auto dot = path.find('.');
    Form& form = windowNamed(context, step, path.substr(0, dot));
    if (dot == std::string::npos) return {&form, nullptr};
    Control* control = form.findByFullName(path.substr(dot + 1));
    if (!control) fail(step, "window " + form.name + " has no control " + path.substr(dot + 1));
    return {&form, control};
}

// A control the operator can reach: shown in a shown window, and enabled.
std::pair<Form&, Control&> usable(ScriptContext& context, const ScriptStep& step) {
    // The checks run in this order, so the message names the first thing that stops the operator:
    // no control named, window not shown, control hidden, control disabled.
    const std::string& path = step.words[0];
    auto [form, control] = target(context, step, path);
    if (!control) fail(step, "name a control: window.control");
    if (!form->visible) fail(step, "window " + form->name + " is not shown");
    if (!control->visible) fail(step, path + " is hidden");
    if (!control->enabled) fail(step, path + " is disabled");
    return {*form, *control};
}

// Text with its line ends made visible, for a message about bytes that differ.
std::string shownBytes(const std::string& bytes) {
    // Example: "1.5\r\n" is shown as 1.5\r\n, so a CRLF and a bare LF can be told apart in the
    // message.
    std::string shown;
    for (char c : bytes) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else
            shown += c;
    }
    return shown;
}

// Checks of the steps' words.

void checkWait(const ScriptStep& step) {
    // Accepts "wait 5", "wait window NAME", "wait hidden NAME within 30", "wait reading" and "wait
    // reading within 10"; any other shape is refused.
    const auto& w = step.words;
    const bool seconds = w.size() == 1 && isNumber(w[0]);
    const bool window = (w.size() == 2 || (w.size() == 4 && w[2] == "within" && isNumber(w[3]))) &&
                        (w[0] == "window" || w[0] == "hidden");
    const bool reading = w[0] == "reading" && (w.size() == 1 || (w.size() == 3 && w[1] == "within" && isNumber(w[2])));
    if (!seconds && !window && !reading)
        refuse(step,
               "wait takes seconds, 'window NAME' / 'hidden NAME' [within SECONDS], or 'reading' [within SECONDS]");
}

void checkExpect(const ScriptStep& step) {
    // Only the first word is matched against this list; the count of words is left to the table's
    // least and most.
    static const std::array<std::string_view, 11> checks = {
        "caption", "text", "visible", "hidden", "enabled", "disabled", "file", "bytes", "nofile", "window", "commands"};
    const auto& w = step.words;
    if (std::find(checks.begin(), checks.end(), w[0]) == checks.end()) refuse(step, "unknown check '" + w[0] + "'");
    // With three words the third must be 'contains', e.g. "expect text sbkm5.nttc contains 4".
    if (w.size() == 3 && w[2] != "contains") refuse(step, "expected 'contains' after " + w[1]);
}

void checkScreenshot(const ScriptStep& step) {
    // The window is the single word, and the free text is the picture's file name, which must not
    // be empty.
    if (step.text.empty()) refuse(step, "screenshot needs a window and a file name");
}

// Words of an `expect` step: what is checked decides whether a free text follows.
int expectWords(std::string_view rest) {
    // Decides how many words come before the free text: "caption", "text" or "file" followed by a
    // target and then "contains" take three words, so in "expect text w.box contains abc" the free
    // text is "abc"; every other check takes two.
    std::istringstream in{std::string(rest)};
    std::string what, target, third;
    in >> what >> target >> third;
    if (what == "file" || what == "caption" || what == "text") return third == "contains" ? 3 : 2;
    return 2;  // bytes, visible, hidden, enabled, disabled, nofile, window, commands
}

// What the steps do.

bool runWait(ScriptContext& context, const ScriptStep& step) {
    // Program time in days times 86400 gives seconds, so limits and waits are in seconds of
    // program time.
    const double now = context.tester.host.now() * 86400.0;
    // -1 marks no wait under way: the first tick of a wait records its start here, and the reset
    // below, when the wait is over, makes the next wait start afresh.
    if (context.waitStarted < 0) context.waitStarted = now;
    const auto& w = step.words;
    bool over = false;
    if (w[0] == "reading") {
        // A reading (or a tick's capture) is under way: the next step lands inside it.
        over = context.tester.state.test.readingInProgress;
        // When a reading is under way the runner runs the following step in this same tick, so
        // that it lands inside the reading.
        context.nextStepAtOnce = over;
        const double limit = w.size() == 3 ? numericValue(w[2]) : defaultWaitLimitSeconds;
        if (!over && now - context.waitStarted > limit)
            fail(step,
                 "no reading began within " + (w.size() == 3 ? w[2] : std::to_string(static_cast<int>(limit))) + " s");
    } else if (w.size() == 1) {
        // Example: "wait 2" first run at 10 s gives remaining 2 and idleSeconds 2, so the runner's
        // next tick comes about 2000 ms later instead of after 100 ms; on that tick remaining is
        // about 0 and the step is over.
        const double remaining = numericValue(w[0]) - (now - context.waitStarted);
        over = remaining <= 0;
        context.idleSeconds = std::max(0.0, remaining);
    } else {
        // A window that is not loaded counts as not shown, so "wait hidden" for it is over at
        // once.
        Form* form = context.tester.windows.find(w[1]);
        const bool shown = form && form->visible;
        over = w[0] == "window" ? shown : !shown;
        const double limit = w.size() == 4 ? numericValue(w[3]) : defaultWaitLimitSeconds;
        if (!over && now - context.waitStarted > limit) {
            const std::string limitText = w.size() == 4 ? w[3] : std::to_string(static_cast<int>(limit));
            fail(step, "window " + w[1] + (w[0] == "window" ? " did not show" : " did not close") + " within " +
                           limitText + " s");
        }
    }
    // The wait is reset only when over; a wait past its limit throws instead.
    if (over) context.waitStarted = -1;
    return over;
}

bool runClick(ScriptContext& context, const ScriptStep& step) {
    // A window alone is clicked on its background.
    if (auto [window, none] = target(context, step, step.words[0]); !none) {
        if (!window->visible) fail(step, "window " + window->name + " is not shown");
        clickWindow(context.tester.host, *window);
        return true;
    }
    auto [form, control] = usable(context, step);
    clickControl(context.tester.host, form, control);
    return true;
}

bool runType(ScriptContext& context, const ScriptStep& step) {
    // Focus comes first, so the control's focus events run before its text changes, as when an
    // operator clicks into a box and types.
    auto [form, control] = usable(context, step);
    focusControl(context.tester.host, form, control);
    changeText(context.tester.host, form, control, step.text);
    return true;
}

// The operator reads a value off the window (a label's caption, a box's text) and types it into
// a box.
bool runCopy(ScriptContext& context, const ScriptStep& step) {
    // The source goes through target, not usable, so it may be hidden or disabled; a label gives
    // its caption, any other control its text.
    const auto [fromForm, from] = target(context, step, step.words[0]);
    if (!from) fail(step, "name a control to copy from: window.control");
    const std::string value = from->kind == ControlKind::Label ? from->caption : from->text;
    // A copy of the step with the destination as its only word lets usable check it and name it in
    // its messages.
    ScriptStep into = step;
    into.words = {step.words[1]};
    auto [form, control] = usable(context, into);
    focusControl(context.tester.host, form, control);
    changeText(context.tester.host, form, control, value);
    return true;
}

bool runEnter(ScriptContext& context, const ScriptStep& step) {
    auto [form, control] = usable(context, step);
    focusControl(context.tester.host, form, control);
    // The key is passed with the form only, after the control has been focused.
    pressKey(context.tester.host, form, 13);
    return true;
}

bool runFocus(ScriptContext& context, const ScriptStep& step) {
    auto [form, control] = usable(context, step);
    focusControl(context.tester.host, form, control);
    return true;
}

bool runChoose(ScriptContext& context, const ScriptStep& step) {
    auto [form, control] = usable(context, step);
    // The free text must match an entry exactly; with duplicate entries the first one's index is
    // chosen.
    const auto at = std::find(control.items.begin(), control.items.end(), step.text);
    if (at == control.items.end()) fail(step, step.words[0] + " has no entry '" + step.text + "'");
    chooseListItem(context.tester.host, form, control, static_cast<int>(at - control.items.begin()));
    return true;
}

void expectFile(ScriptContext& context, const ScriptStep& step) {
    const auto& w = step.words;
    // The file name is taken relative to the installation folder.
    const auto path = installPath(context.tester.state, w[1]);
    const bool exists = fileExists(path);
    // nofile passes exactly when the file is absent; the other checks require it to exist.
    if (w[0] == "nofile") {
        if (exists) fail(step, "file " + w[1] + " exists");
        return;
    }
    if (!exists) fail(step, "file " + w[1] + " does not exist");
    // bytes compares the whole file with the free text exactly, line ends included.
    if (w[0] == "bytes") {
        const std::string bytes = readFileBytes(path);
        if (bytes != step.text)
            fail(step,
                 "file " + w[1] + " holds \"" + shownBytes(bytes) + "\", expected \"" + shownBytes(step.text) + "\"");
    } else if (w.size() == 3) {
        std::string all;
        for (const auto& line : readLines(path)) all += line + "\n";
        if (all.find(step.text) == std::string::npos)
            fail(step, "file " + w[1] + " does not contain '" + step.text + "'");
    }
}

// The controller's commands since the last such check, compared whole with a transcript file of
// the installation folder, line by line. On a difference the commands received are left beside
// it as FILE.received, for whoever has to decide which one is right.
void expectCommands(ScriptContext& context, const ScriptStep& step) {
    if (!context.hooks.controllerCommands) fail(step, "there is no simulated controller in this run");
    const std::string& name = step.words[1];
    // Reading the commands takes those received since the previous call, so each commands check
    // sees only what came after the last one.
    const auto received = context.hooks.controllerCommands();
    const auto path = installPath(context.tester.state, name);
    // A missing transcript counts as empty, so with no commands received the check passes even
    // without the file.
    const auto expected = fileExists(path) ? readLines(path) : std::vector<std::string>{};
    if (received == expected) return;
    // FILE.received is written only on a difference, before the failure, so it exists when the
    // message points to it.
    rewriteTextFile(installPath(context.tester.state, name + ".received"), received);
    if (!fileExists(path)) fail(step, "file " + name + " does not exist; the commands are in " + name + ".received");
    std::size_t line = 0;
    while (line < expected.size() && line < received.size() && expected[line] == received[line]) ++line;
    const auto shown = [](const std::vector<std::string>& lines, std::size_t i) {
        return i < lines.size() ? "'" + lines[i] + "'" : std::string("nothing");
    };
    fail(step, "command " + std::to_string(line + 1) + " is " + shown(received, line) + ", " + name + " line " +
                   std::to_string(line + 1) + " has " + shown(expected, line) + " (all received: " + name +
                   ".received)");
}

bool runExpect(ScriptContext& context, const ScriptStep& step) {
    const auto& w = step.words;
    const std::string& check = w[0];
    // Checks are resolved in order: commands, files, window-level visibility, then captions, texts
    // and states of a window or control.
    if (check == "commands") {
        expectCommands(context, step);
        return true;
    }
    if (check == "file" || check == "nofile" || check == "bytes") {
        expectFile(context, step);
        return true;
    }
    if (check == "window" || ((check == "visible" || check == "hidden") && w[1].find('.') == std::string::npos)) {
        // A window that is not loaded counts as hidden.
        Form* form = context.tester.windows.find(w[1]);
        const bool shown = form && form->visible;
        if (check == "hidden" ? shown : !shown) fail(step, "window " + w[1] + (shown ? " is shown" : " is not shown"));
        return true;
    }
    // Fails when the window is not loaded or the control is not there; a path without a dot leaves
    // control null.
    auto [form, control] = target(context, step, w[1]);
    // Three words means 'contains', as expectWords and checkExpect set up.
    const bool contains = w.size() == 3;
    auto compare = [&](const std::string& actual, const std::string& what) {
        const bool ok = contains ? actual.find(step.text) != std::string::npos : actual == step.text;
        if (!ok)
            fail(step,
                 what + " is '" + actual + "', expected " + (contains ? "it to contain '" : "'") + step.text + "'");
    };
    if (check == "caption") {
        // Without a dot the window's own caption is compared.
        compare(control ? control->caption : form->caption, w[1] + " caption");
    } else if (check == "text") {
        if (!control) fail(step, "name a control: window.control");
        compare(control->text, w[1] + " text");
    } else {
        const bool visible = control ? control->visible : form->visible;
        // A window path counts as enabled, so 'expect disabled' on a window alone always fails.
        const bool enabled = control ? control->enabled : true;
        // Visible and hidden without a dot were handled above, so here they concern a control; the
        // last branch is 'disabled'.
        const bool ok = check == "visible"   ? visible
                        : check == "hidden"  ? !visible
                        : check == "enabled" ? enabled
                                             : !enabled;
        if (!ok) fail(step, w[1] + " is not " + check);
    }
    return true;
}

bool runScreenshot(ScriptContext& context, const ScriptStep& step) {
    // The window need only be loaded, not shown, to be rendered.
    Form& form = windowNamed(context, step, step.words[0]);
    if (!context.hooks.screenshot) fail(step, "screenshots are not available in this run");
    if (!context.hooks.screenshot(form, step.text)) fail(step, "cannot write the picture " + step.text);
    return true;
}

bool runRig(ScriptContext& context, const ScriptStep& step) {
    if (!context.hooks.rig) fail(step, "there is no simulated rig in this run");
    // All words go to the rig hook, the first included; any text it returns becomes the step's
    // failure.
    const std::string error = context.hooks.rig(step.words);
    if (!error.empty()) fail(step, error);
    return true;
}

// Stops the run with exit code 0, as running out of steps does.
bool runEnd(ScriptContext&, const ScriptStep&) { throw ScriptStop{0, {}}; }

// name, words (least, most), free text, words before the text, operator's action, check, run
constexpr std::array<ScriptVerb, 11> verbs{{
    {"wait", 1, 4, false, nullptr, false, checkWait, runWait},
    {"click", 1, 1, false, nullptr, true, nullptr, runClick},
    {"type", 1, 1, true, nullptr, true, nullptr, runType},
    {"copy", 2, 2, false, nullptr, true, nullptr, runCopy},
    {"enter", 1, 1, false, nullptr, true, nullptr, runEnter},
    {"focus", 1, 1, false, nullptr, true, nullptr, runFocus},
    {"choose", 1, 1, true, nullptr, true, nullptr, runChoose},
    {"expect", 2, 3, true, expectWords, false, checkExpect, runExpect},
    {"screenshot", 1, 1, true, nullptr, false, checkScreenshot, runScreenshot},
    {"rig", 1, 8, false, nullptr, false, nullptr, runRig},
    {"end", 0, 0, false, nullptr, false, nullptr, runEnd},
}};

}  // namespace

// Linear search of the table above; the table's names are distinct, so the first match is the only
// one. Only wait, expect and screenshot have a check, and click, type, copy, enter, focus and
// choose are the operator actions the runner posts as window events of their own.
const ScriptVerb* findScriptVerb(std::string_view name) {
    for (const auto& verb : verbs)
        if (verb.name == name) return &verb;
    return nullptr;
}

}  // namespace gt
