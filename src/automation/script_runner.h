#pragma once

#include <memory>
#include <vector>

#include "automation/operator_script.h"
#include "automation/script_verbs.h"
#include "core/tester.h"

namespace gt {

// Plays an operator script against the program: one step every tenth of a second of program
// time, from a timer, so steps keep running while the program waits inside a window. Every
// wait has a limit: a script waiting for what never comes stops with a message naming its line.
class ScriptRunner {
public:
    // Checks every step's form up front (throws ScriptSyntaxError naming the line).
    ScriptRunner(Tester& tester, std::vector<ScriptStep> steps, ScriptHooks hooks);
    ~ScriptRunner();

    void start();

private:
    void tick();

    Tester& tester_;
    std::vector<ScriptStep> steps_;
    ScriptHooks hooks_;
    ScriptContext context_{tester_, hooks_};
    std::size_t next_ = 0;
    std::unique_ptr<Timer> timer_;
};

}  // namespace gt
