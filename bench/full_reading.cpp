// One tick of the reading cycle that takes a full reading, on the simulated rig in process:
// the capture, the instruments, the cycle count, both records appended to their files, the
// main window's fields and the stop conditions. The devices answer at once (their time is
// virtual), so what is measured is the program's own work plus the simulation behind it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "core/virtual_host.h"
#include "shell/startup.h"
#include "sim/simulated_devices.h"
#include "testrun/reading_cycle.h"

namespace {

void FullReadingTick(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("gt-bench-reading-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    gt::VirtualHost host(46027.5);
    gt::Devices devices;
    gt::Windows windows;
    gt::sim::SimulatedRigDevices rig(host, {});
    rig.attach(devices);
    gt::Tester tester{gt::TesterState{}, host, devices, windows};
    tester.state.installation.installDir = folder.string();
    gt::loadMainWindow(tester);
    auto& s = tester.state;
    s.installation.client1Option = true;
    s.installation.client2Option = true;
    s.testSetup[gt::setupRow::teeth] = {"32", "32"};
    s.testSetup[gt::setupRow::dp] = {"8", "8"};
    s.testSetup[gt::setupRow::pressureAngle] = {"20", "20"};
    s.testSetup[gt::setupRow::centerDistanceAndSpeed] = {"4", "1000"};
    s.testSetup[gt::setupRow::torqueAndDuration] = {"100", "1000"};
    s.test.driveAxis = "X";
    s.test.brakeAxis = "Y";
    s.test.wearLimit = 1;
    s.test.countsPerTooth = -4096.0 / 32;
    s.test.testEndTime = host.now() + 1000.0 / 24;
    s.test.phase = gt::TestPhase::running;
    s.defaults.recordIntervalMinutes = 1;
    gt::setDriveMode(tester, "X");
    std::string speed = "1000";
    gt::setJogSpeed(tester, "X", speed);
    gt::beginMotion(tester, "X");
    s.readings.startAveragesAfresh();

    for (auto _ : state) {
        s.test.lastReadingTime = -1e6;  // due: the tick takes a full reading
        gt::takeReading(tester);
        if (s.test.phase != gt::TestPhase::running) state.SkipWithError("the test stopped");
        rig.controller.clearLog();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(FullReadingTick)->Unit(benchmark::kMicrosecond);

}  // namespace
