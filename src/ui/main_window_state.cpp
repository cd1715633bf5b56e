/*
 * Updates the loaded main window as the test state and installation change: menu enabling, seal
 * entries, the status panel, Abort, unit captions, and the alarm and second-thermocouple rows.
 * Every function reaches the window through mainWindow, so the main window must be loaded first.
 * applyUnitLabels ends by calling showAlarmThermocouple, so the alarm limit is reformatted
 * whenever the units change.
 */
#include "ui/main_window_state.h"

#include <utility>

#include "core/format_mask.h"
#include "core/units.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace gt {

namespace {

// Visibility and enabling always move together, so a hidden control is also disabled.
void setShown(Control& control, bool shown) {
    control.visible = shown;
    control.enabled = shown;
}

}  // namespace

void setMenusEnabled(Tester& tester, bool general, bool stop, bool graphs) {
    auto& form = mainWindow(tester);
    const auto& installation = tester.state.installation;
    for (const char* menu : {"mnus", "mnue", "mnuc", "mnud", "mnusetup"}) form(menu).enabled = general;
    // Show Center Distance is left as it is on installations without the scale. Saved Graphs
    // changes only when its menu is managed.
    if (!installation.noCenterDistanceScale) form("mnuscd").enabled = general;
    if (installation.graphsMenuManaged) form("mnug").enabled = graphs;
    form("mnustp").enabled = stop;
}

void showSealsMenu(Tester& tester, bool noSeals) {
    auto& form = mainWindow(tester);
    setShown(form("mnuson"), noSeals);
    setShown(form("mnusoff"), !noSeals);
}

void showActionStatus(Tester& tester, const std::string& text) {
    auto& form = mainWindow(tester);
    // The text is set before the panel is shown, and the "Action Status" heading is shown with it.
    form("action_stat").caption = text;
    form("action_stat").visible = true;
    form("action_stat_label").visible = true;
}

void hideActionStatus(Tester& tester) {
    auto& form = mainWindow(tester);
    form("action_stat").visible = false;
    form("action_stat_label").visible = false;
}

void offerAbort(Tester& tester, bool offered) { setShown(mainWindow(tester)("Abort"), offered); }

void applyUnitLabels(Tester& tester) {
    auto& form = mainWindow(tester);
    const bool metric = tester.state.defaults.metricUnits;
    form("lrl", 1).caption = metric ? "Torque (N-m):" : "Torque (in-lb):";
    form("lrl", 2).caption = metric ? "Wear (mm.):" : "Wear (in.):";
    form("spdl", 2).caption = metric ? "Limit (mm.):" : "Limit (in.):";
    form("lrl", 5).caption = metric ? "Temp (°C):" : "Temp (°F):";
    form("Label10").caption = metric ? "Wear (mm.)" : "Wear (in.)";
    form("Label3").caption = metric ? "Temperature (°C)" : "Temperature (°F)";
    // The second legend names the second temperature on installations that plot it.
    if (form("Label11").caption.starts_with("2nd Temp"))
        form("Label11").caption = metric ? "2nd Temp (°C)" : "2nd Temp (°F)";
    form("lrl", 3).caption = metric ? "2nd Temp (°C):" : "2nd Temp (°F):";
    form("lrl", 8).caption = metric ? "Spindle Temp (°C):" : "Spindle Temp (°F):";
    form("spdl", 3).caption = metric ? "Limit (°C):" : "Limit (°F):";
    showAlarmThermocouple(tester);
}

void showAlarmThermocouple(Tester& tester) {
    const auto& state = tester.state;
    auto& form = mainWindow(tester);
    const bool shown = state.installation.alarmOption;
    for (auto [name, index] : {std::pair{"lrl", 8}, std::pair{"lr", 8}, std::pair{"spdl", 3}, std::pair{"spd", 3}})
        form(name, index).visible = shown;
    const double limit = state.installation.alarmValue;
    // Empty when the option is off or the limit is not positive. Otherwise the limit, held in °F,
    // is converted under metric units before formatting; for example, 200 is shown as 93.3.
    form("spd", 3).caption =
        shown && limit > 0 ? formatNumber(state.defaults.metricUnits ? celsiusFromFahrenheit(limit) : limit, "##0.0")
                           : std::string();
}

void applySecondThermocoupleLabels(Tester& tester) {
    const auto& installation = tester.state.installation;
    const bool secondThermocouple = tester.state.defaults.secondThermocouple;
    // The notice only informs the operator and changes no setting. The plot's second scale stays
    // with efficiency because the branch below acts only without efficiency.
    if (installation.efficiencyEnabled && installation.client2Option && secondThermocouple) {
        int style = style::ok;
        showMessage(
            tester,
            "Efficiency and 2nd TC are both active.  Efficiency will be plotted and 2nd TC will not be plotted.",
            "NOTICE", style);
    }

    auto& form = mainWindow(tester);
    // The reading row follows the second-thermocouple setting alone, whatever the installation
    // options.
    form("lrl", 3).visible = secondThermocouple;
    form("lr", 7).visible = secondThermocouple;

    // Without efficiency, the plot's second scale is free for the second temperature.
    if (!installation.efficiencyEnabled && installation.client2Option) {
        // The second curve's scale labels and legend follow the second thermocouple. Its legend
        // then gets the unit caption, which applyUnitLabels later keeps converting because it
        // starts with "2nd Temp".
        form("lbl_wt", 1).visible = secondThermocouple;
        form("lbl_wt", 4).visible = secondThermocouple;
        form("Label11").visible = secondThermocouple;
        if (secondThermocouple)
            form("Label11").caption = tester.state.defaults.metricUnits ? "2nd Temp (°C)" : "2nd Temp (°F)";
    }
}

}  // namespace gt
