#pragma once

#include <filesystem>
#include <string>

#include "core/tester.h"

namespace gt {

// The diagnostic logs: appended to, never emptied by the program; numbers in the default print
// form separated by ", ".

// st.inp: one line per step of the test torque ramp.
std::string rampStepLine(double offsetVolts, double torque);
void appendRampStep(const std::filesystem::path& path, double offsetVolts, double torque);

// test1.inp: one line per test torque ramp, the brake motor's seal drag at its speed.
std::string sealDragLine(double sealVolts, double speedRpm, double sealSlope, double sealIntercept);
void appendSealDrag(const std::filesystem::path& path, double sealVolts, double speedRpm, double sealSlope,
                    double sealIntercept);

// test1.inp: one line per motor torque reading (mode 0).
std::string motorTorqueLine(double averageVolts, double baselineVolts, double slope, double intercept, double value);
void appendMotorTorque(const std::filesystem::path& path, double averageVolts, double baselineVolts, double slope,
                       double intercept, double value);

// test1.inp: a lost controller link while the machine may move, with the program's date and time
// and what the link said, in double quotes.
std::string linkLossLine(double dateTime, const std::string& what);
// Writes it to the test's log; a log that cannot be written costs the line, not the stop.
void logLinkLoss(Tester& tester, const std::string& what);

}  // namespace gt
