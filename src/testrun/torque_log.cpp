/*
 * Appends the torque just read to the torque log, together with the averaged signal voltage, the
 * baseline and the motor's calibration line.
 */
#include "testrun/torque_log.h"

#include "core/install_path.h"
#include "testrun/diagnostic_files.h"
#include "testrun/test_file_names.h"

namespace gt {

void logMotorTorque(Tester& tester, const std::string& axis, double baseline, double torque) {
    const auto& state = tester.state;
    // Only "X" selects motor 0's calibration; any other axis text selects motor 1.
    const int motor = axis == "X" ? 0 : 1;
    appendMotorTorque(installPath(state, torqueLogFileName), state.instruments.motorSignalVolts, baseline,
                      state.calibration.torqueSlope[motor], state.calibration.torqueIntercept[motor], torque);
}

}  // namespace gt
