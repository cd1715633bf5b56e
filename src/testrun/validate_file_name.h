#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// Result codes that validateFileName leaves in its limit.
namespace fileNameRefused {
constexpr int tooLong = -3;
constexpr int illegalCharacter = -1;
constexpr int reservedName = -2;
}  // namespace fileNameRefused

// The most characters a test name may have.
inline constexpr int testNameLimit = 20;

// Checks a test or picture name: at most `limit` characters, none of the characters a file
// name cannot hold, not a working file's name. Each failing rule shows its message ("FAULT!");
// `limit` is then overwritten with the code of the last failing rule, else left as it was.
// Callers treat a negative limit as refusal.
void validateFileName(Tester& tester, const std::string& name, int& limit);

// The same rules, asked without telling the operator: true when `name` breaks none of them.
bool isValidFileName(const std::string& name, int limit);

}  // namespace gt
