#include "ui/main_window_state.h"

#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace gt {

namespace {

void setShown(Control& control, bool shown) {
    control.visible = shown;
    control.enabled = shown;
}

}  // namespace

void setMenusEnabled(Tester& tester, bool general, bool stop, bool graphs) {
    auto& form = mainWindow(tester);
    const auto& installation = tester.state.installation;
    for (const char* menu : {"mnus", "mnue", "mnuc", "mnud", "mnusetup"}) form(menu).enabled = general;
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
}

void applySecondThermocoupleLabels(Tester& tester) {
    const auto& installation = tester.state.installation;
    const bool secondThermocouple = tester.state.defaults.secondThermocouple;
    if (installation.efficiencyEnabled && installation.client2Option && secondThermocouple) {
        int style = style::ok;
        showMessage(
            tester,
            "Efficiency and 2nd TC are both active.  Efficiency will be plotted and 2nd TC will not be plotted.",
            "NOTICE", style);
    }

    auto& form = mainWindow(tester);
    form("lrl", 3).visible = secondThermocouple;
    form("lr", 7).visible = secondThermocouple;

    // Without efficiency, the plot's second scale is free for the second temperature.
    if (!installation.efficiencyEnabled && installation.client2Option) {
        form("lbl_wt", 1).visible = secondThermocouple;
        form("lbl_wt", 4).visible = secondThermocouple;
        form("Label11").visible = secondThermocouple;
        if (secondThermocouple) form("Label11").caption = "2nd Temp";
    }
}

}  // namespace gt
