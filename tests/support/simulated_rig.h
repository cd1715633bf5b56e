#pragma once

#include "devices/devices.h"
#include "sim/simulated_devices.h"

namespace gt::testing {

// Every device of the program on one simulated rig (the PCI controller, or with `options` the
// Ethernet one, in process), as `--rig sim` gives them, for tests that run the start-up or whole
// commands.
struct SimulatedRig {
    SimulatedRig(Host& host, Devices& devices, sim::SimulatedRigDevices::Options options = {})
        : devices(host, options) {
        this->devices.attach(devices);
    }

    sim::SimulatedRigDevices devices;
};

}  // namespace gt::testing
