#include "sim/simulated_devices.h"

#include "sim/served_connection.h"
#include "sim/simulated_connection.h"

namespace gt::sim {

SimulatedRigDevices::SimulatedRigDevices(Host& host, Options options)
    : library(controller, host), acquisition(host, analogSignals) {
    if (options.ethernetController) {
        // This installation's amplifiers give no torque at about 2.46 V rather than at 0 V: the
        // program's zero-torque offsets come from the torque calibration on this link.
        rig.amplifier(axisX).zeroTorqueVolts = 199.4922 / 81.0944;
        rig.amplifier(axisY).zeroTorqueVolts = 206.647 / 83.47692;
    }
    if (options.ethernetController && options.servedOverTcp)
        connection = std::make_unique<ServedConnection>(controller, host);
    else
        connection = std::make_unique<SimulatedConnection>(controller, host);
}

SimulatedRigDevices::~SimulatedRigDevices() = default;

void SimulatedRigDevices::attach(Devices& devices) {
    devices.controllerLibrary = &library;
    devices.controllerConnection = connection.get();
    devices.acquisitionDriver = &acquisition;
}

}  // namespace gt::sim
