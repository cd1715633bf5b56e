#include <gtest/gtest.h>

#include <zlib.h>
#include <regex>

#include "core/form_events.h"
#include "graphs/graph_fixture.h"
#include "graphs/graph_window.h"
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
    fx.answer({"gear7"}, {"0", "600"}, {{"HARDCOPY", {"yes"}}});
    fx.whenShown("gg", [&](Form& gg) { clickWindow(fx.host, gg); });
    graphSavedTest(fx.tester, 1, 0, 1, 0);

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
}

// A program window printed where there is no printer: the live plot, as shown, on one PDF page.
TEST(WindowPrintout, IsTheWindowAsShownOnOnePdfPage) {
    testing::GraphFixture fx;
    FormRenderer renderer(fx.host, fx.windows);
    ProgramWindowWidgets widgets(renderer, fx.windows);
    QtWindowOutput output(widgets);
    fx.devices.windowOutput = &output;
    fx.installDir.write("printer.no", "");
    (*fx.main)("pic2").picture.line(0, 0, 1, 1, colors::red);
    fx.answer({}, {});
    printWindow(fx.tester, "mainmnu", "pic2");

    ASSERT_TRUE(fx.installDir.exists("pictures/mainmnu-1.pdf"));
    const std::string pdf = fx.installDir.read("pictures/mainmnu-1.pdf");
    const std::regex page("/Type\\s*/Page[^s]");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
    EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
}

}  // namespace
}  // namespace gt
