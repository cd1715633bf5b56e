#include <gtest/gtest.h>

#include <zlib.h>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "core/form_events.h"
#include "core/serial_date.h"
#include "graphs/graph_actions.h"
#include "graphs/graph_fixture.h"
#include "graphs/graph_window.h"
#include "graphs/live_plot.h"
#include "graphs/saved_graphs.h"
#include "qt/form_renderer.h"
#include "qt/program_window_widgets.h"
#include "qt/qcustomplot_charting.h"
#include "qt/qt_window_output.h"
#include "ui/window_printing.h"

namespace gt {
namespace {

// The content streams of a PDF, inflated: what is drawn on its pages.
std::string pageContents(const std::string& pdf) {
    std::string contents;
    for (std::size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at + 1)) {
        const std::size_t begin = at + 7;
        const std::size_t end = pdf.find("endstream", begin);
        if (end == std::string::npos) break;
        std::string inflated(1 << 22, '\0');
        uLongf size = inflated.size();
        if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                       reinterpret_cast<const Bytef*>(pdf.data() + begin), end - begin) == Z_OK)
            contents += inflated.substr(0, size);
        at = end;
    }
    return contents;
}

// The text of a PDF as pdftotext reads it, one line per line of the page.
std::string pdfText(const std::filesystem::path& pdf) {
    const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
    FILE* reader = popen(command.c_str(), "r");
    if (!reader) return {};
    std::string text;
    char buffer[4096];
    for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, reader)) > 0;) text.append(buffer, read);
    pclose(reader);
    return text;
}

// pdftotext spaces words by their gaps on the page: "2 h" may come out as "2h".
std::string unspaced(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The page says when it was printed ("printed 2026-01-05 12:00:00", in either case), by the
// program's clock while it printed: the operator's answers around the print take time of their own.
void expectPrintedBetween(const std::string& text, const std::string& before, const std::string& after) {
    std::smatch found;
    ASSERT_TRUE(std::regex_search(text, found, std::regex("[Pp]rinted (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)")))
        << text;
    EXPECT_GE(found[1].str(), before);
    EXPECT_LE(found[1].str(), after);
}

// A graph drawn by the Qt charting library into the graph window, printed with Yes to the print
// question on a machine without a printer: one PDF page, with the test's curve drawn on it.
TEST(GraphPrintout, IsOnePdfPageWithTheGraphOnIt) {
    testing::GraphFixture fx;
    FormRenderer renderer(fx.host, fx.windows);
    ProgramWindowWidgets widgets(renderer, fx.windows);
    QCustomPlotCharting drawing(widgets);
    fx.devices.chartingLibrary = &drawing;
    ASSERT_EQ(openChartingServer(fx.tester), 1);

    fx.storeTest("gear7", fx.runFile(120, 5));
    fx.installDir.write("3-2026/gear7/gear7.stp",
                        "gear7\r\nsmith\r\n32\r\n32\r\n8\r\n8\r\n20\r\n20\r\nsteel\r\nbronze\r\n4.000\r\n1000\r\n"
                        "100\r\n1000\r\n");
    fx.answer({"gear7"}, {"0", "600"}, {{"HARDCOPY", {"yes"}}});
    fx.whenShown("gg", [&](Form& gg) { clickWindow(fx.host, gg); });
    const std::string before = dateTimeText(fx.host.now());
    graphSavedTest(fx.tester, 1, 0, 1, 0);
    const std::string after = dateTimeText(fx.host.now());

    ASSERT_TRUE(fx.installDir.exists("pictures/gg-1.pdf"));
    const std::string pdf = fx.installDir.read("pictures/gg-1.pdf");
    const std::regex page("/Type\\s*/Page[^s]");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
    const std::string drawn = pageContents(pdf);
    // Each panel's curve is stroked in the first plot colour, blue, through every one of its
    // 120 records.
    int curves = 0;
    for (std::size_t at = drawn.find("0 0 1 SCN"); at != std::string::npos; at = drawn.find("0 0 1 SCN", at + 1)) {
        const std::size_t next = drawn.find("SCN", at + 9);
        const std::string curve = drawn.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const std::regex corner("\\sl\\n");
        EXPECT_EQ(std::distance(std::sregex_iterator(curve.begin(), curve.end(), corner), std::sregex_iterator()), 119);
        ++curves;
    }
    EXPECT_EQ(curves, 2) << drawn.substr(0, 4000);
    // Above the graph, as text: its title, the test's set-up, the date printed.
    const std::string text = pdfText(fx.installDir.path() / "pictures" / "gg-1.pdf");
    for (const std::string& line :
         {std::string("gear7(blue)"),
          std::string("gear7: torque 100 in-lb, speed 1000 RPM, steel / bronze, 32 teeth, 1000 h, operator smith")})
        EXPECT_NE(unspaced(text).find(unspaced(line)), std::string::npos) << line << " is not on the page:\n" << text;
    expectPrintedBetween(text, before, after);
}

// The program's windows on screen, printed where there is no printer: to PDF files.
struct WindowsPrintedToPdf {
    testing::GraphFixture fx;
    FormRenderer renderer{fx.host, fx.windows};
    ProgramWindowWidgets widgets{renderer, fx.windows};
    QtWindowOutput output{widgets};
    WindowsPrintedToPdf() {
        fx.devices.windowOutput = &output;
        fx.installDir.write("printer.no", "");
    }
};

// A program window printed where there is no printer: the live plot, as shown, on one PDF page.
TEST(WindowPrintout, IsTheWindowAsShownOnOnePdfPage) {
    WindowsPrintedToPdf printing;
    auto& fx = printing.fx;
    (*fx.main)("pic2").picture.line(0, 0, 1, 1, colors::red);
    fx.answer({}, {});
    printWindow(fx.tester, "mainmnu", "pic2");

    ASSERT_TRUE(fx.installDir.exists("pictures/mainmnu-1.pdf"));
    const std::string pdf = fx.installDir.read("pictures/mainmnu-1.pdf");
    const std::regex page("/Type\\s*/Page[^s]");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
    EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
}

// The live plot of a running test printed where there is no printer: one PDF page that reads,
// as text, the test and its operator, when it started and was printed, the scales of the three
// traces with their legends and units, and the time under the ticks.
TEST(LivePlotPrintout, ReadsTheTestTheDatesTheScalesLegendsAndTimeAxis) {
    WindowsPrintedToPdf printing;
    auto& fx = printing.fx;
    auto& state = fx.tester.state;
    state.testSetup[setupRow::nameAndOperator] = {"T42", "smith"};
    state.test.startTime = 46027.25;
    state.defaults.wearFailureLimit = 0.040;
    state.defaults.recordIntervalMinutes = 5;
    state.plots.plotState[Plots::plotWidth] = 126;  // a 10-hour test
    for (const char* wear : {"0.0010", "0.0020", "0.0030"}) {
        (*fx.main)("lr", 2).caption = wear;
        (*fx.main)("lr", 3).caption = "92";
        (*fx.main)("lr", 4).caption = "140.5";
        plotReading(fx.tester);
    }
    fx.answer({}, {}, {{"Graph Action", {"yes"}}});
    const std::string before = dateTimeText(fx.host.now());
    graphActionDialog(fx.tester);
    const std::string after = dateTimeText(fx.host.now());

    const auto pdf = fx.installDir.path() / "pictures" / "mainmnu-1.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string bytes = fx.installDir.read("pictures/mainmnu-1.pdf");
    const std::regex page("/Type\\s*/Page[^s]");
    EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()), 1);
    const std::string text = pdfText(pdf);
    std::vector<std::string> expected{"Test T42, operator smith",
                                      "Started 2026-01-05 06:00:00",
                                      "Wear (in.)",
                                      "Efficiency (%)",
                                      "Temperature",
                                      "(°F)",
                                      "Entire Test",
                                      "2 h",
                                      "8 h"};
    for (int scale = 0; scale < 6; ++scale)
        if (scale != 1 && scale != 4) expected.push_back((*fx.main)("lbl_wt", scale).caption);
    for (const auto& shown : expected) {
        ASSERT_FALSE(shown.empty());
        EXPECT_NE(unspaced(text).find(unspaced(shown)), std::string::npos) << shown << " is not on the page:\n" << text;
    }
    expectPrintedBetween(text, before, after);
}

}  // namespace
}  // namespace gt
