#include "shell/long_test_aid_markers.h"

#include <cmath>

#include "aids/wear_forecast.h"
#include "core/errors.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "lab/report_command.h"
#include "shell/installation_markers.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/printable_text.h"

namespace gt {

namespace {

constexpr double standardCalibrationAgeDays = 180;
// Ten years: a longer age would make every calibration fresh for ever.
constexpr double longestCalibrationAgeDays = 3650;

// Under the wear limit of the setpoints, clear of the action status to its right.
constexpr Rect forecastPlace{3000, 1920 + bannerRoom, 1935, 255};

void warn(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "WARNING!", style);
}

// An item as the operator is shown it: binary bytes as "?", and no longer than a line.
std::string shownItem(const std::string& item) {
    constexpr std::size_t longest = 24;
    std::string shown = printableText(item.size() > longest ? item.substr(0, longest) + "..." : item);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';  // no number holds more than ASCII
    return shown;
}

// The first item of calib_age.yes, or the standard age when there is none. One that is no whole
// number of days in range is refused with the file and the value named, as the other
// installation files are.
double calibrationAgeLimit(Tester& tester) {
    const std::string standard = shortestNumber(standardCalibrationAgeDays);
    std::string item;
    try {
        auto reader = ItemReader::fromFile(installPath(tester.state, "calib_age.yes"));
        if (reader.hasMore()) item = reader.nextText();
    } catch (const FileReadError& error) {
        warn(tester, std::string("The installation file calib_age.yes could not be read (") + error.what() +
                         ").  Calibrations are taken as due after " + standard + " days.");
        return standardCalibrationAgeDays;
    }
    if (item.empty()) return standardCalibrationAgeDays;
    const double days = numericValue(item);
    if (isNumberText(item) && std::isfinite(days) && days >= 1 && days <= longestCalibrationAgeDays) return days;
    warn(tester, "The installation file calib_age.yes holds \"" + shownItem(item) +
                     "\" as the days a calibration holds: it must be a number of days from 1 to " +
                     shortestNumber(longestCalibrationAgeDays) + ".  Calibrations are taken as due after " + standard +
                     " days.");
    return standardCalibrationAgeDays;
}

}  // namespace

void readLongTestAidMarkers(Tester& tester) {
    auto& installation = tester.state.installation;

    installation.wearForecastOption = markerPresent(tester, "wear_forecast.yes");
    auto& form = mainWindow(tester);
    if (installation.wearForecastOption && !form.find(wearForecastLabelName))
        form.add(ControlKind::Label, wearForecastLabelName, "", forecastPlace);

    installation.calibrationAgeLimitDays = 0;
    if (markerPresent(tester, "calib_age.yes")) installation.calibrationAgeLimitDays = calibrationAgeLimit(tester);

    installation.diskBudgetOption = markerPresent(tester, "disk_budget.yes");

    if (markerPresent(tester, "report.yes"))
        tester.testRunHooks.reportTest = reportAtTestEnd;
    else
        tester.testRunHooks.reportTest = nullptr;
}

}  // namespace gt
