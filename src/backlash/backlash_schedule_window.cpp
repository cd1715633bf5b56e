/*
 * Builds and runs the test-start window where the operator chooses whether backlash and
 * transmission error checks are taken and enters their increment, move and count. The Yes and No
 * buttons show or hide the three entry rows. Done goes through acceptSchedule, which stores the
 * entries in backlashSettings and sets dialogDone only when every check passes; Cancel sets
 * dialogCancelled. runBacklashSchedule builds the window, lets loadBacklashScheduleWindow change
 * the increment caption, and hands it to runModalWindow.
 */
#include "backlash/backlash_schedule_window.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/modal.h"
#include "core/numeric_text.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

// Limits Done enforces: an increment of 5 to 99 % (cycle counts are checked apart), up to 200
// measurements, and a move of 10 to 100 %.
constexpr double lowestIncrementPercent = 5;
constexpr double highestIncrementPercent = 99;
constexpr double mostMeasurements = 200;
constexpr double leastMovePercent = 10;
constexpr double mostMovePercent = 100;

// Layout in the form's units, shared by the three label-and-entry rows.
constexpr int labelLeft = 240;
constexpr int labelWidth = 4815;
constexpr int textLeft = 5160;
constexpr int textWidth = 855;
constexpr int rowHeight = 315;

void error(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

void showEntries(Form& form, bool shown) {
    for (const char* name : {"Label1", "Label2", "Label3", "Text1", "Text2", "Text3"}) form(name).visible = shown;
}

// NaN is never whole, since it is unequal to itself.
bool wholeNumber(double value) { return value == std::floor(value); }

// The first entry the checks cannot take, told to the operator; none when all are fine.
std::optional<std::string> entryProblem(const TesterState& state, const std::string& incrementText) {
    const auto& settings = state.test.backlashSettings;
    // With client2Option the text is checked, not settings[0], which holds the increment negated.
    if (state.installation.client2Option) {
        // A count of cycles: 0 would take every check at once, a fraction never meets the count.
        const double cycles = numericValue(incrementText);
        if (!(cycles >= 1) || !wholeNumber(cycles))
            return "The increment must be a whole number of cycles, at least 1.";
    } else if (settings[0] < lowestIncrementPercent || settings[0] > highestIncrementPercent) {
        return "Backlash increment is outside the 5-99% acceptable range.";
    }
    // A count of 0 passes here and is answered by a warning in acceptSchedule.
    if (!wholeNumber(settings[3]) || settings[3] < 0 || settings[3] > mostMeasurements)
        return "Number of backlash checks must be an integer and must be between 1 and 200.";
    return std::nullopt;
}

void acceptSchedule(Tester& tester, Form& form) {
    auto& state = tester.state;
    auto& settings = state.test.backlashSettings;
    if (form("Option2").checked) {
        // No leaves increment, move and count at 0 and settings[2] at 1.
        settings = {0, 0, 1, 0};
        state.dialog.dialogDone = true;
        return;
    }
    // Stored before they are checked, and kept when a check fails.
    const double increment = numericValue(form("Text1").text);
    // Example: 50 entered with client2Option is stored as -50; without it, as 50.
    settings[0] = static_cast<float>(state.installation.client2Option ? -increment : increment);
    settings[1] = static_cast<float>(numericValue(form("Text2").text));
    // backlashRun names the backlash file by this entry, so each accepted schedule starts at file
    // 1.
    settings[2] = 1;
    settings[3] = static_cast<float>(numericValue(form("Text3").text));
    if (const auto problem = entryProblem(state, form("Text1").text)) {
        error(tester, *problem);
        return;
    }
    // The warning does not end the checks: a bad move still refuses Done after it.
    if (settings[3] == 0) {
        int style = style::ok;
        showMessage(tester, "No backlash will be taken. Only transmission error readings at the above increment.",
                    "Warning!", style);
    }
    if (settings[1] < leastMovePercent) {
        error(tester, "Move is below the 10% minimum.");
        return;
    }
    if (settings[1] > mostMovePercent) {
        error(tester, "Move is above the 100% maximum.");
        return;
    }
    // Reached only when all checks pass; any refusal leaves the window open with the entered
    // values already stored.
    state.dialog.dialogDone = true;
}

}  // namespace

std::unique_ptr<Form> buildBacklashScheduleWindow(Tester& tester) {
    auto form = std::make_unique<Form>("bklm5", "Backlash + Transmission Error Set-up", Rect{0, 0, 6480, 4200});
    form->controlBox = false;
    form->add(ControlKind::Frame, "Frame1", "Do you want to take Backlash + Transmission Error?",
              {labelLeft, 120, 5880, 735});
    auto& yes = form->add(ControlKind::OptionButton, "Option1", "Yes", {480, 330, 975, 255});
    auto& no = form->add(ControlKind::OptionButton, "Option2", "No", {1920, 330, 975, 255});
    yes.parent = no.parent = "Frame1";
    yes.checked = true;
    struct Row {
        const char* label;
        const char* text;
        const char* caption;
        int top;
    };
    for (auto [label, text, caption, top] :
         {Row{"Label1", "Text1", "Increment (% of total time, min. 5%):", 1080},
          Row{"Label2", "Text2", "Move approximately XX% of gear each time (min. 10%):", 1560},
          Row{"Label3", "Text3", "Take XX backlash measurements: (0=Transmssion Error only)", 2040}}) {
        auto& name = form->add(ControlKind::Label, label, caption, {labelLeft, top + 30, labelWidth, 255});
        name.alignment = Alignment::Right;
        form->add(ControlKind::TextBox, text, "", {textLeft, top, textWidth, rowHeight});
    }
    form->add(ControlKind::Button, "Done", "Done", {1440, 2880, 1455, 420});
    form->add(ControlKind::Button, "Cancel", "Cancel", {3600, 2880, 1455, 420});
    Form& window = *form;
    // The handlers hold a reference to the heap Form, which keeps its address when the unique_ptr
    // is moved to runModalWindow.
    yes.onClick = [&window] { showEntries(window, true); };
    no.onClick = [&window] { showEntries(window, false); };
    window("Done").onClick = [&tester, &window] { acceptSchedule(tester, window); };
    window("Cancel").onClick = [&tester] { tester.state.dialog.dialogCancelled = true; };
    return form;
}

void loadBacklashScheduleWindow(Tester& tester, Form& form) {
    // Only the caption changes; the cycle rule itself follows client2Option in entryProblem.
    if (tester.state.installation.client2Option) form("Label1").caption = "Increment (Every XX cycles):";
}

bool runBacklashSchedule(Tester& tester) {
    auto window = buildBacklashScheduleWindow(tester);
    loadBacklashScheduleWindow(tester, *window);
    return runModalWindow(tester, std::move(window));
}

}  // namespace gt
