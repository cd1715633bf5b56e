// gear-rig-sim: the simulated rig's motion controller served on loopback TCP, for running the
// program's Ethernet link (or any client) against it from another process.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "sim/controller_interpreter.h"
#include "sim/rig_model.h"
#include "sim/rig_server.h"

namespace {

gt::sim::RigServer* runningServer = nullptr;

void stopOnSignal(int) {
    if (runningServer) runningServer->stop();
}

int usage() {
    std::cerr << "usage: gear-rig-sim --port N [--log FILE]\n"
                 "  Serves the simulated motion controller on 127.0.0.1:N (0 takes a free port).\n"
                 "  --log FILE appends every command received, with its answer, to FILE.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = -1;
    std::string logPath;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--port" && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (option == "--log" && i + 1 < argc)
            logPath = argv[++i];
        else
            return usage();
    }
    if (port < 0 || port > 65535) return usage();

    gt::sim::SimulatedRig rig;
    gt::sim::ControllerInterpreter controller(rig);
    std::ofstream log;
    if (!logPath.empty()) {
        log.open(logPath, std::ios::app | std::ios::binary);
        if (!log) {
            std::cerr << "gear-rig-sim: cannot open " << logPath << "\n";
            return 1;
        }
        controller.setLogSink([&log](const gt::sim::LoggedCommand& entry) {
            log << gt::sim::transcriptLine(entry) << '\n' << std::flush;
        });
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        gt::sim::RigServer server(
            controller,
            [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }, port);
        runningServer = &server;
        std::signal(SIGINT, stopOnSignal);
        std::signal(SIGTERM, stopOnSignal);
        std::cout << "gear-rig-sim listening on 127.0.0.1:" << server.port() << std::endl;
        server.run();
        runningServer = nullptr;
    } catch (const std::exception& error) {
        std::cerr << "gear-rig-sim: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
