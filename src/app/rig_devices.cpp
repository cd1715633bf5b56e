#include "app/rig_devices.h"

#include <fstream>
#include <iostream>

#include "analyzer/built_in_analyzer.h"
#include "comedi/comedi_acquisition.h"
#include "comedi/comedi_digital_io.h"
#include "hdf5/hdf5_data_file_writer.h"
#include "core/item_reader.h"
#include "modbus/modbus_acquisition.h"
#include "mosquitto/mosquitto_publisher.h"
#include "net/redirected_connection.h"
#include "net/tcp_controller_connection.h"
#include "sim/rig/rig_commands.h"
#include "sim/simulated_devices.h"

namespace gt {

namespace {

// The built-in analyzer's input: the first line of sound_input.txt in the installation folder,
// an ALSA capture device or a WAV file; the sound card's default device without one.
std::string soundInput(const std::filesystem::path& installDir) {
    std::ifstream file(installDir / "sound_input.txt");
    std::string line;
    std::getline(file, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line.empty() ? "default" : line;
}

std::string boardNumber(const std::filesystem::path& installDir) {
    std::ifstream file(installDir / "dio_boardnum.txt");
    std::string line;
    std::getline(file, line);
    const auto digits = line.find_first_not_of(" \t");
    return digits == std::string::npos ? "1" : line.substr(digits, line.find_first_of(" \t\r", digits) - digits);
}

// The simulated rig has the amplifiers the installation names: Glentek ones with glentek.yes,
// whose first number is their current scale (0 when it holds none).
sim::SimulatedRigDevices::Options simulatedRig(const std::filesystem::path& installDir) {
    sim::SimulatedRigDevices::Options options;
    options.ethernetController = std::filesystem::is_regular_file(installDir / "ethernet.yes");
    std::ifstream glentek(installDir / "glentek.yes");
    if (glentek) {
        options.amplifiers = sim::AmplifierFamily::glentek;
        if (!(glentek >> options.currentScale)) options.currentScale = 0;
    }
    return options;
}

}  // namespace

// The acquisition unit that acquisition_map.txt describes; without the file the driver finds no
// unit, and a file that is refused leaves its reason for the start-up's message.
void RigDevices::plugInAcquisition(Host& host, const std::filesystem::path& installDir, std::string& said) {
    const auto path = installDir / acquisitionMapFileName;
    if (!std::filesystem::exists(path)) {
        said = std::string("acquisition unit: none (no ") + acquisitionMapFileName + ")";
        return;
    }
    ScanClock clock{[&host] { return host.now() * 86400.0; }, [&host](double seconds) { host.elapse(seconds); },
                    [&host](double seconds) { host.tookWallClockTime(seconds); }};
    try {
        auto map = parseAcquisitionMap(readFileBytes(path));
        said = "acquisition unit: " + map.unitName() + " (" + acquisitionMapFileName + ")";
        if (map.backend == AcquisitionMap::Backend::modbus)
            acquisition_ = std::make_unique<ModbusAcquisition>(std::move(map), std::move(clock));
        else
            acquisition_ = std::make_unique<ComediAcquisition>(std::move(map), std::move(clock),
                                                               std::make_unique<ComediLibraryCalls>());
    } catch (const std::exception& error) {
        said = std::string("acquisition unit: none (") + error.what() + ")";
        acquisition_ = std::make_unique<MissingAcquisitionDriver>(error.what());
    }
    devices_.acquisitionDriver = acquisition_.get();
}

RigDevices::RigDevices(const std::string& rig, Host& host, const std::filesystem::path& installDir,
                       const std::string& controllerAddress) {
    // Telemetry goes to a real broker whichever rig runs; it is opened only where mqtt.inp says
    // where to. Its warnings come from its own threads, so they go to the log, not a window.
    telemetry_ = std::make_unique<MosquittoPublisher>([](const std::string& warning) { std::cerr << warning << '\n'; });
    devices_.telemetryPublisher = telemetry_.get();
    // The lab's data file exports are neither the rig's nor the screen's either.
    dataFileWriter_ = std::make_unique<Hdf5DataFileWriter>();
    devices_.dataFileWriter = dataFileWriter_.get();
    if (rig == "hardware") {
        // The Ethernet controller, the encoder's digital I/O board and the sound analyzer (built in)
        // have real backends on this
        // platform: the PCI controller's library and the acquisition unit's driver are not
        // installed here.
        ethernetLink_ = std::make_unique<TcpControllerConnection>(host);
        devices_.controllerLibrary = &devices_.missingControllerLibrary;
        devices_.controllerConnection = ethernetLink_.get();
        std::string acquisition;
        plugInAcquisition(host, installDir, acquisition);
        builtInAnalyzer_ = std::make_unique<analyzer::BuiltInAnalyzer>(soundInput(installDir), installDir);
        devices_.analyzerLink = builtInAnalyzer_.get();
        digitalIo_ = std::make_unique<ComediDigitalIo>();
        devices_.digitalIoLibrary = digitalIo_.get();
        // Which backend each device has, said once at start-up for whoever sets the rig up.
        const bool ethernet = std::filesystem::is_regular_file(installDir / "ethernet.yes");
        const bool sound = !std::filesystem::exists(installDir / "nosound.yes");
        std::cerr << "gear-tester: --rig hardware: controller: "
                  << (ethernet ? "Ethernet link over TCP (ethernet.yes)" : "none (the PCI library is not on Linux)")
                  << "; " << acquisition << "; encoder board: comedi board " << boardNumber(installDir)
                  << "; sound analyzer: "
                  << (sound ? "built in, input " + soundInput(installDir) : std::string("none (nosound.yes)")) << '\n';
        return;
    }
    simulated_ = std::make_unique<sim::SimulatedRigDevices>(host, simulatedRig(installDir));
    simulated_->attach(devices_);
    if (!controllerAddress.empty()) {
        ethernetLink_ = std::make_unique<RedirectedConnection>(host, controllerAddress);
        devices_.controllerConnection = ethernetLink_.get();
    }
}

RigDevices::~RigDevices() = default;

std::string RigDevices::command(const std::vector<std::string>& words) {
    if (!simulated_) return "there is no simulated rig in this run (--rig hardware)";
    return sim::runRigCommand({simulated_->controller, simulated_->acquisition, simulated_->analogSignals,
                               simulated_->analyzer, simulated_->slide, simulated_->digitalIo},
                              words);
}

std::vector<std::string> RigDevices::commandsSinceLastCall() {
    std::vector<std::string> lines;
    if (!simulated_) return lines;
    const auto since = simulated_->controller.logSince(commandsReported_);
    // The controller keeps only its newest commands: a check that comes too late says so.
    if (since.missed > 0) lines.push_back("(" + std::to_string(since.missed) + " earlier commands no longer kept)");
    for (const auto& entry : since.commands) lines.push_back(entry.command);
    commandsReported_ = since.next;
    return lines;
}

}  // namespace gt
