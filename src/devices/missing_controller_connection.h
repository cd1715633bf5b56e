#pragma once

#include "devices/controller_connection.h"
#include "devices/device_errors.h"

namespace gt {

// The Ethernet controller's link where the installation has none: every use fails the way a link
// that cannot be reached fails, so the program reports it as such.
class MissingControllerConnection : public ControllerConnection {
public:
    void setAddress(const std::string&) override { notInstalled(); }
    std::string command(const std::string&, const std::string&, const std::string&, bool) override { notInstalled(); }

private:
    [[noreturn]] static void notInstalled() {
        throw ControllerError(ControllerError::Failure::link, "Controller link: not installed",
                              "No Ethernet controller link is installed");
    }
};

}  // namespace gt
