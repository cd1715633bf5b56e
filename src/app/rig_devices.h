#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"
#include "devices/devices.h"

namespace gt {

namespace sim {
class SimulatedRigDevices;
}  // namespace sim
namespace analyzer {
class BuiltInAnalyzer;
}  // namespace analyzer
class ComediDigitalIo;
class MosquittoPublisher;
class Hdf5DataFileWriter;

// The devices of `--rig sim` (every device on one simulated rig; with ethernet.yes the
// controller is reached through the real TCP client on loopback) or `--rig hardware` (the real
// links this machine has, each decided from the installation and named on standard error at
// start-up; the others keep their missing backends, which the program reports as missing
// devices). Every device of the program is decided here.
class RigDevices {
public:
    // A `controllerAddress` (--controller) puts the controller served there in place of the
    // simulated rig's Ethernet controller.
    RigDevices(const std::string& rig, Host& host, const std::filesystem::path& installDir,
               const std::string& controllerAddress = {});
    ~RigDevices();

    Devices& devices() { return devices_; }
    // A "rig ..." step of an operator script; returns an error text, empty when done.
    std::string command(const std::vector<std::string>& words);
    // The command lines the simulated controller received since the last call; none on hardware.
    std::vector<std::string> commandsSinceLastCall();

private:
    void plugInAcquisition(Host& host, const std::filesystem::path& installDir, std::string& said);

    Devices devices_;
    std::unique_ptr<sim::SimulatedRigDevices> simulated_;
    std::unique_ptr<ControllerConnection> ethernetLink_;
    std::unique_ptr<analyzer::BuiltInAnalyzer> builtInAnalyzer_;
    std::unique_ptr<ComediDigitalIo> digitalIo_;
    std::unique_ptr<AcquisitionDriver> acquisition_;
    std::unique_ptr<MosquittoPublisher> telemetry_;
    std::unique_ptr<Hdf5DataFileWriter> dataFileWriter_;
    std::uint64_t commandsReported_ = 0;  // sequence number of the next command to report
};

}  // namespace gt
