/*
 * Builds the main window's state banner from the tester state. bannerOfPhase picks the phase word,
 * a detail line and the colours for each TestPhase. phaseBanner puts a pending-stop note ahead of
 * that detail, and showPhaseBanner writes the result into the "phase" and "phase_detail" labels,
 * the window caption and the reading-time label. All times are serial day numbers, so differences
 * in days are scaled to minutes for display. noteReadingTaken stamps the reading time from the
 * host clock and redraws the banner, so it belongs after each new reading is shown.
 */
#include "ui/phase_banner.h"

#include <algorithm>
#include <cmath>

#include "core/format_mask.h"
#include "core/serial_date.h"
#include "core/units.h"
#include "ui/main_window.h"

namespace gt {

namespace {

constexpr double hoursPerDay = 24;
// Serial dates count days, so a day difference times 1440 gives minutes.
constexpr double minutesPerDay = 24 * 60;

namespace bannerColors {
constexpr Color idle = 0x6b7280;
constexpr Color setUp = 0x2563eb;
constexpr Color sealTorquePause = 0x0e7490;
constexpr Color applyingTorque = 0xb45309;
constexpr Color running = 0x15803d;
constexpr Color measuringBacklash = 0x7c3aed;
constexpr Color halted = 0xb91c1c;
constexpr Color stopping = 0x475569;
}  // namespace bannerColors

// "6 h 05 min": a test's times run to hundreds of hours, which days would hide.
std::string hoursText(double days) {
    // A negative span, such as the time left after the end, shows as zero. Example: 0.2535 days is
    // 365.04 minutes, which rounds to 365 and shows as "6 h 05 min".
    const long minutes = std::lround(std::max(0.0, days) * minutesPerDay);
    std::string text = std::to_string(minutes / 60) + " h ";
    const long rest = minutes % 60;
    // The zero pad keeps the minutes at two digits.
    return text + (rest < 10 ? "0" : "") + std::to_string(rest) + " min";
}

// Torques are held in inch-pounds and converted only for display when the defaults ask for metric
// units.
std::string torqueText(const TesterState& state, double inchPounds) {
    return state.defaults.metricUnits ? formatNumber(inchPounds * newtonMetresPerInchPound, "#0.0") + " N-m"
                                      : formatNumber(inchPounds, "#0.0") + " in-lb";
}

std::string runningDetail(const RunningTest& test, double now) {
    const double length = test.testEndTime - test.startTime;
    // A zero or negative test length gives 0 rather than dividing by it. Example: start 100, end
    // 110, now 102.5 gives 0.25, shown as "25 % done". The floor keeps 99.9 % showing as 99 until
    // the end is reached.
    const double done = length > 0 ? std::clamp((now - test.startTime) / length, 0.0, 1.0) : 0;
    return hoursText(now - test.startTime) + " elapsed, " + hoursText(test.testEndTime - now) + " left, " +
           std::to_string(static_cast<int>(std::floor(100 * done))) + " % done";
}

PhaseBanner bannerOfPhase(const TesterState& state, double now) {
    const auto& test = state.test;
    switch (test.phase) {
        case TestPhase::idle: return {"Idle", "No test is running.", bannerColors::idle, colors::white};
        case TestPhase::setUp:
            return {"Set-up", "The test is being set up; nothing moves yet.", bannerColors::setUp, colors::white};
        case TestPhase::sealTorquePause: {
            // The minutes left are rounded up, so "1 min left" stays until the pause is over. The
            // 1e-6 keeps an exact whole minute, blurred by floating error, from showing one more.
            // Example: 2.5 minutes left shows 3. After the end it stays at 0.
            const double left = std::max(0.0, std::ceil((test.sealPauseEnd - now) * minutesPerDay - 1e-6));
            return {"Seal-torque pause", formatNumber(left, "0") + " min left, then the test torque is applied.",
                    bannerColors::sealTorquePause, colors::white};
        }
        case TestPhase::torqueRamp:
            return {"Applying torque",
                    "Step " + std::to_string(std::max(1, test.rampStep)) + ", torque " +
                        torqueText(state, test.rampTorque) + " of " + torqueText(state, test.targetTorque) + ".",
                    bannerColors::applyingTorque, colors::white};
        case TestPhase::running:
            return {"Running", runningDetail(test, now) + ".", bannerColors::running, colors::white};
        case TestPhase::backlashPass:
            return {"Measuring backlash", "The test goes on when the pass ends.", bannerColors::measuringBacklash,
                    colors::white};
        case TestPhase::stopping:
            return {"Stopping", "The test is ending and its files are archived.", bannerColors::stopping,
                    colors::white};
        case TestPhase::halted:
            return {"HALTED", "At " + dateTimeText(test.haltTime) + ": " + test.haltReason, bannerColors::halted,
                    colors::white};
    }
    // Only reached for a phase value that no case names. It gives empty texts and colour 0.
    return {};
}

}  // namespace

PhaseBanner phaseBanner(const TesterState& state, double now) {
    PhaseBanner banner = bannerOfPhase(state, now);
    // The stop note is put in front of whatever detail the phase has, in every phase.
    if (state.test.stopRequested)
        banner.detail = "Stop chosen: the test stops as soon as this reading ends.  " + banner.detail;
    return banner;
}

void showPhaseBanner(Tester& tester) {
    const auto& state = tester.state;
    // Nothing is drawn unless the main window is already loaded.
    if (!tester.windows.find("mainmnu")) return;
    Form& form = mainWindow(tester);
    const PhaseBanner banner = phaseBanner(state, tester.host.now());
    // Both banner labels take the same colours.
    for (const char* name : {"phase", "phase_detail"}) {
        form(name).backColor = banner.backColor;
        form(name).foreColor = banner.foreColor;
    }
    form("phase").caption = banner.phase;
    form("phase_detail").caption = banner.detail;
    // The phase first: a task bar shows a title's beginning.
    form.caption = banner.phase + " - " + state.installation.programTitle;

    auto& readingTime = form("reading_time");
    const double taken = state.test.readingTakenAt;
    // A readingTakenAt of 0 means no reading has been taken yet, so the label is cleared.
    if (taken == 0)
        readingTime.caption.clear();
    else if (state.test.phase == TestPhase::halted)
        readingTime.caption = "Last readings, not live: " + dateTimeText(taken);
    else
        readingTime.caption = "Readings taken " + dateTimeText(taken);
}

// Stamps the reading time with the host's current serial time and redraws the banner with it.
void noteReadingTaken(Tester& tester) {
    tester.state.test.readingTakenAt = tester.host.now();
    showPhaseBanner(tester);
}

}  // namespace gt
