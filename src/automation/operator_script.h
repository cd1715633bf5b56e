#pragma once

#include <string_view>
#include <vector>

#include "automation/script_step.h"

namespace gt {

// Reads an operator script (the language is described in docs/automation.md). Blank lines and
// lines starting with # are skipped.
std::vector<ScriptStep> parseOperatorScript(std::string_view source);

}  // namespace gt
