#pragma once

#include <string>

namespace gt {

// Where an Ethernet controller listens: "host" or "host:port", port 23 unless given; an IPv6
// host with a port is written in brackets ("[::1]:23").
struct ControllerAddress {
    std::string host;
    int port = 23;
};

// Throws ControllerError for an empty address or a port that is not a number from 1 to 65535.
ControllerAddress parseControllerAddress(const std::string& address);

}  // namespace gt
