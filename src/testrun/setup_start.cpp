#include "testrun/setup_start.h"

#include <string>
#include <vector>

#include "core/form_events.h"
#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "ui/dialogs.h"
#include "core/install_path.h"
#include "testrun/archive_files.h"
#include "testrun/history_lists.h"
#include "testrun/setup_files.h"
#include "testrun/setup_units.h"
#include "testrun/test_file_names.h"
#include "testrun/validate_file_name.h"

namespace gt {

namespace {

constexpr int fileNameLimit = 20;

bool hoursSelected(Form& window) { return window("hours").checked; }

Control& durationField(Form& window) { return hoursSelected(window) ? window("tdh") : window("tdmc"); }

// The hours that `speedText` RPM need for the millions of revolutions in `millionsText`; empty
// when the speed is 0, which the check of the required numbers then refuses.
std::string hoursForMillionCycles(const std::string& millionsText, const std::string& speedText) {
    const double speed = numericValue(speedText);
    if (speed == 0) return {};
    return formatNumber(numericValue(millionsText) * 1000000.0 / speed / 60.0, "####0.000");
}

void copyFieldsToSetup(Form& window, TestSetupTable& setup) {
    setup[0] = {window("fn").text, window("oper").text};
    for (int gear = 0; gear < 2; ++gear) {
        setup[1][gear] = window("nt", gear).text;
        setup[2][gear] = window("dp", gear).text;
        setup[3][gear] = window("pa", gear).text;
        setup[4][gear] = window("mat", gear).text;
    }
    setup[5] = {window("ocd").text, window("lgs").text};
    setup[6][0] = window("tor").text;
    setup[6][1] = hoursSelected(window) ? window("tdh").text : hoursForMillionCycles(window("tdmc").text, setup[5][1]);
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
    const std::vector<Required> required{
        {window("nt", 0), setup[1][0]}, {window("nt", 1), setup[1][1]}, {window("dp", 0), setup[2][0]},
        {window("dp", 1), setup[2][1]}, {window("pa", 0), setup[3][0]}, {window("pa", 1), setup[3][1]},
        {window("ocd"), setup[5][0]},   {window("lgs"), setup[5][1]},   {window("tor"), setup[6][0]},
        {durationField(window), setup[6][1]},
    };
    for (const auto& [field, entry] : required)
        if (numericValue(entry) == 0) return &field;
    return nullptr;
}

Control* firstMissingMaterial(Form& window, const TestSetupTable& setup) {
    for (int gear = 0; gear < 2; ++gear)
        if (setup[4][gear].empty()) return &window("mat", gear);
    return nullptr;
}

void showError(Tester& tester, const std::string& text) {
    int answer = style::ok;
    showMessage(tester, text, "ERROR!", answer);
}

void refuse(Tester& tester, Form& window, const std::string& text, Control& field) {
    showError(tester, text);
    focusControl(tester.host, window, field);
}

void convertSiEntries(TestSetupTable& setup) {
    setup[2][0] = dpFromModule(setup[2][0]);
    setup[2][1] = dpFromModule(setup[2][1]);
    setup[6][0] = inchPoundsFromNewtonMetres(setup[6][0]);
}

void addToHistoryLists(const TesterState& state, Form& window, const TestSetupTable& setup) {
    auto add = [&](const char* list, const std::string& entry) { addToHistoryList(installPath(state, list), entry); };
    add(historyList::oper, setup[0][1]);
    for (auto [list, row] : {std::pair{historyList::nt, 1}, {historyList::dp, 2}, {historyList::pa, 3}, {historyList::mat, 4}}) {
        add(list, setup[row][0]);
        add(list, setup[row][1]);
    }
    add(historyList::ocd, setup[5][0]);
    add(historyList::lgs, setup[5][1]);
    add(historyList::tor, setup[6][0]);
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
    const std::string& name = setup[0][0];

    if (name.empty()) {
        showError(tester, "No filename entered.");
        return;
    }
    int limit = fileNameLimit;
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

    if (state.defaults.metricUnits) convertSiEntries(setup);
    addToHistoryLists(state, window, setup);
    writeSetupFile(installPath(state, setupFileName), setup);
    if (state.installation.client2Option) writeSetupSummaryFile(installPath(state, setupSummaryFileName), setup);
    state.dialog.dialogDone = true;
}

}  // namespace gt
