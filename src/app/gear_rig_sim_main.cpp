// gear-rig-sim: the simulated rig's motion controller served on loopback TCP, for running the
// program's Ethernet link (or any client) against it from another process, and with
// --modbus-port its analog signals as a Modbus TCP module; faults and the rig's state on its
// command line, a control port and standard input.

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "core/virtual_host.h"
#include "sim/acquisition/modbus_server.h"
#include "sim/controller/rig_server.h"
#include "sim/rig_sim/control_channels.h"
#include "sim/rig_sim/rig_sim_control.h"
#include "sim/rig_sim/rig_sim_options.h"
#include "sim/simulated_devices.h"

namespace {

gt::sim::ControlChannels* runningChannels = nullptr;

void stopOnSignal(int) {
    if (runningChannels) runningChannels->stop();
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = gt::sim::parseRigSimOptions(argc, argv);
    if (!options.error.empty()) {
        std::cerr << "gear-rig-sim: " << options.error << "\n"
                  << "Try 'gear-rig-sim --help' for the options.\n";
        return 2;
    }
    if (options.help) {
        std::cout << gt::sim::rigSimUsage();
        return 0;
    }
    if (options.version) {
        std::cout << gt::sim::rigSimVersion() << "\n";
        return 0;
    }

    // The other devices are built only because the rig steps are written for the whole rig;
    // their own steps are refused, and nothing here runs on this host's clock.
    gt::VirtualHost unusedHost(0);
    gt::sim::SimulatedRigDevices devices(unusedHost, {});
    const auto start = std::chrono::steady_clock::now();
    auto clock = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    const gt::sim::RigServer* serving = nullptr;
    gt::sim::RigSimControl control(devices, clock, [&serving] { return serving ? serving->clientCount() : 0; });
    for (const auto& fault : options.faults) {
        if (const auto error = control.rigStep("fault " + fault); !error.empty()) {
            std::cerr << "gear-rig-sim: --fault \"" << fault << "\": " << error << "\n";
            return 2;
        }
    }

    std::ofstream log;
    if (!options.logPath.empty()) {
        log.open(options.logPath, std::ios::app | std::ios::binary);
        if (!log) {
            std::cerr << "gear-rig-sim: cannot open " << options.logPath << "\n";
            return 1;
        }
        devices.controller.setLogSink([&log](const gt::sim::LoggedCommand& entry) {
            log << gt::sim::transcriptLine(entry) << '\n' << std::flush;
        });
    }
    try {
        gt::sim::RigServer server(devices.controller, clock, options.port);
        gt::sim::ControlChannels channels([&control](std::string_view line) { return control.answer(line); },
                                          options.controlPort, options.controlOnStdin);
        std::unique_ptr<gt::sim::ModbusServer> modbus;
        if (options.modbusPort >= 0) {
            modbus = std::make_unique<gt::sim::ModbusServer>(devices.analogSignals, clock, options.modbusPort);
            control.serveModbus(modbus.get());
        }
        serving = &server;
        runningChannels = &channels;
        std::signal(SIGINT, stopOnSignal);
        std::signal(SIGTERM, stopOnSignal);
        // A reader of the answers that goes away must not take the controller with it.
        std::signal(SIGPIPE, SIG_IGN);
        std::cout << "gear-rig-sim listening on 127.0.0.1:" << server.port() << std::endl;
        if (channels.port() >= 0) std::cout << "gear-rig-sim control on 127.0.0.1:" << channels.port() << std::endl;
        if (modbus) std::cout << "gear-rig-sim Modbus on 127.0.0.1:" << modbus->port() << std::endl;
        server.start();
        if (modbus) modbus->start();
        channels.run();
        runningChannels = nullptr;
        if (modbus) modbus->stop();
        control.serveModbus(nullptr);
        server.stop();
        serving = nullptr;
    } catch (const std::exception& error) {
        std::cerr << "gear-rig-sim: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
