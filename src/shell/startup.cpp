#include "shell/startup.h"

#include <functional>
#include <optional>
#include <string>

#include "aids/event_log.h"
#include "aids/telemetry.h"
#include "backlash/backlash_pass.h"
#include "backlash/backlash_schedule_window.h"
#include "calibration/calibration_file.h"
#include "controller/controller_channel.h"
#include "controller/controller_watchdog.h"
#include "controller/drive_modes.h"
#include "core/errors.h"
#include "core/main_timers.h"
#include "graphs/graph_window.h"
#include "graphs/live_plot.h"
#include "instruments/acquisition.h"
#include "instruments/center_distance.h"
#include "instruments/sound_analyzer.h"
#include "lab/catalogue_window.h"
#include "settings/default_settings_file.h"
#include "shell/installation_markers.h"
#include "shell/long_test_aid_markers.h"
#include "shell/machine_constants.h"
#include "shell/menu_commands.h"
#include "testrun/interrupted_test.h"
#include "testrun/test_archive.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"
#include "ui/phase_banner.h"
#include "ui/window_zoom.h"

namespace gt {

namespace {

constexpr const char* programTitle = "ZDQ-M5 Gear Tester Software (2.10h)";

// The fields whose resting value is not zero, empty or false and that no file sets.
void setRestingValues(TesterState& state) {
    state.readings.recentReadingIndex = -1;
    state.calibration.sealReadingIndex = {-1, -1};
    state.instruments.daqHandle = -1;
    state.instruments.dioBoardNumber = 1;
}

// A start-up step whose failure reaches here (a controller link that raises, an acquisition unit
// that stops answering) is reported, and the start-up goes on as for every other failure.
void goOnAfterFailure(Tester& tester, const std::function<void()>& step) {
    try {
        step();
    } catch (const ControllerError& error) {
        int style = style::ok;
        showMessage(tester, error.what(), error.title, style);
    } catch (const std::exception& error) {
        int style = style::ok;
        showMessage(tester, error.what(), "ERROR!", style);
    }
}

void recoverInterruptedTest(Tester& tester) {
    std::optional<ArchiveNote> finished;
    goOnAfterFailure(tester, [&] { finished = finishInterruptedArchive(tester); });
    if (finished) {
        int style = style::ok;
        showMessage(tester,
                    "The archiving of the last test, " + finished->testName +
                        ", had been cut short.  It has been finished: its files are in " + finished->folderText + ".",
                    "WARNING!", style);
        tester.state.testSetup[setupRow::nameAndOperator][0] = finished->testName;
        return;
    }
    if (!markerPresent(tester, "m1.run")) return;
    int style = style::ok;
    showMessage(tester,
                "The last test had not been stopped properly.  The files are being renamed.  If the test was not "
                "complete, you will need to assign a new filename and start a new test.",
                "WARNING!", style);
    goOnAfterFailure(tester,
                     [&] { tester.state.testSetup[setupRow::nameAndOperator][0] = archiveInterruptedTest(tester); });
}

}  // namespace

void runStartup(Tester& tester) {
    auto& installation = tester.state.installation;
    setRestingValues(tester.state);
    tester.timers.stop();

    if (openChartingServer(tester) == -1) {
        showSystemMessage(tester, "Didn't open");
        tester.state.programEnded = true;
        return;
    }

    readPlotColors(tester);
    readMachineMarkers(tester);
    if (installation.noHardwareMode) installation.noCenterDistanceScale = true;
    if (!installation.client2Option) {
        auto& showCenterDistance = mainWindow(tester)("mnuscd");
        showCenterDistance.enabled = false;
        showCenterDistance.visible = false;
    }
    // The files of a test cut short are put in their archive before anything else is read: no
    // other installation file can keep them in the working folder.
    recoverInterruptedTest(tester);
    readOptionMarkers(tester);
    installation.graphsMenuManaged = true;
    readSoundMarker(tester);
    readEfficiencyMarker(tester);
    readSealsMarker(tester);
    // An aid's file that the system refuses is that aid's problem, reported as such.
    goOnAfterFailure(tester, [&] { readLongTestAidMarkers(tester); });
    goOnAfterFailure(tester, [&] { openTelemetry(tester); });

    loadCalibration(tester);

    if (!installation.noHardwareMode) {
        goOnAfterFailure(tester, [&] { openAcquisition(tester); });
        goOnAfterFailure(tester, [&] { openController(tester); });
        // A controller the opening could not reach has been reported once; asking it again
        // would only repeat the failure, after its time-out.
        if (!controllerNeverAnswered(tester.state)) {
            goOnAfterFailure(tester, [&] {
                std::string mode = "off";
                setDriveMode(tester, mode);
            });
            goOnAfterFailure(tester, [&] { loadControllerWatchdog(tester); });
        }
        if (!installation.noCenterDistanceScale) goOnAfterFailure(tester, [&] { openEncoderBoard(tester); });
    }

    loadDefaults(tester);
    applySecondThermocoupleLabels(tester);
    showAlarmThermocouple(tester);
    readMachineConstants(tester);

    if (installation.soundEnabled) startSoundAnalyzer(tester);

    installation.programTitle = programTitle;
    showPhaseBanner(tester);
    if (tester.state.defaults.metricUnits) applyUnitLabels(tester);
}

Form& loadMainWindow(Tester& tester) {
    auto& form = tester.windows.load(buildMainWindow(tester));
    wireMenuCommands(tester, form);
    // Before any window shows, so that the start-up's own messages come at the operator's zoom.
    loadWindowZoom(tester);
    tester.testRunHooks.plotReading = plotReading;
    tester.testRunHooks.clearPlot = clearPlot;
    tester.testRunHooks.measureBacklashDuringTest = [](Tester& t, std::string& axis) {
        measureBacklashDuringTest(t, axis);
    };
    tester.testRunHooks.scheduleBacklashChecks = runBacklashSchedule;
    tester.testRunHooks.testArchived = refreshOpenCatalogue;
    hookEventLog(tester);
    wireTimerTicks(tester);
    runStartup(tester);
    if (!tester.state.programEnded) form.visible = true;
    return form;
}

}  // namespace gt
