/*
 * Holds the rolling-average bookkeeping and the list scrolling for the calibration windows, the
 * two roundings of volts, and the zero-torque voltage.
 */
#include "calibration/calibration_readings.h"

#include "core/format_mask.h"
#include "core/numeric_text.h"

namespace gt {

namespace {
constexpr int kept = 10;
}

// Readings fill rows 0 to 9 in turn. On the eleventh the index would reach 10, so the oldest value
// is taken off the sum, rows shift up one and the new reading lands in row 9, keeping the average
// at sum/10.
double addCalibrationReading(Readings& readings, int column, int& index, double volts) {
    auto& rows = readings.recentReadings;
    double& sum = rows[Readings::sumsRow][column];
    if (++index == kept) {
        sum -= rows[0][column];
        for (int row = 1; row < kept; ++row) rows[row - 1][column] = rows[row][column];
        index = kept - 1;
    }
    rows[index][column] = volts;
    sum += volts;
    return sum / (index + 1);
}

void clearCalibrationReadings(Readings& readings, int column, int& index) {
    readings.recentReadings[Readings::sumsRow][column] = 0;
    index = -1;
}

void listReading(Control& list, const std::string& text) {
    list.items.push_back(text);
    const int count = static_cast<int>(list.items.size());
    // With 12 items the top index becomes 2, so items 2 to 11 show.
    list.topIndex = count > kept ? count - kept : 0;
}

std::string shownVolts(double volts) { return formatNumber(volts, "0.0000"); }

double keptVolts(double volts) { return numericValue(formatNumber(volts, "0.0000000")); }

double zeroTorqueVolts(const Calibration& calibration, int motor) {
    // Solves slope·v + intercept = 0 for v.
    return -calibration.torqueIntercept[motor] / calibration.torqueSlope[motor];
}

}  // namespace gt
