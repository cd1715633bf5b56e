#pragma once

#include <functional>
#include <string>

#include "sim/simulated_devices.h"
#include "support/tester_fixture.h"

namespace gt::testing {

// The program on the simulated rig (PCI link) with its main window, the factory calibration,
// the controller and the acquisition unit open: what the calibration windows need.
struct CalibrationRig : TesterFixture {
    CalibrationRig();

    sim::SimulatedRigDevices rigDevices{host, {}};
    sim::SimulatedRig& rig = rigDevices.rig;
    sim::RigSignals& signals = rigDevices.analogSignals;

    // Runs `action` on the window once `seconds` of program time have passed from now (and the
    // window shows); actions given in order of their times run in that order.
    void at(double seconds, const std::string& window, std::function<void(Form&)> action);
    double secondsNow() const { return host.clockSeconds(); }
    bool menusIdle();
};

}  // namespace gt::testing
