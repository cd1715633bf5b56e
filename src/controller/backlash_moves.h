#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// The positioning moves of the backlash measurement. Axis A (upper-cased in the caller's
// variable) is the moved one; the other axis B holds between the checks. Both do nothing when
// the installation runs without hardware or controller.
//
// Every wait for the moved axis polls its standstill with a bound and looks at abortRequested:
// an abort stops A and switches the drives off and the move ends as aborted; an axis still
// moving at the bound is stopped, the drives go off and ControllerError is raised. Values that
// would divide by zero or move nowhere are refused (std::invalid_argument) before anything is
// sent.

enum class MoveEnd { done, aborted };

// The backlash file of check n: "m1-3.bkl".
std::string backlashFileName(double checkNumber);

// Turns A at one revolution per second for incrementPercent / 100 + backlashDat2 seconds, then
// leaves B holding (torque-hold mode) and A free. incrementPercent must lie in (0, 100].
MoveEnd advanceAxisByIncrement(Tester& tester, std::string& axis, double incrementPercent);

// Moves A until B's gear stands at tooth toothIndex + toothStep, counted from startPosition (B's
// position when the measurement began, the tooth there being tooth 1), one revolution further
// back (and on the Ethernet link one more for every toothStep teeth passed); B's gear has
// `teeth` teeth. Requires teeth >= 1, 1 <= toothStep <= teeth and toothIndex >= 1.
MoveEnd moveToToothPosition(Tester& tester, std::string& axis, double startPosition, int toothIndex, int toothStep,
                            int teeth);

// Where the tooth move aims B's 32-bit position counter and how far it moves A to get there.
struct ToothMove {
    double target = 0;  // B's counter at the tooth, wrapped into the 32-bit range
    double move = 0;    // counts of A, the shorter way round the counter from `position`
};
// startPosition and position are B's counters; offset is how far behind the start the tooth is.
ToothMove toothMove(double startPosition, double position, double offset);

}  // namespace gt
