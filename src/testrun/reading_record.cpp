/*
 * Turns each reading into the test's records. countCycles follows the driving axis's position
 * counter through its wraps to count revolutions. addToRecentReadings keeps up to ten recent
 * readings with a running sum row. recentAverage divides those sums by the number of rows filled,
 * and the wear and efficiency helpers derive their values from those averages. writeReadingRecords
 * appends the averaged reading to the full record and publishes it, and outside the seal-torque
 * pause it also appends a run record. A reading must be added to the window before the averages
 * reflect it.
 */
#include "testrun/reading_record.h"

#include <cmath>
#include <numbers>

#include "aids/telemetry.h"
#include "controller/read_back.h"
#include "core/install_path.h"
#include "core/numeric_text.h"
#include "core/record_files.h"
#include "testrun/test_file_names.h"
#include "testrun/test_sound.h"

namespace gt {

namespace {

// The counter rolls over after 2^32 counts, so a jump of more than half that between two readings
// is taken as a wrap rather than as motion.
constexpr double countsPerWrap = 4294967296.0;  // 2^32
constexpr double halfWrap = countsPerWrap / 2;
// Once ten readings are held, each new one pushes the oldest out of the rows and out of the sums.
constexpr int windowLength = 10;
// The program has always taken pi as 22/7 for the wear: the records of every test so far are
// on that scale.
constexpr double wearPi = 22.0 / 7.0;

double setupNumber(const TesterState& state, int row, int column) { return numericValue(state.testSetup[row][column]); }

}  // namespace

void countCycles(Tester& tester) {
    auto& test = tester.state.test;
    // c[1] counts wraps, c[2] is the reference position subtracted from each reading, c[3] and
    // c[4] are the previous and latest positions, and c[5] is the cycle count.
    auto& c = test.cycleTracker;
    // During the pause no position is read, so c[3] and c[4] keep their last values.
    if (test.phase == TestPhase::sealTorquePause) {
        c[5] = 0;
        return;
    }
    double x = 0, y = 0;
    readPositions(tester, x, y);
    c[3] = c[4];
    c[4] = test.driveAxis == "X" ? x : y;
    const double change = c[4] - c[3];
    // For example, going from 2147483000 to -2147483000 is a change of about -4.29e9, below
    // -halfWrap, so one wrap is added.
    if (change < -halfWrap) c[1] += 1;  // from high positive over to negative: one wrap forward
    if (change > halfWrap) c[1] -= 1;
    const double countsPerRevolution = tester.state.installation.countsPerRevolution;
    // For example, with 8000 counts per revolution, c[4] = 24000, c[2] = 8000 and no wraps give 2
    // cycles; each wrap adds 2^32/8000 = 536870.912 more.
    c[5] = (c[4] - c[2]) / countsPerRevolution + c[1] * countsPerWrap / countsPerRevolution;
}

void addToRecentReadings(TesterState& state, double meanError) {
    auto& readings = state.readings;
    auto& rows = readings.recentReadings;
    auto& sums = rows[Readings::sumsRow];
    // The index is incremented before use. When it reaches 10, row 0 leaves the sums, the rows
    // shift down one and the index returns to 9, so the newest reading takes the last row.
    if (++readings.recentReadingIndex == windowLength) {
        for (int column = 0; column <= readingColumn::encoderDifference; ++column) sums[column] -= rows[0][column];
        for (int row = 1; row < windowLength; ++row) rows[row - 1] = rows[row];
        readings.recentReadingIndex = windowLength - 1;
    }
    auto& newest = rows[readings.recentReadingIndex];

    double difference = std::fabs(meanError);
    if (state.installation.client2Option) {
        const double pressureAngleDegrees = setupNumber(state, setupRow::pressureAngle, 1);
        // For example, at a 20 degree pressure angle an encoder difference of 100 becomes about
        // 93.97.
        difference *= std::cos(pressureAngleDegrees * std::numbers::pi / 180);
    }
    newest[readingColumn::encoderDifference] = difference;
    sums[readingColumn::encoderDifference] += difference;
    // The instrument columns run up to irTemperature, or up to secondTemperature when a second
    // thermocouple is fitted.
    const int lastInstrument =
        state.defaults.secondThermocouple ? readingColumn::secondTemperature : readingColumn::irTemperature;
    for (int column = 0; column <= lastInstrument; ++column) {
        newest[column] = state.instruments.instrumentReading[column];
        sums[column] += newest[column];
    }
}

double recentAverage(const Readings& readings, int column) {
    // Index + 1 is the number of rows filled: after three readings the index is 2 and the divisor
    // 3; once the window is full the divisor is 10.
    return readings.recentReadings[Readings::sumsRow][column] / (readings.recentReadingIndex + 1);
}

double wearFromEncoderDifference(const TesterState& state, double encoderDifference) {
    const double teeth = setupNumber(state, setupRow::teeth, 0);
    const double dp = setupNumber(state, setupRow::dp, 0);
    // Counts over counts per revolution give revolutions, and teeth/dp is the pitch diameter. For
    // example, 100 counts at 8000 per revolution with 30 teeth and Dp 10 gives 0.0125 × 22/7 × 3 =
    // 0.1179 in.
    return encoderDifference / state.installation.countsPerRevolution * wearPi * teeth / dp;
}

double efficiencyPercent(const TesterState& state) {
    // With the brake on Y the brake torque is the right one, and the drive is the opposite side.
    const bool brakeIsRight = state.test.brakeAxis == "Y";
    const double brake =
        recentAverage(state.readings, brakeIsRight ? readingColumn::rightTorque : readingColumn::leftTorque);
    const double drive =
        recentAverage(state.readings, brakeIsRight ? readingColumn::leftTorque : readingColumn::rightTorque);
    if (drive == 0) return 0;
    // This rounds to the nearest whole percent: brake 45.3 over drive 50 gives floor(91.1) = 91.
    return std::fabs(std::floor(0.5 + 100 * brake / drive));
}

void writeReadingRecords(Tester& tester, double dateTime) {
    const auto& state = tester.state;
    const auto& readings = state.readings;
    const auto average = [&](int column) { return recentAverage(readings, column); };
    std::optional<std::string> sound;
    // The sound level is taken once and shared by both records.
    if (state.installation.soundEnabled) sound = soundForRecord(tester, dateTime);
    FullRecord full;
    full.dateTime = dateTime;
    full.encoderDifference = average(readingColumn::encoderDifference);
    full.wear = readings.currentWear;
    full.leftTorque = average(readingColumn::leftTorque);
    full.leftCurrent = average(readingColumn::leftCurrent);
    full.rightTorque = average(readingColumn::rightTorque);
    full.rightCurrent = average(readingColumn::rightCurrent);
    full.irTemperature = average(readingColumn::irTemperature);
    if (state.defaults.secondThermocouple) full.secondTemperature = average(readingColumn::secondTemperature);
    full.soundLevel = sound;
    // Only client1Option records cycles, along with the wear gained since wearBaseline.
    if (state.installation.client1Option)
        full.cycles = FullRecord::Cycles{state.test.cycleTracker[5], readings.currentWear - readings.wearBaseline};
    appendFullRecord(installPath(state, fullRecordFileName), full);
    publishRecord(tester, full);

    // During the seal-torque pause only the full record is written and published.
    if (state.test.phase == TestPhase::sealTorquePause) return;
    RunRecord run;
    run.dateTime = dateTime;
    run.wear = readings.currentWear;
    if (state.installation.efficiencyEnabled) run.efficiencyPercent = readings.efficiencyPercent;
    run.irTemperature = average(readingColumn::irTemperature);
    run.soundLevel = sound;
    if (state.defaults.secondThermocouple) run.secondTemperature = average(readingColumn::secondTemperature);
    appendRunRecord(installPath(state, runFileName), run);
}

}  // namespace gt
