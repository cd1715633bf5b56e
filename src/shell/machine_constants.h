#pragma once

#include "core/tester.h"

namespace gt {

// The machine constants of zdq.hi: the infrared sense resistor, the least seconds between two
// raw capture dumps and the encoder counts per motor revolution (247, 90000 and 4096 without
// the file).
void readMachineConstants(Tester& tester);

}  // namespace gt
