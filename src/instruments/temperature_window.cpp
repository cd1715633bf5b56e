#include "instruments/temperature_window.h"

#include <string>

#include "core/errors.h"
#include "core/format_mask.h"
#include "core/units.h"
#include "core/waits.h"
#include "instruments/acquisition.h"
#include "instruments/scan_table.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

constexpr const char* windowName = "tempread";
constexpr double refreshPauseSeconds = 3;

// Layout in twips: the names right-aligned on the left, the values beside them, Exit below.
constexpr int nameLeft = 240;
constexpr int nameWidth = 2295;
constexpr int valueLeft = 2655;
constexpr int valueWidth = 975;
constexpr int lineHeight = 255;
constexpr int firstLineTop = 360;
constexpr int secondLineTop = 840;

Control& addName(Form& form, const char* name, const char* caption, int top) {
    auto& label = form.add(ControlKind::Label, name, caption, {nameLeft, top, nameWidth, lineHeight});
    label.alignment = Alignment::Right;
    return label;
}

Control& addValue(Form& form, const char* name, int top) {
    return form.add(ControlKind::Label, name, "", {valueLeft, top, valueWidth, lineHeight});
}

double shownDegrees(const TesterState& state, double fahrenheit) {
    return state.defaults.metricUnits ? celsiusFromFahrenheit(fahrenheit) : fahrenheit;
}

// The window converts for itself: the readings stay in °F for everyone else who reads them, such
// as a reading cycle of a test started right after the window closes.
void showReading(Tester& tester, Form& form) {
    const auto& state = tester.state;
    const auto& reading = state.instruments.instrumentReading;
    form("Label3").caption = formatNumber(shownDegrees(state, reading[scanEntry::infrared]), "###.0");
    form("Label4").caption = formatNumber(shownDegrees(state, reading[scanEntry::secondThermocouple]), "###.0");
}

void reportFailedReading(Tester& tester, const std::string& what) {
    int style = style::ok;
    showMessage(tester, "The temperatures could not be read:\r" + what, "ERROR!", style);
}

// Reads and shows until Exit. A failing unit or controller link ends the window here, reported,
// rather than leave it open with the menus busy behind it.
void refreshUntilExit(Tester& tester, Form& form) {
    const auto& flags = tester.state.dialog;
    try {
        for (tester.host.processEvents(); !flags.dialogDone; tester.host.processEvents()) {
            readInstruments(tester);
            showReading(tester, form);
            waitSeconds(tester.host, refreshPauseSeconds);
        }
    } catch (const AcquisitionError& error) {
        reportFailedReading(tester, error.what());
    } catch (const ControllerError& error) {
        reportFailedReading(tester, error.what());
    }
}

}  // namespace

std::unique_ptr<Form> buildTemperatureWindow(Tester& tester) {
    auto form = std::make_unique<Form>(windowName, "Temperature Readings", Rect{0, 0, 4200, 2400});
    form->controlBox = false;
    addName(*form, "Label1", "Infrared Probe (°F):", firstLineTop);
    addValue(*form, "Label3", firstLineTop);
    addName(*form, "Label2", "2nd Probe (°F):", secondLineTop).visible = false;
    addValue(*form, "Label4", secondLineTop).visible = false;
    auto& exit = form->add(ControlKind::Button, "Command1", "Exit", {1440, 1320, 1215, 375});
    exit.onClick = [&tester] { tester.state.dialog.dialogDone = true; };
    return form;
}

void loadTemperatureWindow(Tester& tester, Form& form) {
    const auto& defaults = tester.state.defaults;
    if (defaults.metricUnits) {
        form("Label1").caption = "Infrared Probe (°C):";
        form("Label2").caption = "2nd Probe (°C):";
    }
    if (defaults.secondThermocouple) {
        form("Label2").visible = true;
        form("Label4").visible = true;
    }
}

void showTemperatures(Tester& tester) {
    setMenusEnabled(tester, false, false, false);
    tester.state.dialog.dialogDone = false;
    auto window = buildTemperatureWindow(tester);
    loadTemperatureWindow(tester, *window);
    Form& form = tester.windows.load(std::move(window));
    form.visible = true;
    refreshUntilExit(tester, form);
    tester.windows.unload(windowName);
    setMenusEnabled(tester, true, false, true);
}

}  // namespace gt
