#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "core/tester.h"

namespace gt {

// calib-dates.inp, beside calib-m5.inp: when each calibration was last saved. Kept only where the
// installation checks the calibrations' age (calib_age.yes); calib-m5.inp itself is untouched.
inline constexpr const char* calibrationDatesFileName = "calib-dates.inp";

enum class CalibrationKind { leftTorque, rightTorque, sealTorque };
inline constexpr std::array<CalibrationKind, 3> calibrationKinds{
    CalibrationKind::leftTorque, CalibrationKind::rightTorque, CalibrationKind::sealTorque};

// "left motor torque", "right motor torque", "seal torque": as the file and the operator name it.
std::string calibrationName(CalibrationKind kind);

// The serial day of the last save of each calibration; none for one never saved. A file that is
// missing or cannot be read gives none for all (the start-up check then asks for calibrations
// rather than failing).
struct CalibrationDates {
    std::array<std::optional<double>, 3> saved;  // by CalibrationKind
};
CalibrationDates readCalibrationDates(const std::filesystem::path& path);

// Records that a calibration was saved now, when the installation checks the calibrations' age.
// A file that cannot be written is reported; the calibration itself stands.
void noteCalibrationSaved(Tester& tester, CalibrationKind kind);

}  // namespace gt
