// The acquisition unit on Modbus TCP against the simulated rig's module on loopback: the CPU
// the program spends on one scan (one request of the five registers, decoded and scaled) and
// on one whole reading (64 scans and the conversions), to set against the 3.2 s a reading
// takes on the rig. Time is virtual, so the waits between scans cost nothing here; the CPU
// column is the program's thread alone, the module's thread is not counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "calibration/calibration_file.h"
#include "core/virtual_host.h"
#include "instruments/acquisition.h"
#include "instruments/acquisition_calls.h"
#include "modbus/modbus_acquisition.h"
#include "sim/acquisition/modbus_server.h"
#include "sim/simulated_devices.h"

namespace {

struct ModbusBench {
    ModbusBench() : rig(host, {}), server(rig.analogSignals, [] { return 0.0; }) {
        server.start();
        const std::string map = "module modbus-tcp 127.0.0.1:" + std::to_string(server.port()) +
                                " unit 1 timeout-ms 2000\n"
                                "left-torque input 0 int16 scale 0.001\nleft-current input 1 int16 scale 0.001\n"
                                "right-torque input 2 int16 scale 0.001\nright-current input 3 int16 scale 0.001\n"
                                "infrared input 4 int16 scale 0.001\n";
        gt::ScanClock clock{[this] { return host.now() * 86400.0; }, [this](double s) { host.elapse(s); },
                            [](double) {}};
        driver = std::make_unique<gt::ModbusAcquisition>(gt::parseAcquisitionMap(map), clock);
        devices.acquisitionDriver = driver.get();
        gt::setFactoryCalibration(tester.state);
        tester.state.installation.noController = true;
        tester.state.installation.irSenseResistorOhms = 247;
        tester.state.installation.installDir = std::filesystem::temp_directory_path().string();
        gt::openAcquisition(tester);
    }

    gt::VirtualHost host{46027.5};
    gt::sim::SimulatedRigDevices rig;
    gt::sim::ModbusServer server;
    std::unique_ptr<gt::ModbusAcquisition> driver;
    gt::Devices devices;
    gt::Windows windows;
    gt::Tester tester{gt::TesterState{}, host, devices, windows};
};

void ModbusScan(benchmark::State& state) {
    ModbusBench bench;
    auto& driver = *bench.driver;
    const std::int32_t handle = bench.tester.state.instruments.daqHandle;
    driver.adcSetAcq(handle, 0, 0, 1);
    for (auto _ : state) {
        std::uint32_t status = 0;
        std::uint32_t scans = 0;
        driver.adcTransferStart(handle);
        driver.adcArm(handle);
        if (driver.adcTransferGetStat(handle, status, scans) != 0 || scans != 1) state.SkipWithError("no scan");
        driver.adcTransferStop(handle);
    }
}
BENCHMARK(ModbusScan)->Unit(benchmark::kMicrosecond);

void ModbusReading(benchmark::State& state) {
    ModbusBench bench;
    for (auto _ : state) gt::readInstruments(bench.tester);
}
BENCHMARK(ModbusReading)->Unit(benchmark::kMillisecond);

}  // namespace
