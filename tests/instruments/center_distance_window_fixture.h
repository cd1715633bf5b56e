#pragma once

#include <functional>
#include <string>

#include "calibration/calibration_file.h"
#include "core/form_events.h"
#include "instruments/center_distance.h"
#include "shell/shell_fixture.h"
#include "sim/rig/center_distance_slide.h"
#include "ui/main_window.h"

namespace gt::testing {

// The program on the simulated rig with its main window, the factory calibration and the
// encoder's board open; the slide where the rig leaves it (short of its reference mark).
struct CenterDistanceWindowFixture : ShellFixture {
    CenterDistanceWindowFixture() {
        windows.load(buildMainWindow(tester)).visible = true;
        setFactoryCalibration(tester.state);
        openEncoderBoard(tester);
    }

    sim::CenterDistanceSlide& slide() { return rig.devices.slide; }
    double zero() const { return tester.state.calibration.centerDistanceZero; }

    // Runs `step` on the window `cendis` once `seconds` of program time have passed since the
    // fixture began, while whatever operation shows the window waits for it.
    void at(double seconds, std::function<void(Form&)> step) {
        host.post([this, seconds, step] {
            Form* form = windows.find("cendis");
            if (host.now() * 86400.0 - begun_ < seconds || !form || !form->visible) {
                at(seconds, step);
                return;
            }
            step(*form);
        });
    }
    void click(const std::string& control) {
        Form& form = windows["cendis"];
        clickControl(host, form, form(control));
    }
    bool menusIdle() {
        Form& main = mainWindow(tester);
        return main("mnue").enabled && main("mnus").enabled && main("mnuc").enabled && !main("mnustp").enabled;
    }

private:
    double begun_ = host.now() * 86400.0;
};

}  // namespace gt::testing
