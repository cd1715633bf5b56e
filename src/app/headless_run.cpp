/*
 * Runs the program without a window manager. The operator script, plus screenshot steps when they
 * are asked for, is parsed first. A Qt application on the offscreen platform then carries the same
 * renderer, widget, chart and output objects as the windowed run, while a VirtualHost drives time.
 * The script runner, hooked to screenshots and rig commands, starts before the program, and the
 * host runs until the program ends; syntax errors and script stops become the exit code.
 */
#include "app/headless_run.h"

#include <QApplication>
#include <iostream>

#include "app/program.h"
#include "app/rig_devices.h"
#include "automation/script_runner.h"
#include "core/item_reader.h"
#include "core/serial_date.h"
#include "core/virtual_host.h"
#include "qt/form_renderer.h"
#include "qt/program_window_widgets.h"
#include "qt/qcustomplot_charting.h"
#include "qt/qt_window_output.h"
#include "qt/screenshot.h"

namespace gt {

namespace {

// The bound passed to runUntil for the whole run, in seconds.
constexpr double aYearOfSeconds = 365.0 * 86400.0;

// The script's steps, and after them the picture asked for on the command line.
bool readSteps(const ProgramOptions& options, std::vector<ScriptStep>& steps) {
    try {
        if (!options.script.empty()) steps = parseOperatorScript(readFileBytes(options.script));
        if (!options.screenshot.empty()) {
            // Waits for the main window, saves it to the requested path, then ends the script.
            auto picture = parseOperatorScript("wait window mainmnu within 3600\nscreenshot mainmnu \"" +
                                               options.screenshot + "\"\nend\n");
            steps.insert(steps.end(), picture.begin(), picture.end());
        }
        return true;
    } catch (const std::exception& error) {
        // A script file that cannot be read and a script that does not parse both end up here.
        std::cerr << "gear-tester: " << options.script << ": " << error.what() << "\n";
        return false;
    }
}

}  // namespace

int runHeadless(const ProgramOptions& options, const std::filesystem::path& installDir) {
    std::vector<ScriptStep> steps;
    if (!readSteps(options, steps)) return 2;

    // Pictures are rendered without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "gear-tester";
    char* qtArgv[] = {name, nullptr};
    QApplication application(qtArgc, qtArgv);

    VirtualHost host(options.startSerial.value_or(serialNow()));
    if (options.speed) host.keepPace(*options.speed);
    RigDevices rig(options.rig, host, installDir, options.controllerAddress);
    Program program(host, rig.devices(), installDir);
    FormRenderer renderer(host, program.windows);
    ProgramWindowWidgets widgets(renderer, program.windows);
    QCustomPlotCharting charting(widgets);
    QtWindowOutput windowOutput(widgets);
    rig.devices().chartingLibrary = &charting;
    rig.devices().windowOutput = &windowOutput;

    ScriptHooks hooks;
    hooks.screenshot = [&](Form& window, const std::string& path) {
        // Brings the widgets up to date with the window's state before capturing it.
        renderer.sync();
        return saveScreenshot(renderer, window, path);
    };
    hooks.rig = [&](const std::vector<std::string>& words) { return rig.command(words); };
    hooks.controllerCommands = [&] { return rig.commandsSinceLastCall(); };

    try {
        ScriptRunner runner(program.tester, std::move(steps), std::move(hooks));
        runner.start();
        program.start();
        host.runUntil([&] { return program.ended(); }, aYearOfSeconds);
    } catch (const ScriptSyntaxError& error) {
        std::cerr << "gear-tester: " << options.script << ": " << error.what() << "\n";
        return 2;
    } catch (const ScriptStop& stop) {
        if (!stop.message.empty()) std::cerr << "gear-tester: " << stop.message << "\n";
        return stop.exitCode;
    }
    return 0;
}

}  // namespace gt
