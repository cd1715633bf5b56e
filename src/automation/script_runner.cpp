#include "automation/script_runner.h"

#include <algorithm>
#include <filesystem>

#include "core/form_events.h"
#include "core/numeric_text.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/text_file.h"

namespace gt {

namespace {

constexpr int scriptStepMs = 100;

bool isNumber(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789.") == std::string::npos;
}

void checkForm(const ScriptStep& step) {
    auto bad = [&](const std::string& why) {
        throw ScriptSyntaxError("line " + std::to_string(step.line) + ": " + why);
    };
    const auto& w = step.words;
    if (step.verb == "wait") {
        bool seconds = w.size() == 1 && isNumber(w[0]);
        bool window = (w.size() == 2 || (w.size() == 4 && w[2] == "within" && isNumber(w[3]))) &&
                      (w[0] == "window" || w[0] == "hidden");
        if (!seconds && !window) bad("wait takes seconds, or 'window NAME' / 'hidden NAME' [within SECONDS]");
    } else if (step.verb == "expect") {
        static const std::vector<std::string> checks = {"caption", "text",    "visible", "hidden",
                                                        "enabled", "disabled", "file",    "nofile", "window"};
        if (std::find(checks.begin(), checks.end(), w[0]) == checks.end()) bad("unknown check '" + w[0] + "'");
        if (w.size() == 3 && w[2] != "contains") bad("expected 'contains' after " + w[1]);
    } else if (step.verb == "screenshot" && step.text.empty()) {
        bad("screenshot needs a window and a file name");
    }
}

}  // namespace

ScriptRunner::ScriptRunner(Tester& tester, std::vector<ScriptStep> steps, ScriptHooks hooks)
    : tester_(tester), steps_(std::move(steps)), hooks_(std::move(hooks)) {
    for (const auto& step : steps_) checkForm(step);
    timer_ = std::make_unique<Timer>(tester_.host, [this] { tick(); }, scriptStepMs);
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::start() { timer_->setEnabled(true); }

void ScriptRunner::fail(const ScriptStep& step, const std::string& message) const {
    throw ScriptStop{1, "script line " + std::to_string(step.line) + ": " + message};
}

void ScriptRunner::tick() {
    if (next_ >= steps_.size()) throw ScriptStop{0, {}};
    const ScriptStep& step = steps_[next_];
    if (step.verb == "wait") {
        if (!waitIsOver(step)) return;
        ++next_;
        waitStarted_ = -1;
        return;
    }
    ++next_;
    static const std::vector<std::string> operatorActions = {"click", "type", "enter", "focus", "choose"};
    if (std::find(operatorActions.begin(), operatorActions.end(), step.verb) != operatorActions.end())
        // What the operator does is a window event of its own, as a real click is: it may wait
        // inside a window for minutes while the following steps go on.
        tester_.host.post([this, step] { runStep(step); });
    else
        runStep(step);
}

bool ScriptRunner::waitIsOver(const ScriptStep& step) {
    const double now = tester_.host.now() * 86400.0;
    if (waitStarted_ < 0) waitStarted_ = now;
    const auto& w = step.words;
    if (w.size() == 1) return now - waitStarted_ >= numericValue(w[0]);

    Form* form = tester_.windows.find(w[1]);
    bool shown = form && form->visible;
    if (w[0] == "window" ? shown : !shown) return true;
    double limit = w.size() == 4 ? numericValue(w[3]) : defaultWaitLimitSeconds;
    if (now - waitStarted_ > limit) {
        std::string limitText = w.size() == 4 ? w[3] : std::to_string(static_cast<int>(limit));
        fail(step, "window " + w[1] + (w[0] == "window" ? " did not show" : " did not close") + " within " +
                       limitText + " s");
    }
    return false;
}

void ScriptRunner::runStep(const ScriptStep& step) {
    const auto& w = step.words;
    auto windowNamed = [&](const std::string& name) -> Form& {
        Form* form = tester_.windows.find(name);
        if (!form) fail(step, "window " + name + " is not loaded");
        return *form;
    };
    // "window.control" or "window"
    auto target = [&](const std::string& path) -> std::pair<Form*, Control*> {
        auto dot = path.find('.');
        Form& form = windowNamed(path.substr(0, dot));
        if (dot == std::string::npos) return {&form, nullptr};
        Control* control = form.findByFullName(path.substr(dot + 1));
        if (!control) fail(step, "window " + form.name + " has no control " + path.substr(dot + 1));
        return {&form, control};
    };
    auto usable = [&](const std::string& path) -> std::pair<Form*, Control*> {
        auto [form, control] = target(path);
        if (!control) fail(step, "name a control: window.control");
        if (!form->visible) fail(step, "window " + form->name + " is not shown");
        if (!control->visible) fail(step, path + " is hidden");
        if (!control->enabled) fail(step, path + " is disabled");
        return {form, control};
    };
    Host& host = tester_.host;

    if (step.verb == "click") {
        auto [form, control] = usable(w[0]);
        clickControl(host, *form, *control);
    } else if (step.verb == "type") {
        auto [form, control] = usable(w[0]);
        focusControl(host, *form, *control);
        changeText(host, *form, *control, step.text);
    } else if (step.verb == "enter") {
        auto [form, control] = usable(w[0]);
        focusControl(host, *form, *control);
        pressKey(host, *form, 13);
    } else if (step.verb == "focus") {
        auto [form, control] = usable(w[0]);
        focusControl(host, *form, *control);
    } else if (step.verb == "choose") {
        auto [form, control] = usable(w[0]);
        auto at = std::find(control->items.begin(), control->items.end(), step.text);
        if (at == control->items.end()) fail(step, w[0] + " has no entry '" + step.text + "'");
        chooseListItem(host, *form, *control, static_cast<int>(at - control->items.begin()));
    } else if (step.verb == "expect") {
        const std::string& check = w[0];
        const bool contains = w.size() == 3;
        auto compare = [&](const std::string& actual, const std::string& what) {
            bool ok = contains ? actual.find(step.text) != std::string::npos : actual == step.text;
            if (!ok) fail(step, what + " is '" + actual + "', expected " + (contains ? "it to contain '" : "'") + step.text + "'");
        };
        if (check == "file" || check == "nofile") {
            auto path = installPath(tester_.state, w[1]);
            bool exists = fileExists(path);
            if (check == "nofile") {
                if (exists) fail(step, "file " + w[1] + " exists");
            } else if (!exists) {
                fail(step, "file " + w[1] + " does not exist");
            } else if (contains) {
                std::string all;
                for (const auto& line : readLines(path)) all += line + "\n";
                if (all.find(step.text) == std::string::npos) fail(step, "file " + w[1] + " does not contain '" + step.text + "'");
            }
        } else if (check == "window" || ((check == "visible" || check == "hidden") && w[1].find('.') == std::string::npos)) {
            // A window that is not loaded counts as hidden.
            Form* form = tester_.windows.find(w[1]);
            const bool shown = form && form->visible;
            if (check == "hidden" ? shown : !shown) fail(step, "window " + w[1] + (shown ? " is shown" : " is not shown"));
        } else {
            auto [form, control] = target(w[1]);
            if (check == "caption") {
                compare(control ? control->caption : form->caption, w[1] + " caption");
            } else if (check == "text") {
                if (!control) fail(step, "name a control: window.control");
                compare(control->text, w[1] + " text");
            } else {
                bool visible = control ? control->visible : form->visible;
                bool enabled = control ? control->enabled : true;
                bool ok = check == "visible" ? visible : check == "hidden" ? !visible : check == "enabled" ? enabled : !enabled;
                if (!ok) fail(step, w[1] + " is not " + check);
            }
        }
    } else if (step.verb == "screenshot") {
        Form& form = windowNamed(w[0]);
        if (!hooks_.screenshot) fail(step, "screenshots are not available in this run");
        if (!hooks_.screenshot(form, step.text)) fail(step, "cannot write the picture " + step.text);
    } else if (step.verb == "rig") {
        if (!hooks_.rig) fail(step, "there is no simulated rig in this run");
        std::string error = hooks_.rig(w);
        if (!error.empty()) fail(step, error);
    } else if (step.verb == "end") {
        throw ScriptStop{0, {}};
    }
}

}  // namespace gt
