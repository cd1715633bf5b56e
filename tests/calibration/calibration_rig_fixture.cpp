/*
 * Builds the calibration rig: the constructor attaches the simulated devices, shows the main
 * window, sets the installation values and the factory calibration, then opens the controller and
 * the acquisition unit, throwing when the acquisition handle is not 1. `at` posts a TimedAction
 * that keeps reposting itself on the host until its window is visible and its due time, in seconds
 * of host time, has come.
 */
#include "calibration/calibration_rig_fixture.h"

#include <stdexcept>

#include "calibration/calibration_file.h"
#include "controller/controller_channel.h"
#include "instruments/acquisition.h"
#include "ui/main_window.h"

namespace gt::testing {

CalibrationRig::CalibrationRig() {
    rigDevices.attach(devices);
    windows.load(buildMainWindow(tester)).visible = true;
    auto& state = tester.state;
    state.installation.countsPerRevolution = 4096;
    state.installation.irSenseResistorOhms = 247;
    state.installation.sealsOn = true;
    setFactoryCalibration(state);
    openController(tester);
    openAcquisition(tester);
    if (state.instruments.daqHandle != 1) throw std::runtime_error("the simulated acquisition unit did not open");
}

namespace {

struct TimedAction {
    Tester& tester;
    std::string window;
    std::function<void(Form&)> action;
    double due;
    void poll() {
        Form* form = tester.windows.find(window);
        if (form && form->visible && tester.host.now() * 86400.0 >= due) {
            action(*form);
            return;
        }
        // Reposting a copy instead of waiting in place lets the host run its other posted work,
        // the simulated rig included, between polls.
        tester.host.post([self = *this]() mutable { self.poll(); });
    }
};

}  // namespace

void CalibrationRig::at(double seconds, const std::string& window, std::function<void(Form&)> action) {
    host.post([pending = TimedAction{tester, window, std::move(action), host.now() * 86400.0 + seconds}]() mutable {
        pending.poll();
    });
}

bool CalibrationRig::menusIdle() {
    Form& main = mainWindow(tester);
    return main("mnuc").enabled && main("mnus").enabled && !main("mnustp").enabled;
}

}  // namespace gt::testing
