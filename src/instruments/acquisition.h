#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// Modes of readMotorSignal.
namespace motorSignal {
constexpr int torque = 0;  // in-lb relative to the baseline voltage
constexpr int volts = 2;   // the averaged torque monitor voltage
}  // namespace motorSignal

// Finds the acquisition unit among the driver's devices, opens it and loads the scan. Reports
// its own failures to the operator; the program goes on without the unit (daqHandle -1).
void openAcquisition(Tester& tester);

// Loads the scan table, trigger, acquisition length, rate and transfer buffer into the driver.
// Nothing in noHardwareMode. Raises AcquisitionError on a failing call once the unit is open.
void configureScan(Tester& tester);

// One averaged reading of the whole scan, converted into instrumentReading (in-lb, A, °F), and
// the motor speeds at the time of the reading. Blocks for the acquisition (64 scans, about
// 3.2 s) without processing events. Raises AcquisitionError on a failing call once the unit is
// open, and when the acquisition delivered no scans.
void readInstruments(Tester& tester);

// Averages one motor's torque input: `axis` "X" (left) or "Y" (right), upper-cased in the
// caller's variable; mode motorSignal::volts gives the average voltage, motorSignal::torque the
// torque relative to `baseline` volts; the average voltage is kept in motorSignalVolts for the
// torque log. Leaves the full scan configured again. Blocks like
// readInstruments and raises AcquisitionError the same way.
void readMotorSignal(Tester& tester, std::string& axis, int mode, double& value, double baseline);

// The error report of the scan set-up at open: one message box, then the unit is closed.
void reportAcquisitionError(Tester& tester, int errorNumber);

// Releases the unit at Exit.
void closeAcquisition(Tester& tester);

}  // namespace gt
