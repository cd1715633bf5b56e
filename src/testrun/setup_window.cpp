/*
 * Builds and runs the modal set-up window. buildSetupWindow lays out labels, combo boxes, the
 * duration options and the buttons in twips, then wires their events. loadSetupWindow fills the
 * fields from the last set-up, converting to SI where set, relabels the SI fields and loads the
 * history drop-downs. Start and Enter in an entry field both go to acceptTestSetup, while Cancel
 * only sets dialogCancelled. With Same as Left ticked, the right gear's fields get the left ones
 * on a click, on leaving a left field and on Enter.
 */
#include "testrun/setup_window.h"

#include <array>
#include <string>
#include <vector>

#include "core/form_events.h"
#include "core/install_path.h"
#include "core/modal.h"
#include "core/text_file.h"
#include "testrun/history_lists.h"
#include "testrun/setup_files.h"
#include "testrun/setup_start.h"
#include "testrun/setup_units.h"
#include "testrun/test_file_names.h"

namespace gt {

namespace {

// This is the key code compared in onKeyPress.
constexpr int enterKey = 13;

// Layout in twips: labels on the left, the left gear's fields, then the right gear's.
constexpr int labelLeft = 240;
constexpr int labelHeight = 255;
constexpr int fieldHeight = 315;
constexpr int leftGearColumn = 3180;
constexpr int rightGearColumn = 5640;
constexpr int gearFieldWidth = 2175;
// The gear rows sit 480 twips apart.
constexpr std::array<int, 4> gearRowTops{1200, 1680, 2160, 2640};
constexpr int testFieldColumn = 5160;
constexpr int testFieldWidth = 2655;
constexpr int buttonTop = 6300;
constexpr int buttonWidth = 1575;
constexpr int buttonHeight = 420;

// The four fields of a gear, by control name, with the label of their row.
constexpr std::array<const char*, 4> gearFields{"nt", "dp", "pa", "mat"};
constexpr std::array<const char*, 4> gearLabels{"# of Teeth:", "Dp:", "Pressure Angle:", "Material:"};

Control& addLabel(Form& form, const std::string& name, const std::string& caption, Rect rect) {
    auto& label = form.add(ControlKind::Label, name, caption, rect);
    label.alignment = Alignment::Right;
    return label;
}

Control& addCombo(Form& form, const std::string& name, int index, Rect rect) {
    // The gear fields share a name and are told apart by index 0 (left) and 1 (right); the other
    // fields pass -1.
    auto& combo = form.add(ControlKind::ComboBox, name, index, "", rect);
    combo.sorted = true;
    return combo;
}

void addGearRows(Form& form) {
    auto& left =
        form.add(ControlKind::Label, "left_heading", "Left Gear", {leftGearColumn, 840, gearFieldWidth, labelHeight});
    auto& right = form.add(ControlKind::Label, "right_heading", "Right Gear",
                           {rightGearColumn, 840, gearFieldWidth, labelHeight});
    for (auto* heading : {&left, &right}) {
        heading->alignment = Alignment::Center;
        heading->font.bold = true;
    }
    for (std::size_t row = 0; row < gearFields.size(); ++row) {
        const int top = gearRowTops[row];
        addLabel(form, std::string(gearFields[row]) + "_label", gearLabels[row],
                 {labelLeft, top + 30, leftGearColumn - labelLeft - 120, labelHeight});
        addCombo(form, gearFields[row], 0, {leftGearColumn, top, gearFieldWidth, fieldHeight});
        addCombo(form, gearFields[row], 1, {rightGearColumn, top, gearFieldWidth, fieldHeight});
    }
    // Check1 is the Same as Left box read by the copy events.
    form.add(ControlKind::CheckBox, "Check1", "Same as Left", {rightGearColumn, 3120, gearFieldWidth, labelHeight});
}

void addTestRows(Form& form) {
    struct Row {
        const char* field;
        const char* caption;
        int top;
    };
    for (auto [field, caption, top] :
         {Row{"ocd", "Operating Center Distance (in.):", 3600}, Row{"lgs", "Left Gear Speed (RPM):", 4080},
          Row{"tor", "Torque (in-lb):", 4560}}) {
        addLabel(form, std::string(field) + "_label", caption,
                 {labelLeft, top + 30, testFieldColumn - labelLeft - 120, labelHeight});
        addCombo(form, field, -1, {testFieldColumn, top, testFieldWidth, fieldHeight});
    }

    form.add(ControlKind::Frame, "duration_frame", "Test Duration:", {labelLeft, 5040, 4800, 975});
    // Positions inside the frame are the frame's own.
    auto& hours = form.add(ControlKind::OptionButton, "hours", "Hours", {240, 300, 1935, labelHeight});
    auto& millions =
        form.add(ControlKind::OptionButton, "Million_Cycles", "Million Cycles", {240, 600, 1935, labelHeight});
    // Positions inside the frame are relative because both options are parented to it.
    hours.parent = millions.parent = "duration_frame";
    hours.checked = true;

    addCombo(form, "tdh", -1, {testFieldColumn, 5400, testFieldWidth, fieldHeight});
    // This sits on the same rectangle as tdh; showDurationField makes one of the two visible.
    auto& millionsField = addCombo(form, "tdmc", -1, {testFieldColumn, 5400, testFieldWidth, fieldHeight});
    // Unlike the other combos, the million-cycle list keeps the order read from its history list
    // instead of sorting.
    millionsField.sorted = false;
    millionsField.visible = false;
}

void addButtons(Form& form) {
    form.add(ControlKind::Button, "Clear_Form", "Clear Form", {labelLeft, buttonTop, buttonWidth, buttonHeight});
    form.add(ControlKind::Button, "Start", "Start", {3300, buttonTop, buttonWidth, buttonHeight});
    form.add(ControlKind::Button, "Cancel", "Cancel", {6240, buttonTop, buttonWidth, buttonHeight});
}

// The fields in which Enter acts as Start.
std::vector<Control*> entryFields(Form& form) {
    std::vector<Control*> fields{&form("fn"), &form("oper")};
    for (const char* name : gearFields) {
        fields.push_back(&form(name, 0));
        fields.push_back(&form(name, 1));
    }
    for (const char* name : {"ocd", "lgs", "tor", "tdh", "tdmc"}) fields.push_back(&form(name));
    return fields;
}

// Index 1 (right gear) takes the text of index 0 (left gear).
void copyLeftGearField(Form& form, const char* name) { form(name, 1).text = form(name, 0).text; }

void showDurationField(Form& form, bool hours) {
    form("hours").checked = hours;
    form("Million_Cycles").checked = !hours;
    form("tdh").visible = hours;
    form("tdmc").visible = !hours;
}

void clearForm(Form& form) {
    for (const char* name : {"fn", "oper", "ocd", "lgs", "tor", "tdh", "tdmc"}) form(name).text.clear();
    for (const char* name : gearFields) {
        form(name, 0).text.clear();
        form(name, 1).text.clear();
    }
    form("Check1").checked = false;
    // Hours is selected and its field shown with it: were the millions field left in view, the
    // operator would type the duration where Start does not read it.
    showDurationField(form, true);
}

void connectEvents(Tester& tester, Form& form) {
    for (Control* field : entryFields(form)) {
        // The form lives on the heap, so the captured reference stays valid after the unique_ptr
        // is moved into the modal run.
        field->onKeyPress = [&tester, &form, field](int& keyAscii) {
            if (keyAscii != enterKey) return;
            // Setting keyAscii to 0 swallows the Enter so the field does not act on it.
            keyAscii = 0;
            // Enter leaves no field, so Same as Left copies the left gear field here, as leaving
            // it would have; otherwise the right gear could start the test with an older entry.
            if (field->index == 0 && form("Check1").checked) copyLeftGearField(form, field->name.c_str());
            acceptTestSetup(tester, form);
        };
    }
    for (const char* name : gearFields) {
        // name points into gearFields, a constant array, so capturing the pointer by value is
        // enough.
        form(name, 0).onLostFocus = [&form, name] {
            if (form("Check1").checked) copyLeftGearField(form, name);
        };
    }
    form("Check1").onClick = [&form] {
        // Each click copies all four left gear fields.
        for (const char* name : gearFields) copyLeftGearField(form, name);
    };
    form("hours").onClick = [&form] { showDurationField(form, true); };
    form("Million_Cycles").onClick = [&form] { showDurationField(form, false); };
    form("Clear_Form").onClick = [&form] { clearForm(form); };
    form("Start").onClick = [&tester, &form] { acceptTestSetup(tester, form); };
    // Cancel writes nothing; it only raises the flag.
    form("Cancel").onClick = [&tester] { tester.state.dialog.dialogCancelled = true; };
}

void fillFromLastSetup(Tester& tester, Form& form) {
    auto& state = tester.state;
    const auto path = installPath(state, setupFileName);
    // With no earlier set-up the fields start empty.
    if (!fileExists(path)) return;
    // testSetup takes the file's contents, but the filename is not put back, so each test needs a
    // new name. The duration goes to tdh because it is stored in hours.
    state.testSetup = readSetupFile(path);
    const auto& setup = state.testSetup;
    const bool si = state.defaults.metricUnits;
    form("oper").text = setup[setupRow::nameAndOperator][1];
    for (int gear = 0; gear < 2; ++gear) {
        form("nt", gear).text = setup[setupRow::teeth][gear];
        form("dp", gear).text = si ? moduleFieldText(setup[setupRow::dp][gear]) : setup[setupRow::dp][gear];
        form("pa", gear).text = setup[setupRow::pressureAngle][gear];
        form("mat", gear).text = setup[setupRow::material][gear];
    }
    form("ocd").text =
        si ? millimetreText(setup[setupRow::centerDistanceAndSpeed][0]) : setup[setupRow::centerDistanceAndSpeed][0];
    form("lgs").text = setup[setupRow::centerDistanceAndSpeed][1];
    form("tor").text =
        si ? newtonMetreText(setup[setupRow::torqueAndDuration][0]) : setup[setupRow::torqueAndDuration][0];
    form("tdh").text = setup[setupRow::torqueAndDuration][1];
}

void fillHistoryLists(Tester& tester, Form& form) {
    const auto& state = tester.state;
    const bool si = state.defaults.metricUnits;
    // A null conversion shows entries as stored; the lists hold English units.
    auto fill = [&](const char* list, std::vector<Control*> fields, std::string (*shown)(const std::string&)) {
        for (const auto& entry : readHistoryList(installPath(state, list)))
            for (Control* field : fields) field->addItem(shown ? shown(entry) : entry);
    };
    fill(historyList::oper, {&form("oper")}, nullptr);
    fill(historyList::ocd, {&form("ocd")}, si ? millimetreText : nullptr);
    fill(historyList::lgs, {&form("lgs")}, nullptr);
    fill(historyList::tor, {&form("tor")}, si ? newtonMetreText : nullptr);
    fill(historyList::tdh, {&form("tdh")}, nullptr);
    fill(historyList::tdmc, {&form("tdmc")}, nullptr);
    fill(historyList::nt, {&form("nt", 0), &form("nt", 1)}, nullptr);
    fill(historyList::dp, {&form("dp", 0), &form("dp", 1)}, si ? moduleListText : nullptr);
    fill(historyList::pa, {&form("pa", 0), &form("pa", 1)}, nullptr);
    fill(historyList::mat, {&form("mat", 0), &form("mat", 1)}, nullptr);
}

}  // namespace

std::unique_ptr<Form> buildSetupWindow(Tester& tester) {
    auto form = std::make_unique<Form>("inpum5", "Gear Test Set-Up", Rect{0, 0, 8160, 7200});
    form->controlBox = false;
    addLabel(*form, "fn_label", "Filename:", {labelLeft, 270, 1140, labelHeight});
    form->add(ControlKind::TextBox, "fn", "", {1500, 240, 2535, fieldHeight});
    addLabel(*form, "oper_label", "Operator:", {4320, 270, 1020, labelHeight});
    addCombo(*form, "oper", -1, {5460, 240, 2415, fieldHeight});
    addGearRows(*form);
    addTestRows(*form);
    addButtons(*form);
    connectEvents(tester, *form);
    return form;
}

void loadSetupWindow(Tester& tester, Form& form) {
    fillFromLastSetup(tester, form);
    // Relabelling follows the fill so the captions match the converted values.
    if (tester.state.defaults.metricUnits) {
        form("dp_label").caption = "Module:";
        form("tor_label").caption = "Torque (N-m):";
        form("ocd_label").caption = "Operating Center Distance (mm.):";
    }
    fillHistoryLists(tester, form);
}

bool runTestSetup(Tester& tester) {
    auto window = buildSetupWindow(tester);
    loadSetupWindow(tester, *window);
    // The filename gets focus because it is the one entry not filled from the last set-up.
    window->setFocus((*window)("fn"));
    return runModalWindow(tester, std::move(window));
}

}  // namespace gt
