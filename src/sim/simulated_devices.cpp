/*
 * Builds the simulated rig's devices, fits the analog signals' amplifiers to the options and picks
 * how the controller connection is served; attach then points a Devices table at these members.
 */
#include "sim/simulated_devices.h"

#include "sim/controller/served_connection.h"
#include "sim/controller/simulated_connection.h"

namespace gt::sim {

SimulatedRigDevices::SimulatedRigDevices(Host& host, Options options)
    : library(controller, host), acquisition(host, analogSignals), analyzer(rig, host) {
    analogSignals.fitAmplifiers(options.amplifiers, options.currentScale);
    // Only an Ethernet controller asked to be served over TCP gets a ServedConnection; every other
    // combination uses SimulatedConnection.
    if (options.ethernetController && options.servedOverTcp)
        connection = std::make_unique<ServedConnection>(controller, host);
    else
        connection = std::make_unique<SimulatedConnection>(controller, host);
}

SimulatedRigDevices::~SimulatedRigDevices() = default;

void SimulatedRigDevices::attach(Devices& devices) {
    // Devices receives plain pointers, so this object must outlive their use.
    devices.controllerLibrary = &library;
    devices.controllerConnection = connection.get();
    devices.acquisitionDriver = &acquisition;
    devices.analyzerLink = &analyzer;
    devices.chartingLibrary = &charting;
    devices.digitalIoLibrary = &digitalIo;
}

}  // namespace gt::sim
