/*
 * Builds the modal Default Settings window in twips and ties its controls to the tester's default
 * settings. fill copies the stored settings into the boxes, showing lengths in millimetres when
 * metric is stored. The option buttons convert the two length boxes each time the unit system
 * actually changes. Save checks every entry, converting millimetres to inches rounded to the
 * decimals the file keeps. It stores the values in the tester state only when all checks pass, and
 * marks the dialog done. defaultsCommand then updates the captions and writes the file.
 */
#include "settings/default_settings_window.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "core/errors.h"
#include "core/format_mask.h"
#include "core/install_path.h"
#include "core/modal.h"
#include "core/numeric_text.h"
#include "core/text_case.h"
#include "core/text_file.h"
#include "core/units.h"
#include "settings/default_settings_file.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

constexpr const char* windowName = "dflt";
constexpr std::array<const char*, 4> filterNames{"Flat", "A", "B", "C"};

constexpr int labelLeft = 240;
constexpr int labelWidth = 3495;
constexpr int boxLeft = 3855;
constexpr int boxWidth = 1095;
constexpr int rowHeight = 285;

// Each label sits 30 twips below its box's top and is right-aligned, ending 120 twips before the
// box.
void addRow(Form& form, const char* label, const char* caption, const char* box, int top) {
    auto& name = form.add(ControlKind::Label, label, caption, {labelLeft, top + 30, labelWidth, rowHeight});
    name.alignment = Alignment::Right;
    form.add(ControlKind::TextBox, box, "", {boxLeft, top, boxWidth, rowHeight});
}

// The numbers as the file keeps them, or the first rule they break.
struct StoredValues {
    double sealDelay = 0;
    double tolerance = 0;  // in.
    double recordInterval = 0;
    double wearLimit = 0;  // in.
};

bool metricChosen(Form& form) { return form("Option2").checked; }

StoredValues storedValues(Form& form) {
    // Metric entries are converted and rounded here, so the checks see the values exactly as they
    // would be stored.
    const bool metric = metricChosen(form);
    const double tolerance = numericValue(form("cdntb").text);
    const double wear = numericValue(form("wflp").text);
    return {numericValue(form("ast").text), metric ? toleranceInchesFromMillimetres(tolerance) : tolerance,
            numericValue(form("rdem").text), metric ? wearLimitInchesFromMillimetres(wear) : wear};
}

bool allAboveZero(const StoredValues& values) {
    // !(value > 0) also refuses NaN, and infinities fail isfinite.
    for (double value : {values.sealDelay, values.tolerance, values.recordInterval, values.wearLimit})
        if (!(value > 0) || !std::isfinite(value)) return false;
    return true;
}

bool typedAboveZero(Form& form) {
    // Tests the text as typed, before any rounding. All positive here but not in allAboveZero
    // means a millimetre length rounded to 0 inches.
    for (const char* box : {"ast", "cdntb", "rdem", "wflp"})
        if (!(numericValue(form(box).text) > 0)) return false;
    return true;
}

void refuse(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

std::filesystem::path microphoneFile(const TesterState& state, double serialNumber) {
    // Serial number 158313 gives SN158313.MIC in the installation folder.
    return installPath(state, "SN" + shortestNumber(serialNumber) + ".MIC");
}

std::optional<int> filterCode(const std::string& entry) {
    const std::string upper = upperCase(entry);
    // Compared upper-cased, so "flat" and "a" are accepted. "FLAT" is tested apart because
    // filterNames keeps it as "Flat", which no upper-cased entry equals.
    if (upper == "FLAT") return 0;
    for (int code = 1; code <= 3; ++code)
        if (upper == filterNames[code]) return code;
    return std::nullopt;
}

// Save: the checks on the values as they would be stored, then the store.
void save(Tester& tester, Form& form) {
    auto& state = tester.state;
    const StoredValues values = storedValues(form);
    if (!allAboveZero(values)) {
        std::string text = "All values must be greater than 0.";
        // An SI length above 0 that the file's decimals of an inch cannot hold.
        if (typedAboveZero(form))
            text +=
                "  In inches, as they are kept, the center distance tolerance must be at least 0.0001 in. "
                "(0.0025 mm.) and the wear failure limit at least 0.00001 in. (0.0003 mm.).";
        refuse(tester, text);
        return;
    }
    const bool sound = state.installation.soundEnabled;
    const double serialNumber = numericValue(form("msnr").text);
    // Without sound measurement, the filter is stored as 0 (Flat) and the microphone file is not
    // checked.
    std::optional<int> filter = 0;
    if (sound) {
        if (!fileExists(microphoneFile(state, serialNumber))) {
            refuse(tester, "Microphone file (.mic) does not exist.  Please enter a valid Serial Number.");
            return;
        }
        filter = filterCode(form("asfe").text);
        if (!filter) {
            refuse(tester, "ANSI Filter must be one of the four entries");
            return;
        }
    }

    // Nothing is stored until every check has passed, so a refusal leaves the settings as they
    // were.
    auto& settings = state.defaults;
    settings.sealTorqueDelayMinutes = values.sealDelay;
    settings.centerDistanceTolerance = values.tolerance;
    settings.recordIntervalMinutes = values.recordInterval;
    settings.wearFailureLimit = values.wearLimit;
    settings.micSerialNumber = serialNumber;
    settings.soundWeighting = *filter;
    settings.secondThermocouple = form("Check1").checked;
    settings.metricUnits = metricChosen(form);
    state.dialog.dialogDone = true;
}

// The two lengths follow the unit system chosen; the other entries stay as typed.
void showUnits(Form& form, bool metric) {
    // Converts from the unit shown before: to millimetres multiplies by millimetresPerInch, and
    // back to inches divides. Calling it twice for the same unit would compound the conversion.
    const double factor = metric ? millimetresPerInch : 1 / millimetresPerInch;
    form("Label2").caption =
        metric ? "Center Distance needs to be within (mm.):" : "Center Distance needs to be within (in.):";
    form("Label5").caption = metric ? "Wear Failure Limit (mm.):" : "Wear Failure Limit (in.):";
    // Four decimals for the tolerance and three for the wear limit, in either unit.
    form("cdntb").text = formatNumber(numericValue(form("cdntb").text) * factor, "0.0000");
    form("wflp").text = formatNumber(numericValue(form("wflp").text) * factor, "0.000");
}

void fill(Tester& tester, Form& form) {
    const auto& state = tester.state;
    const auto& settings = state.defaults;
    form("ast").text = shortestNumber(settings.sealTorqueDelayMinutes);
    form("rdem").text = shortestNumber(settings.recordIntervalMinutes);
    form("cdntb").text = formatNumber(settings.centerDistanceTolerance, "0.0000");
    form("wflp").text = formatNumber(settings.wearFailureLimit, "0.000");
    form("msnr").text = shortestNumber(settings.micSerialNumber);
    const double weighting = settings.soundWeighting;
    // A weighting outside the four codes leaves the filter box empty.
    form("asfe").text = weighting == 0 || weighting == 1 || weighting == 2 || weighting == 3
                            ? filterNames[static_cast<int>(weighting)]
                            : "";
    // Without sound, the microphone and filter rows are hidden and disabled, though still filled.
    if (!state.installation.soundEnabled) {
        for (const char* name : {"Label6", "Label7", "msnr", "asfe"}) {
            form(name).visible = false;
            form(name).enabled = false;
        }
    }
    form("Check1").checked = settings.secondThermocouple;
    // The boxes were filled in inches, and showUnits turns them into millimetres.
    if (settings.metricUnits) {
        form("Option1").checked = false;
        form("Option2").checked = true;
        showUnits(form, true);
    }
}

}  // namespace

double toleranceInchesFromMillimetres(double millimetres) {
    // Rounds half up to a ten-thousandth of an inch. A value of 0.00004 in. after division gives
    // floor(0.9) = 0, which Save then refuses.
    return std::floor(0.5 + 10000 * millimetres / millimetresPerInch) / 10000;
}

double wearLimitInchesFromMillimetres(double millimetres) {
    // Same rounding, to a hundred-thousandth of an inch, the wear limit's finer step.
    return std::floor(0.5 + 100000 * millimetres / millimetresPerInch) / 100000;
}

std::unique_ptr<Form> buildDefaultSettingsWindow(Tester& tester) {
    auto form = std::make_unique<Form>(windowName, "Default Settings", Rect{0, 0, 5460, 4200});
    form->controlBox = false;
    addRow(*form, "Label1", "Adjust for Seal Torque after (min.):", "ast", 240);
    addRow(*form, "Label2", "Center Distance needs to be within (in.):", "cdntb", 600);
    addRow(*form, "Label3", "Record Data every:", "rdem", 960);
    form->add(ControlKind::Label, "Label4", "min.", {boxLeft + boxWidth + 60, 990, 420, rowHeight});
    addRow(*form, "Label5", "Wear Failure Limit (in.):", "wflp", 1320);
    addRow(*form, "Label6", "Microphone:    SN", "msnr", 1680);
    addRow(*form, "Label7", "ANSI Sound Filter (Flat, A, B, C):", "asfe", 2040);
    form->add(ControlKind::CheckBox, "Check1", "2nd K-Type Thermocouple Installed", {labelLeft, 2400, 3495, rowHeight});

    form->add(ControlKind::Frame, "Frame1", "Unit System", {labelLeft, 2760, 2415, 735});
    // Positions inside the frame are the frame's own.
    auto& english = form->add(ControlKind::OptionButton, "Option1", "English", {120, 330, 1035, rowHeight});
    auto& si = form->add(ControlKind::OptionButton, "Option2", "SI", {1275, 330, 975, rowHeight});
    english.parent = si.parent = "Frame1";
    // English is checked by default, and fill switches to SI when metric is stored.
    english.checked = true;

    auto& saveButton = form->add(ControlKind::Button, "Save", "Save", {2880, 2940, 1095, 375});
    auto& cancel = form->add(ControlKind::Button, "Cancel", "Cancel", {4095, 2940, 1095, 375});
    cancel.isCancel = true;

    Form& window = *form;
    // The unit system shown, so that choosing the one already chosen converts nothing.
    auto metricShown = std::make_shared<bool>(tester.state.defaults.metricUnits);
    // metricShown is shared by both option handlers and starts equal to the stored setting, which
    // is the system fill shows.
    auto choose = [&window, metricShown](bool metric) {
        if (*metricShown == metric) return;
        *metricShown = metric;
        showUnits(window, metric);
    };
    english.onClick = [choose] { choose(false); };
    si.onClick = [choose] { choose(true); };
    saveButton.onClick = [&tester, &window] { save(tester, window); };
    cancel.onClick = [&tester] { tester.state.dialog.dialogCancelled = true; };

    // Filled after the handlers are set. fill calls showUnits directly, not through choose, so
    // metricShown stays as set.
    fill(tester, window);
    return form;
}

void defaultsCommand(Tester& tester) {
    // Menus are disabled while the modal window runs and turned back on afterward, with the second
    // group still off.
    setMenusEnabled(tester, false, false, false);
    const bool saved = runModalWindow(tester, buildDefaultSettingsWindow(tester));
    setMenusEnabled(tester, true, false, true);
    if (!saved) return;
    // The main window's captions follow the unit system at once, not at the next start, and not
    // only once the analyzer has taken its new settings.
    applyUnitLabels(tester);
    try {
        // saveDefaults also reconfigures the analyzer; a write failure keeps the new settings in
        // memory only.
        saveDefaults(tester);
    } catch (const FileWriteError& error) {
        refuse(tester, std::string(defaultSettingsFileName) + " could not be written (" + error.what() +
                           ").  The settings are used until the program ends; the next start finds the old ones.");
    }
}

}  // namespace gt
