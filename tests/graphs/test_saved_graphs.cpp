#include <gtest/gtest.h>

#include <regex>

#include "core/form_events.h"
#include "graphs/graph_fixture.h"
#include "graphs/saved_graphs.h"

namespace gt {
namespace {

using testing::GraphFixture;
using testing::graphTranscript;
using testing::textsOf;

// The start and end times as the operator gives them, for a graph of one test.
std::deque<std::optional<std::string>> range(const std::string& start, const std::string& end) { return {start, end}; }

struct OneTestGraph {
    const char* entry;
    std::array<int, 4> quantities;
    const char* transcript;
};

class OneTestGraphs : public ::testing::TestWithParam<OneTestGraph> {};

// Six records five minutes apart, the whole test: every panel's calls, from the window's extents
// to the closing of the library's window after the click and the print question.
TEST_P(OneTestGraphs, CallTheChartingLibraryAsTheTranscriptSays) {
    GraphFixture fx;
    fx.storeTest("gear7", fx.runFile(6, 5));
    fx.answer({"gear7"}, range("0", "30"));
    const auto& q = GetParam().quantities;
    graphSavedTest(fx.tester, q[0], q[1], q[2], q[3]);

    const std::string calls = fx.chartingCalls();
    EXPECT_EQ(calls, graphTranscript(GetParam().transcript, calls));
    EXPECT_EQ(textsOf(*fx.messages), std::vector<std::string>{"Print this graph?"});
    EXPECT_EQ(fx.windows.find("gg"), nullptr);
    EXPECT_FALSE(fx.installDir.exists("gg.opn"));
}

INSTANTIATE_TEST_SUITE_P(Panels, OneTestGraphs,
                         ::testing::Values(OneTestGraph{"Wear", {1, 0, 0, 0}, "one_test_wear.txt"},
                                           OneTestGraph{"Wear/Efficiency", {1, 1, 0, 0}, "one_test_two_panels.txt"},
                                           OneTestGraph{
                                               "Wear/IRTemperature/Sound", {1, 0, 1, 1}, "one_test_three_panels.txt"}),
                         [](const auto& info) { return std::string(info.param.transcript).substr(0, 13); });

// Five tests of different lengths and intervals, wear over the time all of them reach.
TEST(OverlayGraph, CallsTheChartingLibraryAsTheTranscriptSays) {
    GraphFixture fx;
    fx.storeTest("gear1", fx.runFile(6, 5, 0.001));
    fx.storeTest("gear2", fx.runFile(5, 5, 0.002));
    fx.storeTest("gear3", fx.runFile(9, 3, 0.0015));
    fx.storeTest("gear4", fx.runFile(4, 10, 0.003));
    fx.storeTest("gear5", fx.runFile(7, 5, 0.0005));
    fx.answer({"gear1", "gear2", "gear3", "gear4", "gear5"}, range("0", "25"));
    graphParameterOverTests(fx.tester, 1);

    const std::string calls = fx.chartingCalls();
    EXPECT_EQ(calls, graphTranscript("overlay_five_tests.txt", calls));
    EXPECT_EQ(textsOf(*fx.messages), std::vector<std::string>{"Print this graph?"});
    ASSERT_EQ(fx.choosers->size(), 5u);
    EXPECT_EQ((*fx.choosers)[0].caption, "1st Worksheet");
    EXPECT_EQ((*fx.choosers)[4].caption, "5th Worksheet");
    // Every archived test is offered, sorted.
    EXPECT_EQ((*fx.choosers)[0].offered, (std::vector<std::string>{"gear1", "gear2", "gear3", "gear4", "gear5"}));
}

// A test with fewer than two records between the start and end times has no curve to draw (its
// share of the points would be a division by zero): the operator is told which one.
TEST(OverlayGraph, ATestWithoutTwoRecordsInTheRangeIsNamed) {
    GraphFixture fx;
    fx.storeTest("gear1", fx.runFile(6, 5));
    fx.storeTest("gear4", fx.runFile(4, 10));
    fx.answer({"gear1", "gear4", ""}, range("0", "20"));
    graphParameterOverTests(fx.tester, 1);
    EXPECT_EQ(textsOf(*fx.messages),
              std::vector<std::string>{
                  "gear4.run - fewer than two records between the start and end times: nothing to draw"});
    EXPECT_EQ(fx.chartingCalls(), "");
}

// How a graph command ends before drawing: what the operator is told, and that nothing was
// drawn.
struct RefusedGraph {
    const char* name;
    const char* chosen;
    int records;
    std::vector<std::string> messages;
};

class RefusedGraphs : public ::testing::TestWithParam<RefusedGraph> {};

TEST_P(RefusedGraphs, TellTheOperatorAndDrawNothing) {
    GraphFixture fx;
    fx.storeTest("gear7", fx.runFile(GetParam().records, 5));
    fx.answer({GetParam().chosen}, range("0", "30"));
    graphSavedTest(fx.tester, 1, 0, 0, 0);
    EXPECT_EQ(textsOf(*fx.messages), GetParam().messages);
    EXPECT_EQ(fx.chartingCalls(), "");
    EXPECT_EQ(fx.windows.find("gg"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedGraphs,
                         ::testing::Values(RefusedGraph{"ThreeRecords", "gear7", 3, {"Not enough points to graph"}},
                                           RefusedGraph{"NoCurrentTest", "m1", 10, {"Current test doesn't have data"}},
                                           RefusedGraph{"UnknownTest", "gear9", 10, {"gear9 NOT FOUND"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SavedGraph, FourRecordsAreDrawnAndTheCurrentTestIsTitledInBalance) {
    GraphFixture fx;
    fx.installDir.write("m1.stp", "T17\r\nsmith\r\n");
    fx.installDir.write("m1.run", fx.runFile(4, 5));
    fx.answer({"M1"}, range("0", "25"));
    graphSavedTest(fx.tester, 1, 0, 0, 0);
    const std::string calls = fx.chartingCalls();
    EXPECT_NE(calls.find("setAmplitudes(4, 1, [0.001 0.002 0.003 0.004])"), std::string::npos) << calls;
    EXPECT_NE(calls.find("setTitleGraph(\"Current test (blue)\")"), std::string::npos) << calls;
}

TEST(SavedGraph, LinesThatAreNoRecordsAreSkippedAndCounted) {
    GraphFixture fx;
    std::string run = fx.runFile(6, 5);
    run.insert(run.find("\r\n", run.find("\r\n") + 2) + 2, "garbled\r\n 46027.4, .0011\r\n");
    fx.storeTest("gear7", run);
    fx.answer({"gear7"}, range("0", "30"));
    graphSavedTest(fx.tester, 1, 0, 0, 0);
    EXPECT_EQ(textsOf(*fx.messages),
              (std::vector<std::string>{
                  "2 lines of gear7.run held no record and were left out of the graph (the first, line 3: "
                  "\"garbled\").",
                  "Print this graph?"}));
    EXPECT_NE(fx.chartingCalls().find("setAmplitudes(6, 1,"), std::string::npos);
}

// The start prompt repeats until some record is at or after it, the end prompt until it leaves
// records after the start; the proposed end is the last record's time.
TEST(SavedGraph, TimePromptsRepeatUntilTheRangeHoldsRecords) {
    GraphFixture fx;
    fx.storeTest("gear7", fx.runFile(6, 5));
    fx.answer({"gear7"}, {"40", "10", "10", "5", "15"});
    graphSavedTest(fx.tester, 1, 0, 0, 0);
    using testing::AskedPrompt;
    EXPECT_EQ(fx.prompts(), (std::vector<AskedPrompt>{{"Input start time for graph", "0"},
                                                      {"Input start time for graph", "0"},
                                                      {"Input end time for graph", "30"},
                                                      {"Input end time for graph", "30"},
                                                      {"Input end time for graph", "30"}}));
    // From 10 (the second record) to 15, the end included.
    EXPECT_NE(fx.chartingCalls().find("setDistances(2, [10 15])"), std::string::npos);
}

TEST(SavedGraph, TheClickWaitEndsWhenTheGraphWindowIsClosedAnotherWay) {
    GraphFixture fx;
    fx.charting.clickComes = false;
    fx.storeTest("gear7", fx.runFile(6, 5));
    fx.answer({"gear7"}, range("0", "30"));
    fx.whenShown("gg", [&](Form& gg) { clickWindow(fx.host, gg); });
    graphSavedTest(fx.tester, 1, 0, 0, 0);
    EXPECT_EQ(fx.windows.find("gg"), nullptr);
    EXPECT_EQ(textsOf(*fx.messages), std::vector<std::string>{"Print this graph?"});
    EXPECT_NE(fx.chartingCalls().find("closeWindow(1) -> 0"), std::string::npos);
}

// A second graph chosen while the first waits for its click closes the first without the print
// question (and with the library's window in it), and the first's wait ends with it.
TEST(SavedGraph, AGraphChosenDuringTheClickWaitReplacesTheOpenOne) {
    GraphFixture fx;
    fx.charting.clickComes = false;
    fx.storeTest("gear7", fx.runFile(6, 5));
    fx.storeTest("gear8", fx.runFile(8, 5));
    fx.answer({"gear7", "gear8"}, {"0", "30", "0", "40"});
    bool second = false;
    fx.whenShown("gg", [&](Form&) {
        fx.host.postWindowEvent([&] {
            second = true;
            fx.charting.clickComes = true;  // the second graph is clicked at once
            graphSavedTest(fx.tester, 0, 0, 0, 1);
        });
    });
    graphSavedTest(fx.tester, 1, 0, 0, 0);
    EXPECT_TRUE(second);
    EXPECT_EQ(textsOf(*fx.messages), std::vector<std::string>{"Print this graph?"});
    const std::string calls = fx.chartingCalls();
    const auto firstClosed = calls.find("closeWindow(1) -> 0");
    const auto secondOpened = calls.find("openChildWindow(\"gg\"", calls.find("openChildWindow") + 1);
    ASSERT_NE(firstClosed, std::string::npos) << calls;
    EXPECT_LT(firstClosed, secondOpened);
    EXPECT_NE(calls.find("closeWindow(3) -> 0"), std::string::npos) << calls;
    EXPECT_EQ(fx.windows.find("gg"), nullptr);
}

struct GraphPrint {
    const char* name;
    const char* printer;
    bool noPrinterMarker;
    std::vector<std::string> expectedCalls;
    std::vector<std::string> messages;
};

class GraphPrints : public ::testing::TestWithParam<GraphPrint> {};

// The printing calls made, the time printed left out: the operator's answers take time of their
// own (the Qt printout's test reads the date on the page).
std::vector<std::string> printingCalls(GraphFixture& fx) {
    const std::regex printed("Printed \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
    std::vector<std::string> printing;
    for (const auto& call : fx.charting.calls)
        if (call.find("Print") != std::string::npos || call.find("print") != std::string::npos)
            printing.push_back(std::regex_replace(call, printed, "Printed <time>"));
    return printing;
}

// Yes to "Print this graph?": the printer when there is one, else a PDF the operator is told of;
// printer.no takes the question away.
TEST_P(GraphPrints, GoWhereThereIsAPrinter) {
    GraphFixture fx;
    fx.windowOutput.printer = GetParam().printer;
    if (GetParam().noPrinterMarker) fx.installDir.write("printer.no", "");
    fx.storeTest("gear7", fx.runFile(6, 5));
    fx.answer({"gear7"}, range("0", "30"), {{"HARDCOPY", {"yes"}}});
    graphSavedTest(fx.tester, 1, 0, 0, 0);

    const auto printing = printingCalls(fx);
    const std::string pdf = (fx.installDir.path() / "pictures" / "gg-1.pdf").string();
    std::vector<std::string> expected;
    for (std::string call : GetParam().expectedCalls) {
        if (const auto at = call.find("PDF"); at != std::string::npos) call.replace(at, 3, pdf);
        expected.push_back(call);
    }
    EXPECT_EQ(printing, expected);
    std::vector<std::string> messages;
    for (std::string text : GetParam().messages) {
        if (const auto at = text.find("PDF"); at != std::string::npos) text.replace(at, 3, pdf);
        messages.push_back(text);
    }
    EXPECT_EQ(textsOf(*fx.messages), messages);
}

// The graph's title, the test's set-up as its .stp holds it (the fixture's names the operator
// alone), the date printed.
const std::string heading = "setPrintHeading([gear7(blue) | gear7: operator smith | Printed <time>]) -> 0";

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphPrints,
    ::testing::Values(
        GraphPrint{"Printer",
                   "office",
                   false,
                   {"openPrinter(\"\", \"\", 1) -> 0", heading, "printOut(0, 1, 2) -> 0", "closePrinter() -> 0"},
                   {"Print this graph?"}},
        GraphPrint{"NoPrinter",
                   "",
                   false,
                   {"openPrinter(\"\", \"PDF\", 1) -> 0", heading, "printOut(0, 1, 2) -> 0", "closePrinter() -> 0"},
                   {"Print this graph?", "There is no printer here: the printout is the file PDF."}},
        GraphPrint{"PrinterNoMarker", "office", true, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A graph of two tests printed: each test's line of set-up under the title, in the files' units,
// what a set-up leaves empty left out.
TEST(OverlayPrint, HeadsThePrintoutWithEachTestsSetUp) {
    GraphFixture fx;
    fx.storeTest("gear1", fx.runFile(6, 5, 0.001));
    fx.installDir.write("3-2026/gear1/gear1.stp",
                        "gear1\r\njones\r\n32\r\n32\r\n8\r\n8\r\n20\r\n20\r\nsteel\r\nbronze\r\n4.000\r\n1000\r\n"
                        "100\r\n1000\r\n");
    fx.storeTest("gear2", fx.runFile(5, 5, 0.002));
    fx.answer({"gear1", "gear2", ""}, range("0", "20"), {{"HARDCOPY", {"yes"}}});
    graphParameterOverTests(fx.tester, 1);

    const auto printing = printingCalls(fx);
    ASSERT_EQ(printing.size(), 4u);
    EXPECT_EQ(printing[1],
              "setPrintHeading([gear1 (blue) vs gear2 (green) | gear1: torque 100 in-lb, speed 1000 RPM, "
              "steel / bronze, 32 teeth, 1000 h, operator jones | gear2: operator smith | "
              "Printed <time>]) -> 0");
}

}  // namespace
}  // namespace gt
