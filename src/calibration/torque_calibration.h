#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/form.h"
#include "core/host.h"
#include "core/tester.h"

namespace gt {

// The torque calibration window while it is open: its sampling timer and where Step 2's speed
// run stands.
struct TorqueCalibration {
    explicit TorqueCalibration(Tester& t) : tester(t), timer(t.host, {}, 5000) {}

    Tester& tester;
    Form* form = nullptr;
    Timer timer;             // Timer1: the sampling tick
    bool tickGoing = false;  // a tick waits inside itself: the next one must not start
    bool runGoing = false;   // Step 2's speed run
    int step = 0;            // the speed step of the run, from 0
    std::string axis;        // "X" or "Y"
    int motor = 0;           // 0 left, 1 right
    // The average of the last ten readings, and the one kept at the end of each speed step of
    // Step 2 (0: not reached), as the fit takes them (keptVolts): the window shows them rounded.
    double average = 0;
    std::array<double, 5> stepAverage{};
};

// The window's controls with the captions of its design, wired to `calibration`.
std::unique_ptr<Form> buildTorqueCalibrationWindow(TorqueCalibration& calibration);
// What the window shows when it opens for its motor.
void loadTorqueCalibrationWindow(TorqueCalibration& calibration);

// The window's events.
void sampleTorqueVoltage(TorqueCalibration& calibration);  // the 5-s tick
void toggleSampling(TorqueCalibration& calibration);
void doTorqueRegression(TorqueCalibration& calibration);
void saveTorqueCalibration(TorqueCalibration& calibration);
void runOrAbortStep2(TorqueCalibration& calibration);
// Puts the window's motor under control at its position, so that it carries the loads.
void holdMotor(TorqueCalibration& calibration);

}  // namespace gt
