#pragma once

#include "devices/devices.h"
#include "sim/rig_signals.h"
#include "sim/simulated_acquisition.h"
#include "sim/simulated_devices.h"

namespace gt::testing {

// Every device of the program on one simulated rig (PCI controller in process), as `--rig sim`
// gives them, for tests that run the start-up or whole commands.
struct SimulatedRig {
    SimulatedRig(Host& host, Devices& devices) : controller(host, {}), acquisition(host, signals) {
        controller.attach(devices);
        devices.acquisitionDriver = &acquisition;
    }

    sim::SimulatedRigDevices controller;
    sim::RigSignals signals{controller.rig};
    sim::SimulatedAcquisition acquisition;
};

}  // namespace gt::testing
