#include "aids/calibration_age.h"

#include <cmath>
#include <string>

#include "calibration/calibration_dates.h"
#include "core/install_path.h"
#include "core/numeric_text.h"
#include "ui/dialogs.h"

namespace gt {

bool acceptCalibrationAge(Tester& tester) {
    const auto& state = tester.state;
    const double limitDays = state.installation.calibrationAgeLimitDays;
    if (!(limitDays > 0)) return true;
    const auto dates = readCalibrationDates(installPath(state, calibrationDatesFileName));
    const double now = tester.host.now();
    std::string findings;
    for (std::size_t i = 0; i < calibrationKinds.size(); ++i) {
        const auto kind = calibrationKinds[i];
        // The seal lines are only used with seals fitted.
        if (kind == CalibrationKind::sealTorque && !state.installation.sealsOn) continue;
        const auto& saved = dates.saved[i];
        if (!saved) {
            findings += calibrationName(kind) + ": no date of its last save\r";
        } else if (*saved > now) {
            // A date after now (1e308, a clock set wrong) would keep the calibration fresh for ever.
            findings += calibrationName(kind) + ": " + calibrationDatesFileName + " gives " + shortestNumber(*saved) +
                        ", a date after now\r";
        } else if (now - *saved > limitDays) {
            findings += calibrationName(kind) + ": saved " +
                        std::to_string(static_cast<long long>(std::floor(now - *saved))) + " days ago\r";
        }
    }
    if (findings.empty()) return true;
    // The message window does not grow: a line for each calibration, short enough not to wrap, so
    // that the question stays in sight with all three due.
    int style = style::okCancel;
    showMessage(tester,
                "Calibrations due (every " + shortestNumber(limitDays) + " days):\r" + findings + "Start Test anyway?",
                "CALIBRATION DUE", style);
    return style == answer::ok;
}

}  // namespace gt
