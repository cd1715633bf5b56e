#include <vector>

#include "calibration/calibration_readings.h"
#include "calibration/line_fit.h"
#include "calibration/seal_torque_run.h"
#include "calibration/speed_schedule.h"
#include "core/format_mask.h"

namespace gt {

void fitSealTorqueLines(SealTorqueRun& run) {
    Tester& tester = run.tester;
    Form& form = *run.form;
    for (int motor = 0; motor < 2; ++motor) {
        // The readings subtract the line as drag alone, so it is fitted to what the seals add to
        // the monitor's zero-torque level.
        const double zero = zeroTorqueVolts(tester.state.calibration, motor);
        std::vector<FitPoint> points;
        for (int j = 0; j < 5; ++j) {
            const double volts = run.stepAverage[static_cast<std::size_t>(motor)][static_cast<std::size_t>(j)];
            const double rpm = scheduledRpm(form, j);
            if (volts != 0 && rpm != 0) points.push_back({rpm, volts - zero});
        }
        const auto line = fitForOperator(tester, points, "speed");
        if (!line) return;
        form("sts", motor).text = formatNumber(line->slope, "0.00000E+00");
        form("sti", motor).text = formatNumber(line->intercept, "###0.000000");
        form("rss", motor).caption = formatNumber(line->rSquared, "0.000000");
    }
}

}  // namespace gt
