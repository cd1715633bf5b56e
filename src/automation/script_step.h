#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace gt {

// One line of an operator script: its verb, its plain words and the free text at its end.
struct ScriptStep {
    int line = 0;
    std::string verb;                // wait, click, type, enter, choose, focus, expect, screenshot, rig, end
    std::vector<std::string> words;  // the words after the verb, up to the free text
    std::string text;                // the free text ending the step (unquoted, escapes resolved)
};

// A script that cannot be read: names the line.
struct ScriptSyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace gt
