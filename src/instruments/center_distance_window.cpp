/*
 * Builds and runs the modal window that follows the center-distance slide in one of the three
 * CenterDistanceMode uses. buildCenterDistanceWindow adds two large labels and the Done and Cancel
 * buttons, lets loadMode set their first captions and visibility for the mode, and starts a 250 ms
 * timer whose tick reads the encoder and rewrites the captions. The buttons only set dialogDone or
 * dialogCancelled in tester.state, and runCenterDistanceWindow hands the form to runModalWindow
 * and returns its result. A tick that meets a failed board sets dialogCancelled and leaves the
 * timer off, so no second report follows.
 */
#include "instruments/center_distance_window.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/format_mask.h"
#include "core/modal.h"
#include "core/numeric_text.h"
#include "core/units.h"
#include "core/waits.h"
#include "instruments/center_distance.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

constexpr const char* windowName = "cendis";
constexpr int tickMs = 250;
constexpr const char* notInitializedText =
    "ERROR! The linear encoder is not initialized.  Move the slide until this message clears.";

// Layout in twips: two large lines, each tall enough to wrap the error text, the buttons below.
constexpr Rect windowRect{0, 0, 7560, 3360};
constexpr Rect upperLine{240, 240, 6960, 855};
constexpr Rect lowerLine{240, 1200, 6960, 855};
constexpr Rect doneButton{1680, 2280, 1695, 495};
constexpr Rect cancelButton{4200, 2280, 1695, 495};

Control& addLine(Form& form, const char* name, const char* caption, Rect rect) {
    auto& label = form.add(ControlKind::Label, name, caption, rect);
    label.font = Font{"Tahoma", 14};
    return label;
}

// "Actual Current Position (in.): 4.0000" or, in SI units, "... (mm.): 101.60".
std::string positionText(const TesterState& state, const std::string& what, double inches) {
    if (state.defaults.metricUnits) return what + " (mm.): " + formatNumber(inches * millimetresPerInch, "##0.00");
    return what + " (in.): " + formatNumber(inches, "0.0000");
}

double targetInches(const TesterState& state) {
    return numericValue(state.testSetup[setupRow::centerDistanceAndSpeed][0]);
}

// Shows the error text in the upper line while there is no position; once there is one again,
// the upper line goes back to `recovered` (hidden when empty) and the lower line returns.
void showPositionOrError(const TesterState& state, Form& form, double position, const std::string& recovered) {
    auto& upper = form("Label1");
    auto& lower = form("Label2");
    // -1 is noPosition. The upper line then takes the error text and the lower line is hidden
    // until a valid count arrives.
    if (position == -1) {
        upper.caption = notInitializedText;
        upper.visible = true;
        lower.visible = false;
    } else if (upper.caption == notInitializedText) {
        lower.visible = true;
        upper.caption = recovered;
        upper.visible = !recovered.empty();
    }
    // The lower caption is rewritten on every tick, even while hidden, so it is current as soon as
    // it shows again.
    lower.caption = positionText(state, "Actual Current Position", position);
}

void offerFinished(Tester& tester, Form& form, double position) {
    auto& done = form("Done");
    // For example, a target of 4.0000 in., a tolerance of 0.005 and a reading of 4.0030 differ by
    // 0.0030, so Finished is offered. At 4.0060 it is hidden again.
    if (std::abs(targetInches(tester.state) - position) < tester.state.defaults.centerDistanceTolerance) {
        // An empty caption marks that the button was not on offer at the last tick. Focus
        // therefore moves to it only when the slide first comes within tolerance, not on every
        // tick.
        const bool newlyReached = done.caption.empty();
        done.caption = "Finished";
        done.visible = true;
        if (newlyReached) form.setFocus(done);
    } else {
        done.visible = false;
        // Clearing the caption also makes a click do nothing, since the click handler acts only on
        // Finished or Set Zero.
        done.caption.clear();
    }
}

std::string targetText(const TesterState& state) { return positionText(state, "Target Position", targetInches(state)); }

// One timer tick: one complete encoder reading, shown as the mode wants it. The timer rests
// while the tick runs, so that a report of a failing board is not followed by another tick's.
void tick(Tester& tester, Form& form, Timer& timer, CenterDistanceMode mode) {
    timer.setEnabled(false);
    form.hourglass = true;
    double position = -1;
    const auto reading = readCenterDistance(tester, position);
    form.hourglass = false;
    // Returning here leaves the timer disabled and sets the cancel flag, so the window ends as
    // Cancel would.
    if (reading == EncoderReading::boardFailed) {
        tester.state.dialog.dialogCancelled = true;
        return;
    }
    const auto& state = tester.state;
    switch (mode) {
        case CenterDistanceMode::zeroing:
            form("Label1").caption =
                position == -1 ? notInitializedText : positionText(state, "Absolute Position", position);
            break;
        case CenterDistanceMode::showing: showPositionOrError(state, form, position, ""); break;
        case CenterDistanceMode::target:
            showPositionOrError(state, form, position, targetText(state));
            offerFinished(tester, form, position);
            break;
    }
    timer.setEnabled(true);
}

void loadMode(Tester& tester, Form& form, CenterDistanceMode mode) {
    const auto& state = tester.state;
    switch (mode) {
        case CenterDistanceMode::zeroing:
            form.caption = "Setting Zero Center Distance";
            form("Label2").visible = false;
            form("Done").caption = "Set Zero";
            // This caption shows until the first tick replaces it with the position.
            form("Label1").caption =
                state.defaults.metricUnits ? "Absolute Position (mm.):" : "Absolute Position (in.):";
            form.setFocus(form("Done"));
            break;
        case CenterDistanceMode::showing:
            form("Done").visible = false;
            form("Label1").visible = false;
            break;
        case CenterDistanceMode::target:
            form("Done").visible = false;
            form("Label1").caption = targetText(state);
            break;
    }
}

}  // namespace

std::unique_ptr<Form> buildCenterDistanceWindow(Tester& tester, CenterDistanceMode mode) {
    auto form = std::make_unique<Form>(windowName, "Operating Center Distance Set-up", windowRect);
    form->controlBox = false;
    addLine(*form, "Label1", "Target Position (in.):", upperLine);
    addLine(*form, "Label2", "Actual Current Position (in.):", lowerLine);
    auto& done = form->add(ControlKind::Button, "Done", "", doneButton);
    // The lambda keeps references to tester and to the button, which lives inside the form. The
    // caption check keeps a hidden or captionless Done from ending the window.
    done.onClick = [&tester, &done] {
        if (done.caption == "Finished" || done.caption == "Set Zero") tester.state.dialog.dialogDone = true;
    };
    auto& cancel = form->add(ControlKind::Button, "Cancel", "Cancel", cancelButton);
    cancel.isCancel = true;
    cancel.onClick = [&tester] { tester.state.dialog.dialogCancelled = true; };
    loadMode(tester, *form, mode);

    // The timer runs from the window's load and goes with it.
    auto timer = std::make_shared<Timer>(tester.host, nullptr, tickMs);
    // The tick holds references to the form and the timer. The shared pointer copied into onUnload
    // keeps the timer alive with the form, and unloading disables it.
    timer->setOnTick([&tester, &window = *form, &clock = *timer, mode] { tick(tester, window, clock, mode); });
    timer->setEnabled(true);
    form->onUnload = [timer] { timer->setEnabled(false); };
    return form;
}

bool runCenterDistanceWindow(Tester& tester, CenterDistanceMode mode) {
    return runModalWindow(tester, buildCenterDistanceWindow(tester, mode));
}

void showCenterDistance(Tester& tester) {
    setMenusEnabled(tester, false, false, false);
    // Both flags are cleared first, since the handlers only ever set them to true, so values left
    // by an earlier window do not carry into this one.
    tester.state.dialog.dialogDone = tester.state.dialog.dialogCancelled = false;
    pauseBriefly(tester.host);
    runCenterDistanceWindow(tester, CenterDistanceMode::showing);
    setMenusEnabled(tester, true, false, true);
}

}  // namespace gt
