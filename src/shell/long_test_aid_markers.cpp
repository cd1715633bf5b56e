#include "shell/long_test_aid_markers.h"

#include <cmath>

#include "aids/wear_forecast.h"
#include "core/numeric_text.h"
#include "shell/installation_markers.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace gt {

namespace {

constexpr double standardCalibrationAgeDays = 180;

// Under the wear limit of the setpoints, clear of the action status to its right.
constexpr Rect forecastPlace{3000, 1920 + bannerRoom, 1935, 255};

}  // namespace

void readLongTestAidMarkers(Tester& tester) {
    auto& installation = tester.state.installation;

    installation.wearForecastOption = markerPresent(tester, "wear_forecast.yes");
    auto& form = mainWindow(tester);
    if (installation.wearForecastOption && !form.find(wearForecastLabelName))
        form.add(ControlKind::Label, wearForecastLabelName, "", forecastPlace);

    installation.calibrationAgeLimitDays = 0;
    if (markerPresent(tester, "calib_age.yes")) {
        const auto numbers = readMarkerNumbers(tester, "calib_age.yes", 1);
        const double days = numbers.values[0];
        installation.calibrationAgeLimitDays =
            numbers.read > 0 && std::isfinite(days) && days > 0 ? days : standardCalibrationAgeDays;
        if (!numbers.error.empty()) {
            int style = style::ok;
            showMessage(tester,
                        "The installation file calib_age.yes could not be read (" + numbers.error +
                            ").  Calibrations are taken as due after " + shortestNumber(standardCalibrationAgeDays) +
                            " days.",
                        "WARNING!", style);
        }
    }

    installation.diskBudgetOption = markerPresent(tester, "disk_budget.yes");
}

}  // namespace gt
