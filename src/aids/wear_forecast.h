#pragma once

#include <optional>
#include <string>

#include "core/tester.h"

namespace gt {

// The main window's forecast beside the wear limit (wear_forecast.yes): when the wear of the
// running test will reach its limit at the rate of its latest records.

inline constexpr const char* wearForecastLabelName = "wfc";
// The records the forecast judges: those of the last hours, and no more than a minute's records
// would give in that time, so a test of a thousand hours costs each record what the first
// hours do.
constexpr double wearForecastHours = 6;
constexpr std::size_t wearForecastRecords = 360;

// After a full reading: keeps the test's wear and time (outside the seal-torque pause, which
// carries no test torque) and shows the forecast. Does nothing without the option.
void noteWearForForecast(Tester& tester, double now);

// The estimated hours from the latest record until the wear reaches the test's limit, as the
// main window shows it; none while there are too few records or the wear shows no rise, and
// none without the option. Costs nothing: the forecast is made once a record.
std::optional<double> hoursToWearLimit(const TesterState& state);

// "limit in about 12 h", "limit in under 1 h", "limit reached" (0 h); empty for no forecast.
std::string wearForecastText(std::optional<double> hours);

// A new test keeps nothing of the last one's wear.
void startWearForecastAfresh(Tester& tester);

}  // namespace gt
