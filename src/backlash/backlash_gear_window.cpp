/*
 * Builds and drives the window where the operator enters how many teeth to check and each gear's
 * teeth, Dp (or module in metric units) and pressure angle before measuring backlash.
 * backlashMenuCommand builds the form, fills it from the set-up file and history lists, loads and
 * shows it, and then loops: when waitForDialogFlag returns, Finished ends the loop through
 * dialogCancelled, while Start or Enter, through acceptGears, set dialogDone, and each accepted
 * entry runs measureBacklash on X and shows the position and average. acceptGears validates the
 * fields, copies them into state.testSetup, converts module to Dp and adds the values to the
 * history lists. The Same as Left box copies the left gear's fields into the right gear's.
 */
#include "backlash/backlash_gear_window.h"

#include <array>
#include <tuple>

#include "backlash/measure_backlash.h"
#include "core/format_mask.h"
#include "core/install_path.h"
#include "core/modal.h"
#include "core/numeric_text.h"
#include "core/text_file.h"
#include "core/units.h"
#include "instruments/center_distance.h"
#include "testrun/history_lists.h"
#include "testrun/setup_files.h"
#include "testrun/setup_units.h"
#include "testrun/test_file_names.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

// Used both to build the window and to unload it by name at the end.
constexpr const char* windowName = "sbkm5";
constexpr int enterKey = 13;

// Layout in twips.
constexpr int labelLeft = 240;
constexpr int labelWidth = 1800;
constexpr int leftGearColumn = 2160;
constexpr int rightGearColumn = 4320;
constexpr int fieldWidth = 1935;
constexpr int fieldHeight = 315;
constexpr int labelHeight = 255;
constexpr std::array<int, 3> gearRowTops{1080, 1560, 2040};
constexpr int buttonTop = 3000;
constexpr int buttonWidth = 1455;
constexpr int buttonHeight = 420;

// The three fields of a gear with the label of their row and the set-up row they fill.
constexpr std::array<const char*, 3> gearFields{"nt", "dp", "pa"};
constexpr std::array<const char*, 3> gearLabels{"# of Teeth:", "Dp:", "Pressure Angle:"};
// Index i of gearFields, gearLabels and gearRows describes one row, and the history lists in
// acceptGears follow the same order, so all must change together.
constexpr std::array<int, 3> gearRows{setupRow::teeth, setupRow::dp, setupRow::pressureAngle};

// A message box titled "ERROR!" with only an OK button.
void error(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

// Index 0 is the left gear's control and 1 the right gear's; the right one takes the left one's
// text.
void copyLeftGearField(Form& form, const char* name) { form(name, 1).text = form(name, 0).text; }

// Hidden on each accept and on loading, so results of an earlier measurement never stand beside
// changed entries.
void hideResults(Form& form) {
    form("Label2").visible = false;
    form("Label7").visible = false;
}

// Also unchecks Same as Left, so later edits of the left gear are no longer copied; the result
// labels are left as they are.
void clearForm(Form& form) {
    form("nttc").text.clear();
    for (const char* name : gearFields) {
        form(name, 0).text.clear();
        form(name, 1).text.clear();
    }
    form("Check1").checked = false;
}

// A value the measurement divides by or steps with: teeth, Dp (or module) and pressure angle of
// both gears must be above 0.
bool gearsComplete(const Form& form) {
    // Example: a right gear with Dp left at 0 makes this false, and the accept stops with
    // "Required data is missing."
    for (const char* name : gearFields)
        for (int gear = 0; gear < 2; ++gear)
            if (!(numericValue(form(name, gear).text) > 0)) return false;
    return true;
}

void acceptGears(Tester& tester, Form& form) {
    auto& state = tester.state;
    auto& setup = state.testSetup;
    hideResults(form);
    // The teeth to check are stored before any check, and so is every gear field below, so
    // state.testSetup holds the entered texts even when the accept is refused.
    const std::string teethToCheck = formatNumber(numericValue(form("nttc").text), "##0");
    state.test.teethToCheck = teethToCheck;
    for (int gear = 0; gear < 2; ++gear)
        for (std::size_t field = 0; field < gearFields.size(); ++field)
            setup[gearRows[field]][gear] = form(gearFields[field], gear).text;
    if (teethToCheck.empty() || numericValue(teethToCheck) < 1) {
        error(tester, "Must check at least 1 tooth.");
        form.setFocus(form("nttc"));
        return;
    }
    if (!gearsComplete(form)) {
        error(tester, "Required data is missing.");
        return;
    }
    // Example: with 40 teeth on the right gear, 45 teeth to check is refused and the focus goes
    // back to the count.
    const double rightTeeth = numericValue(setup[setupRow::teeth][1]);
    if (numericValue(teethToCheck) > rightTeeth) {
        error(tester, "Can not check more teeth than the right gear has (" + setup[setupRow::teeth][1] + ").");
        form.setFocus(form("nttc"));
        return;
    }
    // In metric units the Dp fields hold a module; it is converted only after every check passes,
    // so the history lists and the measurement get Dp values.
    if (state.defaults.metricUnits)
        for (int gear = 0; gear < 2; ++gear) setup[setupRow::dp][gear] = dpFromModule(setup[setupRow::dp][gear]);
    constexpr std::array<const char*, 3> lists{historyList::nt, historyList::dp, historyList::pa};
    for (std::size_t field = 0; field < gearFields.size(); ++field)
        for (int gear = 0; gear < 2; ++gear)
            addToHistoryList(installPath(state, lists[field]), setup[gearRows[field]][gear]);
    // Setting dialogDone last means the menu command's loop measures only accepted entries.
    state.dialog.dialogDone = true;
}

void connectEvents(Tester& tester, Form& form) {
    // The teeth-to-check box and all six gear fields accept the entry on Enter.
    std::vector<Control*> enterFields{&form("nttc")};
    for (const char* name : gearFields) {
        enterFields.push_back(&form(name, 0));
        enterFields.push_back(&form(name, 1));
    }
    for (Control* field : enterFields) {
        // The handlers capture the Form object itself, which stays where it is when its owning
        // pointer moves into tester.windows.
        field->onKeyPress = [&tester, &form, field](int& keyAscii) {
            if (keyAscii != enterKey) return;
            // Setting the key to 0 swallows the Enter so the control gets no key.
            keyAscii = 0;
            // Enter leaves no field: Same as Left copies here what leaving it would have.
            if (field->index == 0 && form("Check1").checked) copyLeftGearField(form, field->name.c_str());
            acceptGears(tester, form);
        };
    }
    // Leaving a left gear field copies it into the right gear's only while Same as Left is
    // checked.
    for (const char* name : gearFields)
        form(name, 0).onLostFocus = [&form, name] {
            if (form("Check1").checked) copyLeftGearField(form, name);
        };
    form("Check1").onClick = [&form] {
        // Copies all three fields on every click, whether the click leaves the box checked or not.
        for (const char* name : gearFields) copyLeftGearField(form, name);
    };
    form("Clear_Form").onClick = [&form] { clearForm(form); };
    form("Start").onClick = [&tester, &form] { acceptGears(tester, form); };
    // The button captioned Finished ends the menu command's loop.
    form("Cancel").onClick = [&tester] { tester.state.dialog.dialogCancelled = true; };
}

void showResults(Tester& tester, Form& form, double backlash) {
    const bool si = tester.state.defaults.metricUnits;
    for (const char* name : {"Label2", "Label7"}) {
        form(name).font.name = "Tahoma";
        form(name).font.size = 14;
    }
    double position = 0;
    // position comes back in inches, or -1 when the linear encoder is not initialized.
    readCenterDistance(tester, position);
    auto& place = form("Label2");
    if (position == -1)
        place.caption = "Linear encoder is not initialized.";
    else
        place.caption = si ? "Actual Current Position (mm.): " + formatNumber(position * millimetresPerInch, "##0.00")
                           : "Actual Current Position (in.): " + formatNumber(position, "0.0000");
    place.visible = true;
    auto& average = form("Label7");
    // Example: a backlash of 0.0032 in shows as "0.0032" in inches or "0.08" in millimetres.
    average.caption = si ? "Average Backlash (mm.): " + formatNumber(backlash * millimetresPerInch, "##0.00")
                         : "Average Backlash (in.): " + formatNumber(backlash, "0.0000");
    average.visible = true;
}

}  // namespace

std::unique_ptr<Form> buildBacklashGearWindow(Tester& tester) {
    // Sizes and positions are in twips; the window has no control box, so Finished is the way out.
    auto form = std::make_unique<Form>(windowName, "Set-Up Gears - Backlash", Rect{0, 0, 6600, 5280});
    form->controlBox = false;
    auto& prompt =
        form->add(ControlKind::Label, "Label1",
                  "Number of teeth to check:", {labelLeft, 270, leftGearColumn - labelLeft - 120, labelHeight});
    prompt.alignment = Alignment::Right;
    form->add(ControlKind::TextBox, "nttc", "", {leftGearColumn, 240, 975, fieldHeight});
    for (auto [name, caption, left] : {std::tuple{"left_heading", "Left Gear", leftGearColumn},
                                       std::tuple{"right_heading", "Right Gear", rightGearColumn}}) {
        auto& heading = form->add(ControlKind::Label, name, caption, {left, 720, fieldWidth, labelHeight});
        heading.alignment = Alignment::Center;
        heading.font.bold = true;
    }
    for (std::size_t row = 0; row < gearFields.size(); ++row) {
        const int top = gearRowTops[row];
        auto& label = form->add(ControlKind::Label, std::string(gearFields[row]) + "_label", gearLabels[row],
                                {labelLeft, top + 30, labelWidth, labelHeight});
        label.alignment = Alignment::Right;
        for (int gear = 0; gear < 2; ++gear)
            form->add(ControlKind::ComboBox, gearFields[row], gear, "",
                      {gear == 0 ? leftGearColumn : rightGearColumn, top, fieldWidth, fieldHeight})
                .sorted = true;
    }
    form->add(ControlKind::CheckBox, "Check1", "Same as Left", {rightGearColumn, 2520, fieldWidth, labelHeight});
    form->add(ControlKind::Button, "Clear_Form", "Clear Form", {labelLeft, buttonTop, buttonWidth, buttonHeight});
    form->add(ControlKind::Button, "Start", "Start", {2520, buttonTop, buttonWidth, buttonHeight});
    form->add(ControlKind::Button, "Cancel", "Finished", {4800, buttonTop, buttonWidth, buttonHeight});
    // The two result labels stay hidden until showResults fills them after a measurement.
    form->add(ControlKind::Label, "Label2", "", {labelLeft, 3720, 6000, 375}).visible = false;
    form->add(ControlKind::Label, "Label7", "", {labelLeft, 4200, 6000, 375}).visible = false;
    connectEvents(tester, *form);
    return form;
}

void loadBacklashGearWindow(Tester& tester, Form& form) {
    auto& state = tester.state;
    const bool si = state.defaults.metricUnits;
    hideResults(form);
    const auto setupFile = installPath(state, setupFileName);
    // Without a set-up file the fields start empty; with one, state.testSetup is replaced by its
    // contents.
    if (fileExists(setupFile)) {
        state.testSetup = readSetupFile(setupFile);
        for (int gear = 0; gear < 2; ++gear) {
            const auto& setup = state.testSetup;
            form("nt", gear).text = setup[setupRow::teeth][gear];
            // The set-up file holds Dp, so in metric units the field shows it as a module.
            form("dp", gear).text = si ? moduleFieldText(setup[setupRow::dp][gear]) : setup[setupRow::dp][gear];
            form("pa", gear).text = setup[setupRow::pressureAngle][gear];
        }
    }
    if (si) form("dp_label").caption = "Module:";
    // Every history entry goes into both gears' lists; in metric units Dp entries are shown as
    // modules through moduleListText.
    auto fill = [&](const char* list, const char* field, std::string (*shown)(const std::string&)) {
        for (const auto& entry : readHistoryList(installPath(state, list)))
            for (int gear = 0; gear < 2; ++gear) form(field, gear).addItem(shown ? shown(entry) : entry);
    };
    fill(historyList::nt, "nt", nullptr);
    fill(historyList::pa, "pa", nullptr);
    fill(historyList::dp, "dp", si ? moduleListText : nullptr);
}

void backlashMenuCommand(Tester& tester) {
    auto& state = tester.state;
    auto& flags = state.dialog;
    // Menus stay disabled while the window is up and are enabled again after it is unloaded.
    setMenusEnabled(tester, false, false, false);
    // Flags left over from an earlier dialog are cleared before the window can be used.
    flags.dialogDone = flags.dialogCancelled = false;
    // Cleared here so that only an abort during this command ends the loop after a measurement.
    state.test.abortRequested = false;
    auto window = buildBacklashGearWindow(tester);
    loadBacklashGearWindow(tester, *window);
    Form& form = tester.windows.load(std::move(window));
    form.setFocus(form("nttc"));
    form.visible = true;
    for (;;) {
        waitForDialogFlag(tester);
        if (flags.dialogCancelled) break;
        // Cleared before measuring so the next pass waits for a new Start or Enter.
        flags.dialogDone = false;
        std::string axis = "X";
        // Only the X axis is measured from this window.
        const double backlash = measureBacklash(tester, axis);
        showResults(tester, form, backlash);
        // An abort during the measurement closes the window once its results have been shown.
        if (state.test.abortRequested) break;
    }
    tester.windows.unload(windowName);
    setMenusEnabled(tester, true, false, true);
}

}  // namespace gt
