// How long the seal torque determination's default run (three hours of program time, both motors
// read every tick) takes on the simulated rig in virtual time, from Start to the fitted lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>

#include "calibration/calibration_file.h"
#include "calibration/seal_torque_window.h"
#include "controller/controller_channel.h"
#include "core/form_events.h"
#include "core/virtual_host.h"
#include "instruments/acquisition.h"
#include "sim/simulated_devices.h"
#include "ui/main_window.h"

namespace {

// Clicks `control` of `window` once it shows and `seconds` of program time have passed.
void clickLater(gt::Tester& tester, double due, const char* window, const char* control) {
    tester.host.post([&tester, due, window, control] {
        gt::Form* form = tester.windows.find(window);
        if (form && form->visible && tester.host.now() * 86400.0 >= due) {
            gt::clickControl(tester.host, *form, (*form)(control));
            return;
        }
        clickLater(tester, due, window, control);
    });
}

void DefaultSealRun(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "gt_seal_run_bench";
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        gt::VirtualHost host(46027.5);
        gt::Devices devices;
        gt::Windows windows;
        gt::Tester tester{gt::TesterState{}, host, devices, windows};
        gt::sim::SimulatedRigDevices rig(host, {});
        rig.attach(devices);
        rig.analogSignals.coolSeals();
        auto& s = tester.state;
        s.installation.installDir = folder.string();
        s.installation.countsPerRevolution = 4096;
        s.installation.irSenseResistorOhms = 247;
        gt::setFactoryCalibration(s);
        windows.load(gt::buildMainWindow(tester)).visible = true;
        gt::openController(tester);
        gt::openAcquisition(tester);
        const double start = host.now() * 86400.0;
        clickLater(tester, start + 1, "seal_cal", "start");
        clickLater(tester, start + 3 * 3600 + 60, "seal_cal", "quit");
        gt::determineSealTorque(tester);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(DefaultSealRun)->Unit(benchmark::kMillisecond);

}  // namespace
