// A saved graph of a 1000-hour test with a record a minute (60,000 records): the run file read,
// thinned to its envelope and drawn into the graph window offscreen and kept as a PNG picture,
// beside gnuplot drawing all 60,000 records of the same file into a PNG of the same size. The
// two take turns in one loop, so they are timed on one machine under one load; the goals: ours
// under 50 ms of CPU, and at least twice as fast as gnuplot (the printed gnuplot/ours ratio).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QWidget>

#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/virtual_host.h"
#include "core/windows.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_thinning.h"
#include "graphs/graph_window.h"
#include "graphs/run_file.h"
#include "qt/form_renderer.h"
#include "qt/program_window_widgets.h"
#include "qt/qcustomplot_charting.h"
#include "ui/main_window.h"

namespace {

constexpr int records = 60000;
constexpr int pictureWidth = 630;
constexpr int pictureHeight = 453;

QApplication& application() {
    static int argc = 1;
    static char name[] = "saved_graph_drawing";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

// An installation holding the run file of a 1000-hour test: wear creeping up with scatter,
// efficiency and temperature wandering about their means.
struct LongRunFile {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gt-bench-graph-" + std::to_string(::getpid()));
    std::filesystem::path runFile = folder / "T1000.run";

    LongRunFile() {
        std::filesystem::create_directories(folder);
        std::string text = "Date/Time, Encoder Diff(in.), Blank, IR Temp(deg F), Sound(dB)\r\n";
        for (int i = 0; i < records; ++i) {
            const double scatter = std::sin(i * 12.9898) * 43758.5453;
            const double noise = scatter - std::floor(scatter) - 0.5;
            text += gt::printForm(46027.5 + i / 1440.0) + ", " +
                    gt::formatNumber(0.035 * i / records + 0.004 * noise, "###0.0000") + ", " +
                    gt::formatNumber(97 + 2 * std::sin(i / 700.0) + noise, "##0") + ", " +
                    gt::formatNumber(120 + 15 * std::sin(i / 3000.0) + 4 * noise, "##0.00") + ", 0.0\r\n";
        }
        FILE* file = std::fopen(runFile.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    ~LongRunFile() { std::filesystem::remove_all(folder); }
};

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// The program with its graph window, drawn by the Qt charting library offscreen.
struct GraphProgram {
    gt::VirtualHost host{46027.5};
    gt::Devices devices;
    gt::Windows windows;
    gt::Tester tester{gt::TesterState{}, host, devices, windows};
    gt::FormRenderer renderer{host, windows};
    gt::ProgramWindowWidgets widgets{renderer, windows};
    gt::QCustomPlotCharting charting{widgets};

    explicit GraphProgram(const std::filesystem::path& folder) {
        tester.state.installation.installDir = folder.string();
        tester.state.installation.plotColor = {0, 9, 2, 12, 11, 5};
        devices.chartingLibrary = &charting;
        windows.load(gt::buildMainWindow(tester));
        gt::openChartingServer(tester);
    }

    // CPU seconds of each step of one drawing.
    struct Steps {
        double readAndThin = 0, draw = 0, keep = 0;
    };

    // Read, thin and draw the wear of the whole test, then keep the window's picture.
    Steps drawWholeTest(const std::filesystem::path& runFile, const std::filesystem::path& picture) {
        const double start = processCpuSeconds();
        const auto read = gt::readRunFile(runFile, false, tester.state.plots);
        const auto& plots = tester.state.plots;
        const auto used = gt::thinToColumns(plots.graphTime, plots.graphColumn[1], 1, read.count);
        gt::GraphPanel panel{"Wear (in.)", true, {}};
        for (int record : used) {
            panel.curve.time.push_back(tester.state.plots.graphTime[static_cast<std::size_t>(record)]);
            panel.curve.value.push_back(tester.state.plots.graphColumn[1][static_cast<std::size_t>(record)]);
        }
        const double thinned = processCpuSeconds();
        gt::closeGraphWindow(tester);
        windows.collectUnloaded();
        gt::showGraphWindow(tester);
        gt::drawPanels(tester, "T1000(blue)", {panel}, gt::timeAxisStyle(gt::mostGraphPoints));
        const QPixmap shown = widgets.inside("gg")->grab();
        const double drawn = processCpuSeconds();
        shown.save(QString::fromStdString(picture.string()), "PNG");
        const double kept = processCpuSeconds();
        return {thinned - start, drawn - thinned, kept - drawn};
    }
};

// The reading and thinning alone, the part that grows with the test's length.
void RunFileOfALongTestReadAndThinned(benchmark::State& state) {
    LongRunFile file;
    gt::Plots plots;
    for (auto _ : state) {
        const auto read = gt::readRunFile(file.runFile, false, plots);
        benchmark::DoNotOptimize(gt::thinToColumns(plots.graphTime, plots.graphColumn[1], 1, read.count));
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(RunFileOfALongTestReadAndThinned)->Unit(benchmark::kMillisecond)->UseRealTime();

double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Runs a shell command and waits for it; true when it succeeded. Spawned, not forked as
// std::system does: a fork leaves every page of this process copy-on-write, and our next drawing
// would pay a page fault for each page it writes, a cost of the benchmark and not of the program.
bool runCommand(const std::string& command) {
    const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string gnuplotCommand(const LongRunFile& file) {
    return "gnuplot -e \"set terminal png size " + std::to_string(pictureWidth) + "," + std::to_string(pictureHeight) +
           "; set output '" + (file.folder / "gnuplot.png").string() +
           "'; set datafile separator ','; set xlabel 'Time (minutes)'; set ylabel 'Wear (in.)';"
           " plot '" +
           file.runFile.string() + "' every ::1 using ((column(1)-46027.5)*1440):2 with lines title 'T1000'\"";
}

// Ours and gnuplot in turn, each iteration one of each, after one drawing of ours that is not
// timed: the first drawing of a program loads the fonts and the library's state once, the
// steady state is what every later graph costs. Reported per drawing: our CPU and wall
// milliseconds, and our CPU in its steps (reading and thinning, drawing into the window, keeping
// the PNG); gnuplot's CPU (that of the child process) and wall milliseconds; gnuplot's wall time
// over ours.
void SavedGraphBesideGnuplot(benchmark::State& state) {
    application();
    LongRunFile file;
    GraphProgram program(file.folder);
    const std::string command = gnuplotCommand(file);
    program.drawWholeTest(file.runFile, file.folder / "graph.png");
    double oursCpu = 0, oursWall = 0, gnuplotCpu = 0, gnuplotWall = 0;
    GraphProgram::Steps steps;
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds(), wall0 = wallSeconds();
        const auto drawing = program.drawWholeTest(file.runFile, file.folder / "graph.png");
        const double cpu1 = processCpuSeconds(), wall1 = wallSeconds(), children0 = childrenCpuSeconds();
        if (!runCommand(command)) {
            state.SkipWithError("gnuplot did not draw the file");
            break;
        }
        const double wall2 = wallSeconds();
        oursCpu += cpu1 - cpu0;
        oursWall += wall1 - wall0;
        steps.readAndThin += drawing.readAndThin;
        steps.draw += drawing.draw;
        steps.keep += drawing.keep;
        gnuplotCpu += childrenCpuSeconds() - children0;
        gnuplotWall += wall2 - wall1;
    }
    const auto drawings = static_cast<double>(state.iterations());
    if (drawings == 0 || oursWall <= 0) return;
    state.counters["ours_cpu_ms"] = 1000 * oursCpu / drawings;
    state.counters["ours_wall_ms"] = 1000 * oursWall / drawings;
    state.counters["read_thin_cpu_ms"] = 1000 * steps.readAndThin / drawings;
    state.counters["draw_cpu_ms"] = 1000 * steps.draw / drawings;
    state.counters["png_cpu_ms"] = 1000 * steps.keep / drawings;
    state.counters["gnuplot_cpu_ms"] = 1000 * gnuplotCpu / drawings;
    state.counters["gnuplot_wall_ms"] = 1000 * gnuplotWall / drawings;
    state.counters["gnuplot_over_ours"] = gnuplotWall / oursWall;
}
BENCHMARK(SavedGraphBesideGnuplot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
