/*
 * Handles Start on the set-up window. It copies the fields into testSetup and runs the checks in
 * order: a filename, a valid name, a name not in use, non-zero required numbers, both materials,
 * and a center distance on the scale. The first failure shows a message and focuses the field
 * concerned. Only once every check passes are SI entries converted to English units, entries added
 * to the history lists, the set-up files written and dialogDone set. testSetup is overwritten by
 * the copy even when Start is refused.
 */
#include "testrun/setup_start.h"

#include <optional>
#include <string>
#include <vector>

#include "core/form_events.h"
#include "core/format_mask.h"
#include "core/install_path.h"
#include "core/numeric_text.h"
#include "core/units.h"
#include "instruments/center_distance.h"
#include "testrun/archive_files.h"
#include "testrun/history_lists.h"
#include "testrun/setup_files.h"
#include "testrun/setup_units.h"
#include "testrun/test_file_names.h"
#include "testrun/validate_file_name.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

bool hoursSelected(Form& window) { return window("hours").checked; }

// tdh and tdmc share one position on the window; the Hours option decides which one is read.
Control& durationField(Form& window) { return hoursSelected(window) ? window("tdh") : window("tdmc"); }

// The hours that `speedText` RPM need for the millions of revolutions in `millionsText`; empty
// when the speed is 0, which the check of the required numbers then refuses.
std::string hoursForMillionCycles(const std::string& millionsText, const std::string& speedText) {
    const double speed = numericValue(speedText);
    if (speed == 0) return {};
    // For example, 10 million cycles at 1750 RPM gives 10000000 / 1750 / 60, written as "95.238"
    // hours.
    return formatNumber(numericValue(millionsText) * 1000000.0 / speed / 60.0, "####0.000");
}

void copyFieldsToSetup(Form& window, TestSetupTable& setup) {
    setup[setupRow::nameAndOperator] = {window("fn").text, window("oper").text};
    for (int gear = 0; gear < 2; ++gear) {
        setup[setupRow::teeth][gear] = window("nt", gear).text;
        setup[setupRow::dp][gear] = window("dp", gear).text;
        setup[setupRow::pressureAngle][gear] = window("pa", gear).text;
        setup[setupRow::material][gear] = window("mat", gear).text;
    }
    setup[setupRow::centerDistanceAndSpeed] = {window("ocd").text, window("lgs").text};
    setup[setupRow::torqueAndDuration][0] = window("tor").text;
    // The duration is stored in hours. A million-cycle entry is converted with the speed text
    // copied just above, so that row must be filled first.
    setup[setupRow::torqueAndDuration][1] =
        hoursSelected(window) ? window("tdh").text
                              : hoursForMillionCycles(window("tdmc").text, setup[setupRow::centerDistanceAndSpeed][1]);
}

// Every number the test needs, in the order of the window: the left gear's teeth and Dp give
// the counts per tooth and the wear, the speed the duration of a million-cycle test, and a
// zero torque, center distance or duration makes no test. Materials are texts and have their
// own check.
Control* firstMissingNumber(Form& window, const TestSetupTable& setup) {
    struct Required {
        Control& field;
        const std::string& entry;
    };
    // The list order is the check order, so the first field (in window order) whose entry reads as
    // 0 gets the focus.
    const std::vector<Required> required{
        {window("nt", 0), setup[setupRow::teeth][0]},
        {window("nt", 1), setup[setupRow::teeth][1]},
        {window("dp", 0), setup[setupRow::dp][0]},
        {window("dp", 1), setup[setupRow::dp][1]},
        {window("pa", 0), setup[setupRow::pressureAngle][0]},
        {window("pa", 1), setup[setupRow::pressureAngle][1]},
        {window("ocd"), setup[setupRow::centerDistanceAndSpeed][0]},
        {window("lgs"), setup[setupRow::centerDistanceAndSpeed][1]},
        {window("tor"), setup[setupRow::torqueAndDuration][0]},
        {durationField(window), setup[setupRow::torqueAndDuration][1]},
    };
    for (const auto& [field, entry] : required)
        if (numericValue(entry) == 0) return &field;
    return nullptr;
}

Control* firstMissingMaterial(Form& window, const TestSetupTable& setup) {
    for (int gear = 0; gear < 2; ++gear)
        if (setup[setupRow::material][gear].empty()) return &window("mat", gear);
    return nullptr;
}

void showError(Tester& tester, const std::string& text) {
    // The answer is passed in as the button style; what comes back is not used.
    int answer = style::ok;
    showMessage(tester, text, "ERROR!", answer);
}

void refuse(Tester& tester, Form& window, const std::string& text, Control& field) {
    showError(tester, text);
    // Focus goes back to the field so the operator can correct it at once.
    focusControl(tester.host, window, field);
}

void convertSiEntries(TestSetupTable& setup) {
    // Conversion happens in place, after every check has run on the SI texts as typed.
    setup[setupRow::dp][0] = dpFromModule(setup[setupRow::dp][0]);
    setup[setupRow::dp][1] = dpFromModule(setup[setupRow::dp][1]);
    setup[setupRow::torqueAndDuration][0] = inchPoundsFromNewtonMetres(setup[setupRow::torqueAndDuration][0]);
    setup[setupRow::centerDistanceAndSpeed][0] = inchesFromMillimetres(setup[setupRow::centerDistanceAndSpeed][0]);
}

// A target the slide's scale cannot show could never be reached in the center-distance window:
// the refusal names the range, in the operator's units.
std::optional<std::string> centerDistanceOutOfRange(const TesterState& state, double inches) {
    // Without the scale, or without hardware, any center distance passes.
    if (state.installation.noCenterDistanceScale || state.installation.noHardwareMode) return std::nullopt;
    const double highest = highestValidCount / encoderCountsPerInch - state.calibration.centerDistanceZero;
    // The range excludes 0 and includes the highest distance the scale can show.
    if (inches > 0 && inches <= highest) return std::nullopt;
    const std::string range = state.defaults.metricUnits
                                  ? "0.00 to " + formatNumber(highest * millimetresPerInch, "#0.00") + " mm."
                                  : "0.0000 to " + formatNumber(highest, "#0.0000") + " in.";
    return "Operating Center Distance is outside the range of the center-distance scale (" + range +
           ").  Enter a center distance within it.";
}

void addToHistoryLists(const TesterState& state, Form& window, const TestSetupTable& setup) {
    auto add = [&](const char* list, const std::string& entry) { addToHistoryList(installPath(state, list), entry); };
    add(historyList::oper, setup[setupRow::nameAndOperator][1]);
    for (auto [list, row] : {std::pair{historyList::nt, setupRow::teeth},
                             {historyList::dp, setupRow::dp},
                             {historyList::pa, setupRow::pressureAngle},
                             {historyList::mat, setupRow::material}}) {
        add(list, setup[row][0]);
        add(list, setup[row][1]);
    }
    add(historyList::ocd, setup[setupRow::centerDistanceAndSpeed][0]);
    add(historyList::lgs, setup[setupRow::centerDistanceAndSpeed][1]);
    add(historyList::tor, setup[setupRow::torqueAndDuration][0]);
    // The duration history keeps the text as typed, so million-cycle entries stay in million
    // cycles rather than in the stored hours.
    if (hoursSelected(window))
        add(historyList::tdh, window("tdh").text);
    else
        add(historyList::tdmc, window("tdmc").text);
}

}  // namespace

void acceptTestSetup(Tester& tester, Form& window) {
    auto& state = tester.state;
    auto& setup = state.testSetup;
    copyFieldsToSetup(window, setup);
    const std::string& name = setup[setupRow::nameAndOperator][0];

    if (name.empty()) {
        showError(tester, "No filename entered.");
        return;
    }
    // limit goes in as the name length allowed; validateFileName sets it negative when it refuses
    // the name.
    int limit = testNameLimit;
    validateFileName(tester, name, limit);
    if (limit == fileNameRefused::reservedName) window("fn").text.clear();
    if (limit < 0) {
        focusControl(tester.host, window, window("fn"));
        return;
    }
    if (isTestNameInUse(installPath(state, locationListFileName), name)) {
        refuse(tester, window, "Filename already in use.", window("fn"));
        return;
    }
    if (Control* missing = firstMissingNumber(window, setup)) {
        refuse(tester, window, "Required data is missing.", *missing);
        return;
    }
    if (Control* missing = firstMissingMaterial(window, setup)) {
        refuse(tester, window, "Required data is missing.", *missing);
        return;
    }

    // The range check below compares inches, so SI entries must be converted first.
    if (state.defaults.metricUnits) convertSiEntries(setup);
    if (const auto outOfRange =
            centerDistanceOutOfRange(state, numericValue(setup[setupRow::centerDistanceAndSpeed][0]))) {
        refuse(tester, window, *outOfRange, window("ocd"));
        return;
    }
    addToHistoryLists(state, window, setup);
    writeSetupFile(installPath(state, setupFileName), setup);
    if (state.installation.client2Option) writeSetupSummaryFile(installPath(state, setupSummaryFileName), setup);
    // dialogDone is set last, only after the files are written.
    state.dialog.dialogDone = true;
}

}  // namespace gt
