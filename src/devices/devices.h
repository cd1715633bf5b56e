#pragma once

#include "devices/acquisition_driver.h"
#include "devices/controller_connection.h"
#include "devices/controller_library.h"

namespace gt {

// The chosen backend of every outside component the program talks to (simulated rig, real
// links). Each device layer adds its interface here as it is built.
struct Devices {
    ControllerLibrary* controllerLibrary = nullptr;        // the PCI controller's library
    ControllerConnection* controllerConnection = nullptr;  // the Ethernet controller's link
    AcquisitionDriver* acquisitionDriver = nullptr;        // the acquisition unit's driver
};

}  // namespace gt
