/*
 * Runs the program in Qt windows on a QtHost at the requested speed (1 by default), wiring the
 * renderer, widgets, charts and window output to the rig's devices before the program starts.
 */
#include "app/windowed_run.h"

#include <QApplication>

#include "app/program.h"
#include "app/rig_devices.h"
#include "qt/form_renderer.h"
#include "qt/program_window_widgets.h"
#include "qt/qcustomplot_charting.h"
#include "qt/qt_host.h"
#include "qt/qt_window_output.h"

namespace gt {

int runWindowed(int argc, char** argv, const ProgramOptions& options, const std::filesystem::path& installDir) {
    QApplication application(argc, argv);
    QtHost host(options.speed.value_or(1));
    RigDevices rig(options.rig, host, installDir, options.controllerAddress);
    Program program(host, rig.devices(), installDir);
    FormRenderer renderer(host, program.windows);
    host.setRenderer(&renderer);
    ProgramWindowWidgets widgets(renderer, program.windows);
    QCustomPlotCharting charting(widgets);
    QtWindowOutput windowOutput(widgets);
    rig.devices().chartingLibrary = &charting;
    rig.devices().windowOutput = &windowOutput;

    program.start();
    // The idle loop: the program only reacts from here on, until Exit.
    while (!program.ended()) {
        // Each pass blocks until Qt has events, then brings the widgets in line with the forms and
        // drops unloaded windows, until the program records its end.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        renderer.sync();
        program.windows.collectUnloaded();
    }
    return 0;
}

}  // namespace gt
