#pragma once

#include <filesystem>
#include <string>

#include "core/tester.h"

namespace gt {

// The test report (lab/test_report) as the operator asks for it and as a Stop makes it.

// Makes the report of a test whose files are at `stem` beside them, then shows it in the
// desktop's viewer; where it cannot be shown the operator is told where it is, and a report that
// cannot be made is told with the reason.
void showTestReport(Tester& tester, const std::string& name, const std::filesystem::path& stem);

// The main window's Lab > Test Report: the report of the last test archived (the last record of
// stp_location.inp).
void lastTestReportCommand(Tester& tester);

// At the end of a test, before its files are archived, where the installation asks for it
// (report.yes): m1.pdf, which the archiving moves with the test's other files. Never throws: a
// report that cannot be made is logged, and its reason answered for the operator to be told
// once the files are archived; empty when it was made.
std::string reportAtTestEnd(Tester& tester);

}  // namespace gt
