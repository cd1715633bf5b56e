/*
 * Manages the "gg" graph window and the charting library's server. showGraphWindow loads the
 * window, writes the gg.opn marker and counts the graph in graphsShown. closeGraphWindow unloads
 * the window, or deletes a leftover marker when no window is loaded, with graphClosing set so the
 * unload skips the print question. Every unload deletes the marker, may offer a printout and
 * closes the library's child window. waitForGraphClick polls until a click, or until the window is
 * gone, replaced by a newer graph, or the program has ended.
 */
#include "graphs/graph_window.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/errors.h"
#include "core/install_path.h"
#include "core/serial_date.h"
#include "core/text_file.h"
#include "core/waits.h"
#include "ui/dialogs.h"
#include "ui/window_printing.h"

namespace gt {

namespace {

constexpr const char* graphWindowName = "gg";
constexpr const char* openMarker = "gg.opn";
constexpr int mouseClickMessage = 1025;
constexpr int reportClicks = 2;

void deleteOpenMarker(Tester& tester) {
    std::error_code ignored;  // a marker that cannot be deleted only makes the next graph close nothing
    std::filesystem::remove(installPath(tester.state, openMarker), ignored);
}

void graphWindowUnloading(Tester& tester) {
    auto& plots = tester.state.plots;
    deleteOpenMarker(tester);
    // graphClosing is only true while closeGraphWindow unloads the window, so a graph closed by
    // the program is not offered for printing; only a close by the operator asks.
    if (!plots.graphClosing && printOffered(tester)) {
        int style = style::yesNoDefaultNo;
        showMessage(tester, "Print this graph?", "HARDCOPY", style);
        if (style == answer::yes) printChartingGraph(tester);
    }
    // Closed for a new graph or not, the library's window in it goes with it.
    if (plots.graphChildWindow != -1) tester.devices.chartingLibrary->closeWindow(plots.graphChildWindow);
    plots.graphChildWindow = -1;
}

std::unique_ptr<Form> buildGraphWindow(Tester& tester) {
    auto form = std::make_unique<Form>(graphWindowName, "Tribometer Graphs", Rect{960, 960, 9450, 6795});
    form->backColor = colors::white;
    form->font.bold = true;
    // A click on the form closes it only while it is shown; the unload then runs
    // graphWindowUnloading.
    form->onClick = [&tester] {
        if (Form* window = tester.windows.find(graphWindowName); window && window->visible)
            tester.windows.unload(graphWindowName);
    };
    form->onUnload = [&tester] { graphWindowUnloading(tester); };
    return form;
}

bool graphStillShown(Tester& tester, int graph) {
    const Form* window = tester.windows.find(graphWindowName);
    // Comparing the graph number ends a wait for an older graph as soon as a newer one has been
    // shown.
    return window && window->visible && tester.state.plots.graphsShown == graph && !tester.state.programEnded;
}

}  // namespace

int openChartingServer(Tester& tester) { return tester.devices.chartingLibrary->openServer("", "C"); }

void closeChartingServer(Tester& tester) { tester.devices.chartingLibrary->closeServer(); }

void closeGraphWindow(Tester& tester) {
    const bool loaded = tester.windows.find(graphWindowName) != nullptr;
    // When no window is loaded and no marker is left there is nothing to close.
    if (!loaded && !fileExists(installPath(tester.state, openMarker))) return;
    auto& plots = tester.state.plots;
    // The flag is set only around the unload or marker deletion and cleared afterwards, so later
    // closes by the operator still offer printing.
    plots.graphClosing = true;
    if (loaded)
        tester.windows.unload(graphWindowName);
    else
        deleteOpenMarker(tester);
    plots.graphClosing = false;
}

Form& showGraphWindow(Tester& tester) {
    auto& form = tester.windows.load(buildGraphWindow(tester));
    try {
        rewriteTextFile(installPath(tester.state, openMarker), {"yes"});
    } catch (const FileWriteError&) {
        // Without the marker the next graph finds no window to close, and closes it by its own
        // load instead; nothing the operator needs to hear about.
    }
    // The count goes up before the window is shown; waitForGraphClick takes this number to know
    // which graph it waits for.
    ++tester.state.plots.graphsShown;
    form.visible = true;
    return form;
}

void waitForGraphClick(Tester& tester) {
    auto& chart = *tester.devices.chartingLibrary;
    const int graph = tester.state.plots.graphsShown;
    // The library is asked to report clicks on the graph window, which mouseStatus then returns.
    chart.notifyMouse(graphWindowName, mouseClickMessage, reportClicks);
    // Status 1 is a click; -1 a library that lost the graph, which no click will end.
    while (graphStillShown(tester, graph) && chart.mouseStatus() == 0) pauseBriefly(tester.host);
    // The window is unloaded only if it still belongs to this graph; when the loop ended because
    // it was closed, replaced or the program ended, it is left as it is.
    if (graphStillShown(tester, graph)) tester.windows.unload(graphWindowName);
}

void printChartingGraph(Tester& tester) {
    const auto destination = choosePrintDestination(tester, graphWindowName);
    if (!destination) return;
    auto& chart = *tester.devices.chartingLibrary;
    chart.openPrinter(destination->device, destination->port, 1);
    // The heading is copied, so the "Printed" line does not stay in the stored heading for the
    // next printout.
    std::vector<std::string> heading = tester.state.plots.graphHeading;
    heading.push_back("Printed " + dateTimeText(tester.host.now()));
    chart.setPrintHeading(heading);
    chart.printOut(0, 1, 2);
    chart.closePrinter();
    tellWherePrinted(tester, *destination);
}

}  // namespace gt
