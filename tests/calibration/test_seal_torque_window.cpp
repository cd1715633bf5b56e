/*
 * Runs the seal torque calibration window on the simulated rig and checks what it fits, stores,
 * shows and does to both motors. Each test schedules actions with at(seconds, window, action);
 * these click buttons and type into boxes while determineSealTorque runs the window to its close.
 * The test then inspects the calibration state, the install directory's files and the shown
 * messages. SealTorqueWindow adds click, type and bothStopped to the CalibrationRig fixture and
 * collects each shown message. RefusedStart covers entries that Start must reject, and SealLineFit
 * calls fitSealTorqueLines directly on a run it builds by hand.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "calibration/calibration_dates.h"
#include "calibration/calibration_file.h"
#include "calibration/calibration_rig_fixture.h"
#include "calibration/seal_torque_run.h"
#include "calibration/seal_torque_window.h"
#include "core/form_events.h"
#include "core/numeric_text.h"
#include "sim/rig/rig_model.h"
#include "support/message_answerer.h"

namespace gt {
namespace {

using namespace testing;

struct SealTorqueWindow : ::testing::Test, CalibrationRig {
    // Bases are constructed before members, so tester already exists when this initialiser starts
    // collecting its messages.
    std::shared_ptr<const std::vector<ShownMessage>> messages = answerEveryMessage(tester);

    void click(Form& form, const std::string& name) { clickControl(host, form, form(name)); }
    // index picks one control of an array; -1 addresses a single control such as st_irt or st_des.
    void type(Form& form, const std::string& name, int index, const std::string& text) {
        changeText(host, form, form(name, index), text);
    }
    // A motor counts as stopped only when its speed is zero and its drive is switched off.
    bool bothStopped() {
        return rig.speedRpm(sim::axisX) == 0 && rig.speedRpm(sim::axisY) == 0 && !rig.axis(sim::axisX).motorOn &&
               !rig.axis(sim::axisY).motorOn;
    }
};

// The default schedule, three hours from cold seals: the lines fitted are the warm seals' drag
// above each monitor's zero-torque level. Save stores them and says when they take effect.
TEST_F(SealTorqueWindow, TheDefaultRunGivesBackTheWarmDragLines) {
    signals.coolSeals();
    // Opposite signs for the two motors; the fitted intercepts must come back to these within 1e-3
    // volts.
    signals.settings().sealDragVoltsAtFirstTurn = {0.012, -0.012};
    at(1, "seal_cal", [this](Form& form) { click(form, "start"); });
    at(60, "seal_cal", [this](Form& form) {
        EXPECT_EQ(form("start").caption, "Abort");
        EXPECT_FALSE(form("save").visible);
        EXPECT_FALSE(form("st_irt").enabled);
        EXPECT_NE(form("runStatus").caption.find("Step 1 of 5 at 250 RPM: 1:58:"), std::string::npos)
            << form("runStatus").caption;
        EXPECT_NEAR(rig.speedRpm(sim::axisX), 250, 1);
        EXPECT_NEAR(rig.speedRpm(sim::axisY), 250, 1);
    });
    // Three hours and a minute in, the default schedule is over and both lines are shown.
    at(3 * 3600 + 60, "seal_cal", [this](Form& form) {
        EXPECT_TRUE(bothStopped());
        EXPECT_EQ(form("start").caption, "Start");
        const auto& s = signals.settings();
        for (int motor = 0; motor < 2; ++motor) {
            EXPECT_NEAR(numericValue(form("sts", motor).text), s.sealDragVoltsPerRpm[motor], 1e-6);
            EXPECT_NEAR(numericValue(form("sti", motor).text), s.sealDragVoltsAtFirstTurn[motor], 1e-3);
        }
        // More than a thousand readings show that the left list kept every reading of the run.
        EXPECT_GT(form("last10", 0).items.size(), 1000u);
        click(form, "save");
    });
    determineSealTorque(tester);

    const auto& calibration = tester.state.calibration;
    // sealTorqueSlope holds the saved line, while activeSealSlope, the line in force, stays 0.
    EXPECT_NEAR(calibration.sealTorqueSlope[0], 4e-5, 1e-6);
    EXPECT_EQ(calibration.activeSealSlope[0], 0) << "in force only where the seal setting is applied";
    const std::string file = installDir.read(calibrationFileName);
    // The right slope must appear in the file in its shortest text, ending a CRLF line.
    EXPECT_NE(file.find(shortestNumber(calibration.sealTorqueSlope[1]) + "\r\n"), std::string::npos);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->front().title, "NOTICE");
    EXPECT_TRUE(menusIdle());
    EXPECT_FALSE(installDir.exists(calibrationDatesFileName)) << "without calib_age.yes no date is kept";
}

TEST_F(SealTorqueWindow, WithTheAgeCheckASaveKeepsItsDateBesideTheCalibration) {
    // A positive age limit turns on the dates file. The file written beforehand already holds a
    // date for the left motor's torque, which the save must keep.
    tester.state.installation.calibrationAgeLimitDays = 180;
    installDir.write(calibrationDatesFileName, "\"left motor torque\",46000.25\r\n");
    at(1, "seal_cal", [this](Form& form) { click(form, "save"); });
    determineSealTorque(tester);
    const auto dates = readCalibrationDates(installDir / calibrationDatesFileName);
    EXPECT_EQ(dates.saved[0], 46000.25) << "the other calibrations' dates stay";
    EXPECT_EQ(dates.saved[1], std::nullopt);
    ASSERT_TRUE(dates.saved[2]);
    // Dates are counted in days, so 1.0 / 86400 allows one second between the save and this check.
    EXPECT_NEAR(*dates.saved[2], host.now(), 1.0 / 86400);
}

// A shortened schedule on warm seals, run twice: the second run starts again from the first
// speed and slot, with nothing of the first one kept.
TEST_F(SealTorqueWindow, ASecondRunStartsAfresh) {
    at(1, "seal_cal", [this](Form& form) {
        // An initial reading of 5 minutes and 2 minutes a speed are the shortest values Start
        // accepts (see RefusedStart).
        type(form, "st_irt", -1, "5");
        type(form, "st_des", -1, "2");
        click(form, "start");
    });
    // With 5 minutes of initial reading and five 2-minute speeds, the run is over by about 15
    // minutes, so the fifth right reading is filled by 20.
    at(20 * 60, "seal_cal", [this](Form& form) {
        EXPECT_NE(form("spdrv", 4).caption, "");
        EXPECT_NEAR(numericValue(form("sts", 1).text), signals.settings().sealDragVoltsPerRpm[1], 2e-6);
        // Volts shown to the tenth of a millivolt an operator reads; the fit above took them as
        // kept, to the tenth of a microvolt.
        const std::regex shownVolts("-?\\d+\\.\\d{4}");
        for (int motor = 0; motor < 2; ++motor) {
            std::vector<std::string> shown{form("ave_read", motor).caption};
            for (int j = 0; j < 5; ++j) shown.push_back(form(motor == 0 ? "spdlv" : "spdrv", j).caption);
            shown.insert(shown.end(), form("last10", motor).items.begin(), form("last10", motor).items.end());
            for (const auto& volts : shown) EXPECT_TRUE(std::regex_match(volts, shownVolts)) << volts;
        }
        // Blanking the fifth speed leaves four. The second Start must clear the first run's
        // readings at once, before any new reading.
        type(form, "rpms", 4, "");
        click(form, "start");
        EXPECT_EQ(form("spdrv", 0).caption, "");
    });
    // Four speeds take about 13 minutes more, so at 40 minutes the run has ended with a fourth
    // reading and no fifth.
    at(40 * 60, "seal_cal", [this](Form& form) {
        EXPECT_EQ(form("start").caption, "Start");
        EXPECT_NE(form("spdrv", 3).caption, "");
        EXPECT_EQ(form("spdrv", 4).caption, "");
        EXPECT_NE(form("sts", 1).text, "");
        click(form, "quit");
    });
    determineSealTorque(tester);
    EXPECT_TRUE(messages->empty());
}

// box and index name the control to fill (index -1 for a single box), text is the entry Start must
// refuse, and message is the one error expected.
struct RefusedCase {
    const char* name;
    const char* box;
    int index;
    const char* text;
    const char* message;
};

class RefusedStart : public SealTorqueWindow, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedStart, LeavesTheMotorsStill) {
    at(1, "seal_cal", [this](Form& form) {
        type(form, GetParam().box, GetParam().index, GetParam().text);
        click(form, "start");
    });
    at(20, "seal_cal", [this](Form& form) {
        EXPECT_EQ(form("start").caption, "Start");
        EXPECT_TRUE(bothStopped());
        click(form, "quit");
    });
    determineSealTorque(tester);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->front().text, GetParam().message);
}

// Each entry lies just past a limit: 1.9 is below the 2 minutes a speed, 4 is below the 5-minute
// initial reading, a blank fourth speed leaves three, and 3500 is above 3000 RPM.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedStart,
    ::testing::Values(
        RefusedCase{"ShortSteps", "st_des", -1, "1.9", "Duration of each speed must be greater than 2 minutes!"},
        RefusedCase{"ShortWarmUp", "st_irt", -1, "4", "Initial Reading Time must be greater than 5 minutes!"},
        RefusedCase{"ThreeSpeeds", "rpms", 3, "", "Must be at least 4 speeds selected!"},
        RefusedCase{"TooFast", "rpms", 4, "3500", "Speeds above 3000 RPM are beyond the motors!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The close box in the middle of a run: the motors stop and the menus come back, nothing stored.
TEST_F(SealTorqueWindow, ClosingTheWindowInARunStopsBothMotors) {
    at(1, "seal_cal", [this](Form& form) { click(form, "start"); });
    // Ten minutes in, the right motor must still be on its first speed, so the close lands
    // mid-run.
    at(600, "seal_cal", [this](Form&) {
        ASSERT_NEAR(rig.speedRpm(sim::axisY), 250, 1);
        // The unload is dispatched on the host rather than run inside the scheduled action.
        host.dispatch([this] { windows.unload("seal_cal"); });
    });
    determineSealTorque(tester);
    EXPECT_TRUE(bothStopped());
    EXPECT_TRUE(menusIdle());
    EXPECT_FALSE(installDir.exists(calibrationFileName));
    EXPECT_TRUE(messages->empty());
}

// Abort in the first step: both motors stop within 5 s and nothing is recorded. The lines the run
// cleared are no lines to store: Save refuses the empty boxes rather than store zeros.
TEST_F(SealTorqueWindow, AbortInTheFirstStepStopsBothWithinFiveSeconds) {
    at(1, "seal_cal", [this](Form& form) { click(form, "start"); });
    at(300, "seal_cal", [this](Form& form) {
        click(form, "start");
        // This nested time counts from the abort click, so the check comes five seconds after it.
        at(5, "seal_cal", [this](Form& form) {
            EXPECT_TRUE(bothStopped());
            EXPECT_EQ(form("spdlv", 0).caption, "");
            EXPECT_EQ(form("sts", 0).text, "");
            // Save on the cleared boxes must show one error and leave the window open, as
            // dialogDone shows next.
            click(form, "save");
        });
        at(6, "seal_cal", [this](Form& form) {
            EXPECT_FALSE(tester.state.dialog.dialogDone);
            click(form, "quit");
        });
    });
    determineSealTorque(tester);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->front().title, "ERROR!");
    EXPECT_FALSE(installDir.exists(calibrationFileName));
}

TEST_F(SealTorqueWindow, AFailingAcquisitionStopsBothMotors) {
    at(1, "seal_cal", [this](Form& form) { click(form, "start"); });
    // The next acquisition call named adcRdN fails, two minutes into the first step.
    at(120, "seal_cal", [this](Form&) { rigDevices.acquisition.failNextCall("adcRdN"); });
    at(140, "seal_cal", [this](Form& form) {
        EXPECT_TRUE(bothStopped());
        EXPECT_EQ(form("start").caption, "Start");
        EXPECT_TRUE(form("quit").visible);
        click(form, "quit");
    });
    determineSealTorque(tester);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->front().title, "ERROR!");
}

// The left motor is fitted and shown before the right one is tried.
TEST(SealLineFit, StopsAtTheFirstMotorShortOfPoints) {
    TesterFixture fx;
    const auto messages = answerEveryMessage(fx.tester);
    setFactoryCalibration(fx.tester.state);
    // First the left motor is short of points, then the right. messages is shared by both passes,
    // so the count to wait for is 1 and then 2.
    for (bool leftShort : {true, false}) {
        SealTorqueRun run(fx.tester);
        auto form = buildSealTorqueWindow(run);
        // Fitting writes into the boxes of the window the run points at.
        run.form = form.get();
        for (std::size_t j = 0; j < 4; ++j) {
            // A zero average in the fourth step leaves that motor short of points. The left
            // averages otherwise rise 0.01 a step, and the right ones stay at 2.5.
            run.stepAverage[0][j] = leftShort && j == 3 ? 0 : 2.46 + 0.01 * static_cast<double>(j);
            run.stepAverage[1][j] = !leftShort && j == 3 ? 0 : 2.5;
        }
        fx.host.post([&] { fitSealTorqueLines(run); });
        fx.host.runUntil([&] { return messages->size() == (leftShort ? 1u : 2u); }, 60);
        EXPECT_EQ((*form)("sts", 0).text.empty(), leftShort);
        // The right line is never shown: when the left is short it is not tried, and when the
        // right is short it has no fit.
        EXPECT_EQ((*form)("sts", 1).text, "");
    }
}

}  // namespace
}  // namespace gt
