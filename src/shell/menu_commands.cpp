/*
 * Binds the main window's menu entries, buttons and timers to their commands, and holds the seals
 * and exit commands itself. wireMenuCommands looks up each leaf menu entry by name in three
 * tables: plain commands, saved-graph selections and overlay graphs. It attaches a click handler
 * that captures the tester by reference, so the tester must outlive the form. The seals commands
 * keep noseals.yes in step with the menu, so the choice is kept at the next start.
 */
#include "shell/menu_commands.h"

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "backlash/backlash_gear_window.h"
#include "calibration/center_distance_zero.h"
#include "calibration/seal_torque_setting.h"
#include "calibration/seal_torque_window.h"
#include "calibration/torque_calibration_window.h"
#include "controller/controller_channel.h"
#include "controller/controller_watchdog.h"
#include "controller/drive_modes.h"
#include "core/errors.h"
#include "core/install_path.h"
#include "core/text_file.h"
#include "graphs/graph_actions.h"
#include "graphs/graph_window.h"
#include "graphs/saved_graphs.h"
#include "instruments/acquisition.h"
#include "instruments/center_distance_window.h"
#include "instruments/sound_analyzer.h"
#include "instruments/temperature_window.h"
#include "lab/catalogue_window.h"
#include "lab/event_log_window.h"
#include "lab/export_actions.h"
#include "lab/report_command.h"
#include "settings/default_settings_window.h"
#include "testrun/test_abort.h"
#include "testrun/test_start.h"
#include "testrun/test_stop.h"
#include "testrun/timer_ticks.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"
#include "ui/window_zoom.h"

namespace gt {

namespace {

// The marker whose presence means seals are off at the next start.
constexpr const char* noSealsMarker = "noseals.yes";

void warn(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "WARNING!", style);
}

}  // namespace

void noSealsCommand(Tester& tester) {
    // The menu and sealsOn change before the file does, so a failed remove still leaves seals on
    // for this run.
    showSealsMenu(tester, false);
    tester.state.installation.sealsOn = true;
    std::error_code error;
    // The error_code overload reports failure instead of throwing, and a file that is already
    // missing is not an error for remove.
    std::filesystem::remove(installPath(tester.state, noSealsMarker), error);
    if (error)
        warn(tester, std::string(noSealsMarker) + " could not be removed (" + error.message() +
                         ").  Seals are on now, but the next start of the program will find them off.");
    applySealTorqueSetting(tester);
}

void sealsOnCommand(Tester& tester) {
    showSealsMenu(tester, true);
    tester.state.installation.sealsOn = false;
    const auto marker = installPath(tester.state, noSealsMarker);
    // An existing marker is left as it is, since only its presence counts.
    if (!fileExists(marker)) {
        try {
            rewriteTextFile(marker, {"no seals"});
        } catch (const FileWriteError& error) {
            warn(tester, std::string(noSealsMarker) + " could not be written (" + error.what() +
                             ").  Seals are off now, but the next start of the program will find them on.");
        }
    }
    // Runs after sealsOn has its new value, as in noSealsCommand.
    applySealTorqueSetting(tester);
}

void exitCommand(Tester& tester) {
    // Without the machine, only the charting server is closed before the program is marked ended.
    if (!tester.state.installation.noHardwareMode) {
        // Exit always ends the program: a link that fails now is reported, and the rest still
        // closes.
        try {
            std::string mode = "OFF";
            setDriveMode(tester, mode);
        } catch (const ControllerError& error) {
            // A controller never reached during this run has not been told anything, so it is
            // not said to have refused to switch off.
            const std::string what = controllerNeverAnswered(tester.state)
                                         ? "The controller was not reachable at any time during this run: "
                                         : "The motors could not be switched off: ";
            int style = style::ok;
            showMessage(tester, what + error.what() + "\rUse the Emergency Stop button if a motor is still running.",
                        error.title, style);
        }
        // These run even when switching the motors off failed, because the catch lets control fall
        // through to them.
        disarmControllerWatchdogAtExit(tester);
        closeController(tester);
        closeAcquisition(tester);
        if (tester.state.installation.soundEnabled) stopSoundAnalyzer(tester);
    }
    closeChartingServer(tester);
    // Marks the program ended as the last step, after every close.
    tester.state.programEnded = true;
}

void wireMenuCommands(Tester& tester, Form& form) {
    // Maps command names to plain function pointers; the captureless lambdas convert to them and
    // fix the axis or the export format.
    const std::map<std::string, void (*)(Tester&)> commands{
        {"mnus", startTest},
        {"mnustp", stopTest},
        {"mnue", exitCommand},
        {"mnuson", noSealsCommand},
        {"mnusoff", sealsOnCommand},
        {"mnust", showTemperatures},
        {"mnusb", backlashMenuCommand},
        {"mnuclmt", [](Tester& t) { calibrateMotorTorque(t, "X"); }},
        {"mnucrmt", [](Tester& t) { calibrateMotorTorque(t, "Y"); }},
        {"mnucseal", determineSealTorque},
        {"mnuscd", showCenterDistance},
        {"mnurzd", resetZeroCenterDistance},
        {"mnud", defaultsCommand},
        {"mnuevl", showEventLog},
        {"mnucat", showCatalogue},
        {"mnuzin", zoomIn},
        {"mnuzout", zoomOut},
        {"mnuzact", zoomToActualSize},
        {"mnurep", lastTestReportCommand},
        // The lab's action, wired here above graphs/: the saved graphs' menu offers it.
        {"mnugxc", [](Tester& t) { exportChosenTest(t, ExportFormat::csv); }},
        {"mnugxh", [](Tester& t) { exportChosenTest(t, ExportFormat::hdf5); }},
    };
    // The saved graphs: which quantities each entry draws (wear, efficiency, IR temperature,
    // sound), and the quantity of each multiple-test entry.
    const std::map<std::string, std::array<int, 4>> savedGraphs{
        {"mnusgw", {1, 0, 0, 0}},  {"mnusge", {0, 1, 0, 0}},  {"mnusgi", {0, 0, 1, 0}},   {"mnusgs", {0, 0, 0, 1}},
        {"mnusgwe", {1, 1, 0, 0}}, {"mnusgwi", {1, 0, 1, 0}}, {"mnusgws", {1, 0, 0, 1}},  {"mnusgei", {0, 1, 1, 0}},
        {"mnusges", {0, 1, 0, 1}}, {"mnusgis", {0, 0, 1, 1}}, {"mnusgwei", {1, 1, 1, 0}}, {"mnusgwis", {1, 0, 1, 1}},
    };
    // Each overlay entry draws one quantity across several tests.
    const std::map<std::string, int> overlayGraphs{{"mnusgomw", graphParameter::wear},
                                                   {"mnusgome", graphParameter::efficiency},
                                                   {"mnusgomi", graphParameter::temperature},
                                                   {"mnusgoms", graphParameter::sound}};
    for (const auto& control : form.controls()) {
        // Only leaf menu entries, those with no menus under them, get a handler; other controls
        // and submenu headers are skipped.
        if (control->kind != ControlKind::Menu || !form.menusUnder(control->name).empty()) continue;
        Control& entry = *control;
        // The tables are tried in order, and a name found in none keeps whatever onClick it
        // already had.
        if (const auto command = commands.find(entry.name); command != commands.end())
            entry.onClick = [&tester, run = command->second] { run(tester); };
        else if (const auto graph = savedGraphs.find(entry.name); graph != savedGraphs.end())
            entry.onClick = [&tester, q = graph->second] { graphSavedTest(tester, q[0], q[1], q[2], q[3]); };
        else if (const auto overlay = overlayGraphs.find(entry.name); overlay != overlayGraphs.end())
            entry.onClick = [&tester, parameter = overlay->second] { graphParameterOverTests(tester, parameter); };
    }
    // Abort and pic2 are wired outside the loop because they are not menu entries; a click on the
    // form itself saves its picture.
    form("Abort").onClick = [&tester] { confirmAbort(tester); };
    form("pic2").onClick = [&tester] { graphActionDialog(tester); };
    form.onClick = [&tester] { saveWindowPicture(tester); };
}

void wireTimerTicks(Tester& tester) {
    // Both timer handlers capture the tester by reference, as the menu handlers do.
    tester.timers.readTimer.setOnTick([&tester] { readTimerTick(tester); });
    tester.timers.sealTorqueTimer.setOnTick([&tester] { sealTorqueTimerTick(tester); });
}

}  // namespace gt
