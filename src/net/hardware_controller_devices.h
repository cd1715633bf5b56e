#pragma once

#include "devices/devices.h"
#include "devices/missing_controller_library.h"
#include "net/tcp_controller_connection.h"

namespace gt {

// The controller's real backends for `--rig hardware`: the Ethernet controller over TCP; the
// PCI library is not available on this platform, so opening it fails the way the program
// reports a missing controller. The real controller runs on the wall clock: its commands take
// their real time on the program's clock (`clock`), virtual or not.
struct HardwareControllerDevices {
    explicit HardwareControllerDevices(Host& clock) : connection(clock) {}

    MissingControllerLibrary library;
    TcpControllerConnection connection;

    void attach(Devices& devices) {
        devices.controllerLibrary = &library;
        devices.controllerConnection = &connection;
    }
};

}  // namespace gt
