/*
 * Checks offerWindowPrint on one window with the printer.no marker present or absent, a printer
 * named or not, and the operator answering yes or no. The messages shown and the calls recorded by
 * the window output are compared with each case's lists.
 */
#include <gtest/gtest.h>

#include "support/message_answerer.h"
#include "support/recording_window_output.h"
#include "support/tester_fixture.h"
#include "ui/window_printing.h"

namespace gt {
namespace {

struct PrintOffer {
    const char* name;
    bool noPrinterMarker;
    const char* printer;
    const char* answer;
    std::vector<std::string> messages;
    std::vector<std::string> calls;  // "PDF" stands for the printout's file
};

class PrintOffers : public ::testing::TestWithParam<PrintOffer> {};

// The print offer of a program window: asked unless printer.no; Yes prints the window as shown,
// on the printer or into a PDF the operator is told of.
TEST_P(PrintOffers, PrintTheWindowWhenTheOperatorSaysYes) {
    testing::TesterFixture fx;
    testing::RecordingWindowOutput output;
    fx.devices.windowOutput = &output;
    output.printer = GetParam().printer;
    if (GetParam().noPrinterMarker) fx.installDir.write("printer.no", "");
    // Only the question titled HARDCOPY gets the case's answer.
    const auto messages = testing::answerEveryMessage(fx.tester, {{"HARDCOPY", {GetParam().answer}}});
    offerWindowPrint(fx.tester, "torq_cal");

    // With no printer the printout goes to this file, under pictures in the installation folder,
    // and its path replaces PDF in the expected texts.
    const std::string pdf = (fx.installDir.path() / "pictures" / "torq_cal-1.pdf").string();
    auto withFile = [&](std::vector<std::string> texts) {
        // Only the first PDF in each text is replaced.
        for (auto& text : texts)
            if (const auto at = text.find("PDF"); at != std::string::npos) text.replace(at, 3, pdf);
        return texts;
    };
    EXPECT_EQ(testing::textsOf(*messages), withFile(GetParam().messages));
    EXPECT_EQ(output.calls, withFile(GetParam().calls));
}

// With the marker present the operator is not asked and nothing is printed, even with a printer
// and a yes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintOffers,
    ::testing::Values(
        PrintOffer{"Printer", false, "office", "yes", {"Print this form?"}, {"printWindow torq_cal  \"\" \"\""}},
        PrintOffer{"NoPrinter",
                   false,
                   "",
                   "yes",
                   {"Print this form?", "There is no printer here: the printout is the file PDF."},
                   {"printWindow torq_cal  \"\" \"PDF\""}},
        PrintOffer{"No", false, "office", "no", {"Print this form?"}, {}},
        PrintOffer{"PrinterNoMarker", true, "office", "yes", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gt
