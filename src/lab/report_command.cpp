/*
 * Connects the test report to the operator: it makes the report from a test's files, shows it or
 * says where it went, and makes it unattended when a test ends. All three paths call
 * writeTestReport with units taken from the installation's defaults. Failures become messages for
 * the operator, or, at test end, a logged fault.
 */
#include "lab/report_command.h"

#include "core/errors.h"
#include "core/event_report.h"
#include "core/install_path.h"
#include "lab/stored_test.h"
#include "lab/test_report.h"
#include "testrun/archive_files.h"
#include "testrun/test_file_names.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

constexpr const char* title = "Test Report";

UnitSystem unitsOf(const Tester& tester) {
    // Metric when the defaults ask for it, otherwise inch.
    return tester.state.defaults.metricUnits ? UnitSystem::metric : UnitSystem::inch;
}

void tell(Tester& tester, const std::string& text, const std::string& caption = title) {
    int style = style::ok;
    showMessage(tester, text, caption, style);
}

}  // namespace

void showTestReport(Tester& tester, const std::string& name, const std::filesystem::path& stem) {
    std::filesystem::path path;
    try {
        path = writeTestReport(name, stem, unitsOf(tester));
    } catch (const std::exception& error) {
        tell(tester, "The report of " + name + " could not be made: " + error.what(), "ERROR!");
        return;
    }
    // showDocument answers empty when the document was shown; otherwise it gives the reason it was
    // not.
    const std::string notShown = tester.devices.windowOutput->showDocument(path);
    if (!notShown.empty())
        tell(tester,
             "The report of " + name + " was written to " + path.string() + " (it is not shown: " + notShown + ").");
}

void lastTestReportCommand(Tester& tester) {
    const std::filesystem::path installDir = tester.state.installation.installDir;
    try {
        // Only FileReadError is caught here; failures in making the report are caught inside
        // showTestReport.
        const auto records = readLocationRecords(installPath(tester.state, locationListFileName));
        if (records.empty()) {
            tell(tester, "No test has been archived yet.");
            return;
        }
        // The last record names the most recently archived test.
        const std::string name = records.back().name;
        const auto stem = findTestFiles(installDir, name);
        if (!stem) {
            tell(tester, name + " NOT FOUND");
            return;
        }
        showTestReport(tester, name, *stem);
    } catch (const FileReadError& error) {
        tell(tester, std::string("The list of archived tests could not be read (") + error.what() + ").", "ERROR!");
    }
}

std::string reportAtTestEnd(Tester& tester) {
    // The running test's files are under the installation, with the stem "m1".
    const auto stem = installPath(tester.state, "m1");
    const std::string name = tester.state.testSetup[setupRow::nameAndOperator][0];
    try {
        writeTestReport(name, stem, unitsOf(tester));
        return {};
    } catch (const std::exception& error) {
        const std::string reason = "The report of " + name + " could not be made: " + error.what() +
                                   ".  The test's files are archived without it.";
        // The failure is logged as a fault and its reason returned instead of thrown, so the
        // caller can archive the files and tell the operator afterwards.
        reportEvent(tester, "fault", reason);
        return reason;
    }
}

}  // namespace gt
