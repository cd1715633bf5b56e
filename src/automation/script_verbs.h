#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/script_step.h"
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
    // The command lines the simulated controller received since the last call (or the start).
    std::function<std::vector<std::string>()> controllerCommands;
};

// What the steps of a running script share.
struct ScriptContext {
    Tester& tester;
    const ScriptHooks& hooks;
    double waitStarted = -1;  // program time (s) at which the current wait began
    // How long the step just run has nothing to look at: a plain wait sets it, so that a wait of
    // hours does not cost a step every tenth of a second.
    double idleSeconds = 0;
    // The step that follows runs at once, not a script step later: it must land in the middle
    // of what the step just run waited for (a reading under way).
    bool nextStepAtOnce = false;
};

// One verb of the script language: its words, the check of its arguments before anything runs,
// and what it does.
struct ScriptVerb {
    std::string_view name;
    int minWords;
    int maxWords;
    bool freeText;  // a free text follows the words
    // How many words come before the free text, when the words themselves decide it.
    int (*wordsBeforeText)(std::string_view rest);
    // An operator's action: delivered as a window event of its own, as a real click is, so it
    // may wait inside a window while the following steps go on.
    bool operatorAction;
    // Throws ScriptSyntaxError naming the line when the step's words make no sense.
    void (*check)(const ScriptStep& step);
    // Runs the step; false while it is still waiting.
    bool (*run)(ScriptContext& context, const ScriptStep& step);
};

// The verb of that name, or nullptr.
const ScriptVerb* findScriptVerb(std::string_view name);

}  // namespace gt
