#include "testrun/test_display.h"

#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/serial_date.h"
#include "testrun/setup_units.h"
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

void showTestTimes(Tester& tester) {
    auto& form = mainWindow(tester);
    form("tsa").caption = dateTimeText(tester.host.now());
    form("tei").caption = dateTimeText(tester.state.test.testEndTime);
}

void clearTestFields(Tester& tester, int lastReading) {
    auto& form = mainWindow(tester);
    for (int i = 0; i <= 2; ++i) form("spd", i).caption.clear();
    for (int i = 0; i <= lastReading; ++i) form("lr", i).caption.clear();
    form("tei").caption.clear();
}

}  // namespace gt
