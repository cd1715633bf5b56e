/*
 * Keeps a sliding window of (hours, wear) points in state.readings.wearHistory and, once per full
 * reading, stores hoursUntilWearLimit's forecast in state.readings.hoursToWearLimit. It also shows
 * that forecast in the main window's label. hoursToWearLimit only returns the stored value, and
 * startWearForecastAfresh clears both fields.
 */
#include "aids/wear_forecast.h"

#include <cmath>
#include <vector>

#include "aids/wear_trend.h"
#include "ui/main_window.h"

namespace gt {

namespace {

constexpr double hoursPerDay = 24;

void showForecast(Tester& tester, const std::string& text) {
    // Without the label, the forecast is still computed and stored but not shown.
    if (auto* label = mainWindow(tester).find(wearForecastLabelName)) label->caption = text;
}

}  // namespace

void noteWearForForecast(Tester& tester, double now) {
    auto& state = tester.state;
    if (!state.installation.wearForecastOption || state.test.phase == TestPhase::sealTorquePause) return;
    auto& history = state.readings.wearHistory;
    // now is a serial day number, so 0.5 days becomes 12 hours.
    const double hours = now * hoursPerDay;
    history.push_back({hours, state.readings.currentWear});
    // The oldest points go once there are more than 360 or once they are over six hours older than
    // this one. The point just added is never dropped.
    while (history.size() > wearForecastRecords || history.front().hours < hours - wearForecastHours)
        history.pop_front();
    // Copied into a vector because hoursUntilWearLimit takes a contiguous span and the history is
    // not contiguous.
    const std::vector<Readings::WearPoint> points(history.begin(), history.end());
    state.readings.hoursToWearLimit = hoursUntilWearLimit(points, state.test.wearLimit);
    showForecast(tester, wearForecastText(state.readings.hoursToWearLimit));
}

std::optional<double> hoursToWearLimit(const TesterState& state) { return state.readings.hoursToWearLimit; }

std::string wearForecastText(std::optional<double> hours) {
    if (!hours) return {};
    if (*hours <= 0) return "limit reached";
    if (*hours < 1) return "limit in under 1 h";
    // Rounded to whole hours, so 11.6 shows as "limit in about 12 h".
    return "limit in about " + std::to_string(std::llround(*hours)) + " h";
}

void startWearForecastAfresh(Tester& tester) {
    tester.state.readings.wearHistory.clear();
    tester.state.readings.hoursToWearLimit.reset();
    showForecast(tester, {});
}

}  // namespace gt
