#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "backlash/backlash_file.h"
#include "core/tester.h"

namespace gt {

// What a backlash run (from the menu or during a test) works with, fixed at its start.
struct BacklashRun {
    std::string axis;          // the pushed axis, "X" or "Y"
    std::string other;         // the holding one
    double pitchDiameter = 0;  // in., of the pushed axis's gear
    double countsPerRevolution = 0;
    std::string firstProbe, secondProbe;  // offset voltage texts
    bool unwrapLargeChanges = false;      // the menu measurement undoes a wrap of the counters
    bool troubleshooting = false;         // the menu measurement's tshoot.yes lines
    std::filesystem::path file;           // m1-n.bkl
    std::string status;                   // "Tooth 3 of 8" or "Measurement 2 of 5", for the status line
};

// Why a run cannot measure with the set-up it has (a gear without teeth or pitch, no encoder
// counts); none when it can. The pushed axis's gear is column 0 for X, 1 for Y.
std::optional<std::string> backlashRunProblem(const TesterState& state, const std::string& axis);

// The run for `axis` from the set-up and the installation; file named by backlashSettings[2].
BacklashRun backlashRun(const TesterState& state, const std::string& axis);

// The change of the axes' difference between the probes as backlash counts: with client2Option
// along the line of action (times the cosine of the right gear's pressure angle, in degrees).
double backlashCounts(const TesterState& state, double change);
// Backlash counts as an arc in inches at the pitch circle of the pushed gear (pi taken as 22/7).
double backlashInches(const BacklashRun& run, double counts);

// Pushes the gear one way, then the other, reads how far the axes turned against each other and
// releases the push. None when the operator aborted during it (the push released).
std::optional<BacklashReading> backlashAtPosition(Tester& tester, BacklashRun& run);

// Shows where the run stands in the main window's status line.
void showBacklashPhase(Tester& tester, const BacklashRun& run, const std::string& phase);

// The rule of the test pass for a value far from the others: true when `inches` is above twice
// or below half the average of what has been recorded (nothing recorded: never).
bool isBacklashOutlier(double inches, double sum, int count);

// The test pass's rule: an outlier is dropped (false) until the tenth of the pass, which is kept
// and starts the count (`outliers`, over the whole pass) again; any other value is kept.
bool keepUnderOutlierRule(double inches, double sum, int count, int& outliers);

}  // namespace gt
