// The live plot of a 1000-hour test with a record a minute (63,000 records wide): building its
// display list record by record, and painting the whole of it afresh at the window's size, as a
// resize, a screenshot or a new canvas makes the picture box do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <QApplication>

#include "core/format_mask.h"
#include "core/virtual_host.h"
#include "graphs/live_plot.h"
#include "qt/picture_widget.h"
#include "ui/main_window.h"

namespace {

constexpr int records = 63000;

// The main window of a 1000-hour test with efficiency, and the readings it shows over the
// test: wear creeping up with scatter, efficiency and temperature wandering around their means.
struct LongTest {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gt-bench-plot-" + std::to_string(::getpid()));
    gt::VirtualHost host{46027.5};
    gt::Devices devices;
    gt::Windows windows;
    gt::Tester tester{gt::TesterState{}, host, devices, windows};
    gt::Form* main = nullptr;

    LongTest() {
        std::filesystem::create_directories(folder);
        tester.state.installation.installDir = folder.string();
        tester.state.installation.efficiencyEnabled = true;
        tester.state.defaults.wearFailureLimit = 0.040;
        tester.state.defaults.recordIntervalMinutes = 1;
        tester.state.plots.plotState[gt::Plots::plotWidth] = records;
        main = &windows.load(gt::buildMainWindow(tester));
    }
    ~LongTest() { std::filesystem::remove_all(folder); }

    void plotWholeTest() {
        tester.state.plots.plotState[gt::Plots::recordsPlotted] = 0;
        (*main)("pic2").picture.clear();
        for (int i = 0; i < records; ++i) {
            const double scatter = std::sin(i * 12.9898) * 43758.5453;
            const double noise = scatter - std::floor(scatter) - 0.5;
            (*main)("lr", 2).caption = gt::formatNumber(0.035 * i / records + 0.004 * noise, "#0.000");
            (*main)("lr", 3).caption = gt::formatNumber(97 + 2 * std::sin(i / 700.0) + noise, "#0.0");
            (*main)("lr", 4).caption = gt::formatNumber(120 + 15 * std::sin(i / 3000.0) + 4 * noise, "#0.0");
            gt::plotReading(tester);
        }
    }
};

void LivePlotOfALongTest(benchmark::State& state) {
    LongTest test;
    for (auto _ : state) test.plotWholeTest();
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(LivePlotOfALongTest)->Unit(benchmark::kMillisecond);

void RepaintOfALongTestPlot(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "live_plot_repaint";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    LongTest test;
    test.plotWholeTest();
    gt::Picture& picture = (*test.main)("pic2").picture;
    gt::PictureWidget widget(nullptr);
    // The picture box's size on the main window (10455 x 3495 twips at 15 twips a pixel).
    widget.resize(697, 233);
    widget.mirror(picture, widget.font(), 1.0);
    for (auto _ : state) {
        ++picture.clearCount;  // tells the widget to paint its canvas afresh
        widget.mirror(picture, widget.font(), 1.0);
    }
}
BENCHMARK(RepaintOfALongTestPlot)->Unit(benchmark::kMillisecond);

}  // namespace
