#include "testrun/test_display.h"

#include "aids/wear_forecast.h"
#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/serial_date.h"
#include "core/units.h"
#include "testrun/reading_record.h"
#include "ui/main_window.h"

namespace gt {

void showSetpoints(Tester& tester) {
    const auto& state = tester.state;
    auto& form = mainWindow(tester);
    const auto& torqueText = state.testSetup[setupRow::torqueAndDuration][0];
    form("spd", 0).caption = state.testSetup[setupRow::centerDistanceAndSpeed][1];
    if (state.defaults.metricUnits) {
        form("spd", 1).caption = formatNumber(numericValue(torqueText) * newtonMetresPerInchPound, "#0.0");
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
    if (state.installation.efficiencyEnabled) form("lr", 3).caption = shortestNumber(readings.efficiencyPercent);
    const auto& sound = state.instruments.soundLevel[0];
    form("lr", 5).caption = sound.empty() ? std::string() : formatNumber(numericValue(sound), "##0.0");
    const double brakeTorque =
        average(state.test.brakeAxis == "Y" ? readingColumn::rightTorque : readingColumn::leftTorque);
    form("lr", 1).caption = formatNumber(metric ? newtonMetresPerInchPound * brakeTorque : brakeTorque, "#0.0");
    form("lr", 2).caption = metric ? formatNumber(millimetresPerInch * readings.currentWear, "##0.00")
                                   : formatNumber(readings.currentWear, "##0.000");
    form("lr", 4).caption = temperature(average(readingColumn::irTemperature));
    if (state.installation.client1Option)
        form("lr", 6).caption = formatNumber(state.test.cycleTracker[5], "##,###,##0");
    if (state.defaults.secondThermocouple)
        form("lr", 7).caption = temperature(average(readingColumn::secondTemperature));
}

void showTestTimes(Tester& tester) {
    auto& form = mainWindow(tester);
    form("tsa").caption = dateTimeText(tester.host.now());
    form("tei").caption = dateTimeText(tester.state.test.testEndTime);
}

void clearTestFields(Tester& tester, int lastReading) {
    auto& form = mainWindow(tester);
    for (int i = 0; i <= 2; ++i) form("spd", i).caption.clear();
    for (int i = 0; i <= lastReading; ++i) form("lr", i).caption.clear();
    if (auto* forecast = form.find(wearForecastLabelName)) forecast->caption.clear();
    form("tei").caption.clear();
}

}  // namespace gt
