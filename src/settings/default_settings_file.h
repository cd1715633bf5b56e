#pragma once

#include "core/tester.h"

namespace gt {

inline constexpr const char* defaultSettingsFileName = "dflt-m5.inp";

// Reads dflt-m5.inp of the installation into the default settings and sets the unit captions,
// or, when it is missing, sets the factory values and writes them. A file that cannot be read,
// or holds fewer than its eight lines, leaves the factory values where settings are missing and
// tells the operator once.
void loadDefaults(Tester& tester);

// Replaces dflt-m5.inp with the eight settings and passes them on to the windows that show them
// and to a linked sound analyzer (a failure there is a warning); throws FileWriteError when the file cannot be written
// (the earlier file is then left whole).
void saveDefaults(Tester& tester);

// The factory settings: what a new installation starts with.
void setFactoryDefaults(TesterState& state);

}  // namespace gt
