#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/operator_script.h"
#include "core/tester.h"

namespace gt {

// How a headless run ends: thrown out of the event loop by the script runner. Deliberately not
// a std::exception, so the program's event dispatch, which reports and survives errors, lets it
// through to main().
struct ScriptStop {
    int exitCode = 0;
    std::string message;
};

// What a script can do beyond the windows, supplied by whoever runs it.
struct ScriptHooks {
    // Renders a window into an image file; returns false when it cannot be written.
    std::function<bool(Form& window, const std::string& path)> screenshot;
    // A command to the simulated rig (move the slide, inject a fault); returns an error text,
    // empty when it was done.
    std::function<std::string(const std::vector<std::string>& words)> rig;
};

// Plays an operator script against the program: one step every tenth of a second of program
// time, from a timer, so steps keep running while the program waits inside a window. Every
// wait has a limit: a script waiting for what never comes stops with a message naming its line.
class ScriptRunner {
public:
    static constexpr double defaultWaitLimitSeconds = 60;

    // Checks every step's form up front (throws ScriptSyntaxError naming the line).
    ScriptRunner(Tester& tester, std::vector<ScriptStep> steps, ScriptHooks hooks);
    ~ScriptRunner();

    void start();

private:
    void tick();
    void runStep(const ScriptStep& step);
    bool waitIsOver(const ScriptStep& step);
    [[noreturn]] void fail(const ScriptStep& step, const std::string& message) const;

    Tester& tester_;
    std::vector<ScriptStep> steps_;
    ScriptHooks hooks_;
    std::size_t next_ = 0;
    double waitStarted_ = -1;  // program time (s) at which the current wait began
    std::unique_ptr<Timer> timer_;
};

}  // namespace gt
