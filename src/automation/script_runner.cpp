#include "automation/script_runner.h"

#include <algorithm>

namespace gt {

namespace {

constexpr int scriptStepMs = 100;
constexpr double longestStepMs = 1e9;  // a timer's interval is an int of milliseconds

const ScriptVerb& verbOf(const ScriptStep& step) {
    const ScriptVerb* verb = findScriptVerb(step.verb);
    if (!verb) throw ScriptSyntaxError("line " + std::to_string(step.line) + ": unknown step '" + step.verb + "'");
    return *verb;
}

}  // namespace

ScriptRunner::ScriptRunner(Tester& tester, std::vector<ScriptStep> steps, ScriptHooks hooks)
    : tester_(tester), steps_(std::move(steps)), hooks_(std::move(hooks)) {
    for (const auto& step : steps_)
        if (const auto& verb = verbOf(step); verb.check) verb.check(step);
    timer_ = std::make_unique<Timer>(
        tester_.host, [this] { tick(); }, scriptStepMs);
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::start() { timer_->setEnabled(true); }

void ScriptRunner::tick() {
    if (next_ >= steps_.size()) throw ScriptStop{0, {}};
    const ScriptStep& step = steps_[next_];
    const ScriptVerb& verb = verbOf(step);
    if (!verb.operatorAction) {
        context_.idleSeconds = 0;
        if (verb.run(context_, step)) ++next_;
        if (context_.nextStepAtOnce && next_ < steps_.size()) {
            // Delivered in this very pass of the event processing, as a click the window system
            // holds for a waiting reading: a later pass may come only after the reading.
            context_.nextStepAtOnce = false;
            const ScriptStep& now = steps_[next_++];
            verbOf(now).run(context_, now);
        }
        const double idleMs = std::min(context_.idleSeconds * 1000, longestStepMs);
        timer_->setInterval(std::max(scriptStepMs, static_cast<int>(idleMs)));
        return;
    }
    ++next_;
    // Delivered as the window system delivers a real click: its handlers run as top-level
    // events, not inside the script's own tick.
    tester_.host.postWindowEvent([this, step, &verb] { verb.run(context_, step); });
}

}  // namespace gt
