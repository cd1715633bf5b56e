/*
 * Fills the main window's spd, lr, tsa and tei captions from the tester state and empties them
 * when a test ends. Setpoints come from testSetup and the test's wear limit, and readings from
 * state.readings and the instruments. Each value is converted to metric and formatted with its own
 * mask when defaults.metricUnits is set. clearTestFields also resets readingTakenAt, haltReason
 * and stopRequested and then redraws the phase banner.
 */
#include "testrun/test_display.h"

#include "aids/wear_forecast.h"
#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/serial_date.h"
#include "core/units.h"
#include "testrun/reading_record.h"
#include "ui/main_window.h"
#include "ui/phase_banner.h"

namespace gt {

namespace {

// lr(0) to lr(8): speed, torque, wear, efficiency, temperature, sound, cycles, second temperature,
// spindle (alarm) temperature.
constexpr int lastReadingField = 8;

}  // namespace

void showSetpoints(Tester& tester) {
    const auto& state = tester.state;
    auto& form = mainWindow(tester);
    // The set-up keeps the torque as in-lb text: it is shown as typed, or parsed and converted to
    // N·m with one decimal in metric.
    const auto& torqueText = state.testSetup[setupRow::torqueAndDuration][0];
    form("spd", 0).caption = state.testSetup[setupRow::centerDistanceAndSpeed][1];
    if (state.defaults.metricUnits) {
        form("spd", 1).caption = formatNumber(numericValue(torqueText) * newtonMetresPerInchPound, "#0.0");
        // wearLimit is in inches: metric shows it in millimetres with two decimals, English units
        // with three.
        form("spd", 2).caption = formatNumber(millimetresPerInch * state.test.wearLimit, "#0.00");
    } else {
        form("spd", 1).caption = torqueText;
        form("spd", 2).caption = formatNumber(state.test.wearLimit, "#0.000");
    }
}

void showTorqueReading(Tester& tester, double torqueInLb) {
    mainWindow(tester)("lr", 1).caption = tester.state.defaults.metricUnits
                                              ? formatNumber(newtonMetresPerInchPound * torqueInLb, "#0.00")
                                              : formatNumber(torqueInLb, "#0.0");
}

void showReading(Tester& tester) {
    const auto& state = tester.state;
    const auto& readings = state.readings;
    const bool metric = state.defaults.metricUnits;
    auto& form = mainWindow(tester);
    const auto average = [&](int column) { return recentAverage(readings, column); };
    const auto temperature = [&](double fahrenheit) {
        return formatNumber(metric ? celsiusFromFahrenheit(fahrenheit) : fahrenheit, "##0.00");
    };
    // Without the test torque the brake's share of the drive's torque is no efficiency: in the
    // seal-torque pause it read over 100 %.
    if (state.installation.efficiencyEnabled)
        form("lr", 3).caption = state.test.phase == TestPhase::sealTorquePause
                                    ? std::string()
                                    : formatNumber(readings.efficiencyPercent, "##0.0");
    const auto& sound = state.instruments.soundLevel[0];
    form("lr", 5).caption = sound.empty() ? std::string() : formatNumber(numericValue(sound), "##0.0");
    // brakeAxis "Y" reads the right torque column and any other axis the left; startMachine sets
    // "Y".
    const double brakeTorque =
        average(state.test.brakeAxis == "Y" ? readingColumn::rightTorque : readingColumn::leftTorque);
    form("lr", 1).caption = formatNumber(metric ? newtonMetresPerInchPound * brakeTorque : brakeTorque, "#0.0");
    form("lr", 2).caption = metric ? formatNumber(millimetresPerInch * readings.currentWear, "##0.00")
                                   : formatNumber(readings.currentWear, "##0.000");
    form("lr", 4).caption = temperature(average(readingColumn::irTemperature));
    // Without client1Option lr(6) is not written here and keeps whatever caption it had.
    if (state.installation.client1Option)
        form("lr", 6).caption = formatNumber(state.test.cycleTracker[5], "##,###,##0");
    if (state.defaults.secondThermocouple)
        form("lr", 7).caption = temperature(average(readingColumn::secondTemperature));
    // The alarm thermocouple is judged on its latest reading, not on an average.
    if (state.installation.alarmOption) form("lr", 8).caption = temperature(state.instruments.instrumentReading[6]);
    noteReadingTaken(tester);
}

void showTestTimes(Tester& tester) {
    auto& form = mainWindow(tester);
    // Each call restarts startTime at now. The end caption shows whatever testEndTime holds, so
    // scheduleTestEnd must come first.
    tester.state.test.startTime = tester.host.now();
    form("tsa").caption = dateTimeText(tester.state.test.startTime);
    form("tei").caption = dateTimeText(tester.state.test.testEndTime);
}

void clearTestFields(Tester& tester) {
    auto& form = mainWindow(tester);
    auto& test = tester.state.test;
    for (int i = 0; i <= 2; ++i) form("spd", i).caption.clear();
    // lr(0) through lr(8): nine fields, including any the installation never fills.
    for (int i = 0; i <= lastReadingField; ++i) form("lr", i).caption.clear();
    // The forecast label is looked up rather than required, so a window without it is skipped.
    if (auto* forecast = form.find(wearForecastLabelName)) forecast->caption.clear();
    form("tei").caption.clear();
    form("tsa").caption.clear();
    test.readingTakenAt = 0;
    test.haltReason.clear();
    test.stopRequested = false;
    showPhaseBanner(tester);
}

}  // namespace gt
