/*
 * Drives the torque calibration window for one motor on the simulated rig. It covers typed torque
 * and volt pairs regressed into a line, saves of that line and its date, refusals of bad entries,
 * and printing from the window's background. It also covers known loads hung on a held spindle,
 * and step 2, which runs the motor over a list of speeds and fits its seal drag. at(seconds,
 * "torq_cal", action) schedules clicks and typing while calibrateMotorTorque(tester, axis) runs
 * the window to its close. The calibration state, files, messages and motors are checked
 * afterwards. Messages are collected from SetUp, so SlowOperator can take over answering them
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "calibration/calibration_dates.h"
#include "calibration/calibration_file.h"
#include "calibration/calibration_rig_fixture.h"
#include "calibration/torque_calibration_window.h"
#include "core/form_events.h"
#include "core/numeric_text.h"
#include "core/serial_date.h"
#include "sim/rig/rig_model.h"
#include "support/message_answerer.h"
#include "support/recording_window_output.h"

namespace gt {
namespace {

using namespace testing;

struct TorqueCalibrationWindow : ::testing::Test, CalibrationRig {
    std::shared_ptr<const std::vector<ShownMessage>> messages;
    // Set here rather than at construction, so a fixture that overrides SetUp lets messages open
    // as real windows; messages then stays null.
    void SetUp() override { messages = answerEveryMessage(tester); }

    // index defaults to -1, which addresses a single control such as cf or done.
    void click(Form& form, const std::string& name, int index = -1) { clickControl(host, form, form(name, index)); }
    void type(Form& form, const std::string& name, int index, const std::string& text) {
        changeText(host, form, form(name, index), text);
    }
    void quitAt(double seconds) {
        at(seconds, "torq_cal", [this](Form& form) { click(form, "cancel"); });
    }
    double speedRpm(int axis) { return rig.speedRpm(axis); }
};

// axis is the letter passed to calibrateMotorTorque; slope and intercept are the texts expected in
// cf and intf after the regression.
struct PairsCase {
    const char* name;
    const char* axis;
    const char* slope;
    const char* intercept;
};

class TypedPairs : public TorqueCalibrationWindow, public ::testing::WithParamInterface<PairsCase> {};

// The same magnitudes typed for either motor: torques toward the back count positive on the left
// motor's line and negative on the right motor's. Pairs 0, 1 (back) and 4, 5 (front) lie on
// 80 in-lb per volt through -200 in-lb.
TEST_P(TypedPairs, RegressWithTheDirectionOfTheirBlock) {
    at(1, "torq_cal", [this](Form& form) {
        // For the left motor, 50 = 80 × 3.125 − 200 and 100 = 80 × 3.75 − 200. The front pairs at
        // 1.875 and 1.25 volts count as −50 and −100, which puts all four points on one line. The
        // right motor's signs are reversed, giving −80 and 200.
        const char* pairs[][3] = {
            {"0", "50", "3.125"}, {"1", "100", "3.75"}, {"4", "50", "1.875"}, {"5", "100", "1.25"}};
        for (const auto& pair : pairs) {
            type(form, "torv", std::stoi(pair[0]), pair[1]);
            type(form, "calv", std::stoi(pair[0]), pair[2]);
        }
        click(form, "regress");
    });
    at(2, "torq_cal", [this](Form& form) {
        EXPECT_EQ(form("cf").text, GetParam().slope);
        EXPECT_EQ(form("intf").text, GetParam().intercept);
        EXPECT_EQ(form("rs").caption, "1.000000");
        type(form, "torv", 1, "99");
        EXPECT_EQ(form("rs").caption, "") << "an edited pair blanks r²";
        // The edit clears only r²; the fitted slope stays in its box.
        EXPECT_EQ(form("cf").text, GetParam().slope);
        click(form, "cancel");
    });
    calibrateMotorTorque(tester, GetParam().axis);
    EXPECT_TRUE(messages->empty());
    EXPECT_TRUE(menusIdle());
}

INSTANTIATE_TEST_SUITE_P(Motors, TypedPairs,
                         ::testing::Values(PairsCase{"Left", "X", "80.00000", "-200.000"},
                                           PairsCase{"Right", "Y", "-80.00000", "200.000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window opens on the torque line alone: a Save without a regression stores it unchanged,
// however much seal drag is in force.
TEST_F(TorqueCalibrationWindow, SaveStraightAfterOpeningKeepsTheLine) {
    // A nonzero seal intercept in force, which the saved torque line must not take in.
    tester.state.calibration.activeSealIntercept = {0.05, -0.05};
    at(1, "torq_cal", [this](Form& form) {
        EXPECT_EQ(form.caption, "Torque Calibration for Right Motor");
        // The right motor's line the window opens with; the left one's slope, 81.0944, is checked
        // in NegativeTorquesAreRefused.
        EXPECT_EQ(form("cf").text, "-83.47692");
        EXPECT_EQ(form("intf").text, "206.647");
        focusControl(host, form, form("calv", 6));
        // 13 is the Enter key.
        pressKey(host, form, 13);
        EXPECT_EQ(form.focused(), &form("regress")) << "Enter walks from the seventh volts to Do Regression";
        click(form, "done");
    });
    calibrateMotorTorque(tester, "Y");
    EXPECT_EQ(tester.state.calibration.torqueIntercept[1], 206.647);
    // Twelve CRLF lines. The first four are the left slope, left intercept, right slope and right
    // intercept. A value below 1 is written without its leading zero.
    EXPECT_EQ(installDir.read(calibrationFileName),
              "81.0944\r\n-199.4922\r\n-83.47692\r\n206.647\r\n1.8\r\n32\r\n4.64\r\n."
              "452283464566929\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_FALSE(installDir.exists(calibrationDatesFileName)) << "without calib_age.yes no date is kept";
}

TEST_F(TorqueCalibrationWindow, WithTheAgeCheckASaveKeepsItsDateBesideTheCalibration) {
    // A positive age limit turns on the dates file, where slot 1 belongs to the right motor's
    // torque.
    tester.state.installation.calibrationAgeLimitDays = 180;
    at(1, "torq_cal", [this](Form& form) { click(form, "done"); });
    calibrateMotorTorque(tester, "Y");
    const auto dates = readCalibrationDates(installDir / calibrationDatesFileName);
    ASSERT_TRUE(dates.saved[1]);
    EXPECT_NEAR(*dates.saved[1], host.now(), 1.0 / 86400);
    // Each line is the quoted name, the date as a day count in its shortest text, and the same
    // date as quoted text.
    EXPECT_EQ(installDir.read(calibrationDatesFileName), "\"right motor torque\"," + shortestNumber(*dates.saved[1]) +
                                                             ",\"" + dateTimeText(*dates.saved[1]) + "\"\r\n");
    EXPECT_EQ(dates.saved[0], std::nullopt);
    // The name goes only into the dates file, never into the calibration file.
    EXPECT_EQ(installDir.read(calibrationFileName).find("right motor"), std::string::npos);
}

// Every torque the program sets is divided by the slope: one it cannot divide by is refused and
// the window stays for a better one.
TEST_F(TorqueCalibrationWindow, SaveRefusesASlopeThatIsNoDivisor) {
    at(1, "torq_cal", [this](Form& form) {
        // Text, zero, a value too large for a double, and a blank are each refused with their own
        // error.
        for (const char* slope : {"abc", "0", "1e999", ""}) {
            type(form, "cf", -1, slope);
            click(form, "done");
        }
    });
    at(2, "torq_cal", [this](Form& form) {
        // The window is still open and nothing has been written, so the next Save can still
        // succeed.
        EXPECT_FALSE(tester.state.dialog.dialogDone);
        EXPECT_FALSE(installDir.exists(calibrationFileName));
        type(form, "cf", -1, "82.5");
        click(form, "done");
    });
    calibrateMotorTorque(tester, "X");
    ASSERT_EQ(messages->size(), 4u);
    for (const auto& message : *messages) EXPECT_EQ(message.title, "ERROR!");
    EXPECT_EQ(tester.state.calibration.torqueSlope[0], 82.5);
    EXPECT_TRUE(installDir.exists(calibrationFileName));
}

// A click on the window's background offers to print it, unless the installation has no printer.
TEST_F(TorqueCalibrationWindow, TheBackgroundOffersToPrint) {
    // Records window output calls instead of printing. With a printer named, the first background
    // click asks HARDCOPY.
    RecordingWindowOutput output;
    output.printer = "office";
    devices.windowOutput = &output;
    at(1, "torq_cal", [this](Form& form) { clickWindow(host, form); });
    at(2, "torq_cal", [this](Form& form) {
        // printer.no in the install directory withdraws the offer, so the second click shows no
        // message and prints nothing.
        installDir.write("printer.no", "");
        clickWindow(host, form);
    });
    at(3, "torq_cal", [this](Form& form) { click(form, "cancel"); });
    calibrateMotorTorque(tester, "X");
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->at(0), (ShownMessage{"HARDCOPY", "Print this form?"}));
    // This single call comes from the first click.
    EXPECT_EQ(output.calls, (std::vector<std::string>{"printWindow torq_cal  \"\" \"\""}));
}

TEST_F(TorqueCalibrationWindow, NegativeTorquesAreRefused) {
    at(1, "torq_cal", [this](Form& form) {
        // All four pairs are complete, so only the −50 stops the regression, and cf keeps the
        // slope it opened with.
        const char* torques[] = {"-50", "20", "30", "40"};
        for (int i = 0; i < 4; ++i) {
            type(form, "torv", i, torques[i]);
            type(form, "calv", i, std::to_string(2 + i));
        }
        click(form, "regress");
    });
    at(2, "torq_cal", [this](Form& form) {
        EXPECT_EQ(form("cf").text, "81.0944");
        click(form, "cancel");
    });
    calibrateMotorTorque(tester, "X");
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_NE(messages->front().text.find("-50 is negative"), std::string::npos);
}

// Known loads on the held right spindle, read as the operator reads them: the average of the last
// ten readings once the load has hung there a minute.
TEST_F(TorqueCalibrationWindow, KnownLoadsGiveBackTheMonitorsLine) {
    // The right monitor's line, −79.5 in-lb per volt through 203.2, which the regression on the
    // hung loads must recover.
    signals.settings().torqueMonitor[sim::axisY] = {-79.5, 203.2};
    const struct {
        const char* direction;
        double torque;
        int pair;
    } loads[] = {{"back", 60, 0}, {"back", 30, 1}, {"front", 30, 4}, {"front", 60, 5}, {"front", 90, 6}};
    double t = 0;
    for (const auto& load : loads) {
        at(t, "torq_cal", [this, load](Form&) {
            const bool back = std::string(load.direction) == "back";
            // On the right motor a back load hangs as a negative torque, the direction its block
            // counts it in.
            rig.setHeldLoad(sim::axisY, back ? -load.torque : load.torque);
        });
        at(t + 60, "torq_cal", [this, load](Form& form) {
            type(form, "torv", load.pair, shortestNumber(load.torque));
            // The torque is typed as a magnitude, and the volts are the average on show after the
            // load has hung 60 seconds.
            type(form, "calv", load.pair, form("ave_read").caption);
        });
        // Each load takes 61 seconds, so the next one hangs one second after the previous pair is
        // typed.
        t += 61;
    }
    at(t, "torq_cal", [this](Form& form) { click(form, "regress"); });
    at(t + 1, "torq_cal", [this](Form& form) {
        EXPECT_NEAR(numericValue(form("cf").text), -79.5, 0.5);
        EXPECT_NEAR(numericValue(form("intf").text), 203.2, 1);
        EXPECT_GT(numericValue(form("rs").caption), 0.9999);
        // The list must be scrolled so that its last ten readings are in view.
        EXPECT_EQ(form("Last10").items.size(), form("Last10").topIndex + 10u);
        click(form, "done");
    });
    calibrateMotorTorque(tester, "Y");
    EXPECT_TRUE(messages->empty());
    EXPECT_NEAR(tester.state.calibration.torqueSlope[1], -79.5, 0.5);
    EXPECT_FALSE(rig.axis(sim::axisY).motorOn) << "the drives are off once the window closes";
}

// Step 2: the motor's drag over the speeds, fitted above the monitor's zero-torque
// level; a second run starts again from the first speed and slot.
TEST_F(TorqueCalibrationWindow, Step2FitsTheSealDragAndASecondRunStartsAfresh) {
    // These are the drag voltages at the first turn; only the left motor, X, runs in this test.
    signals.settings().sealDragVoltsAtFirstTurn = {0.012, -0.012};
    at(1, "torq_cal", [this](Form& form) {
        type(form, "des", -1, "2");
        click(form, "run2");
    });
    at(10, "torq_cal", [this](Form& form) {
        EXPECT_EQ(form("run2").caption, "Abort");
        EXPECT_FALSE(form("done").visible);
        EXPECT_FALSE(form("rpms", 0).enabled);
        // Ten seconds into a 2-minute first step, the countdown reads 01:5x.
        EXPECT_NE(form("runStatus").caption.find("Step 1 of 5 at 250 RPM: 01:5"), std::string::npos)
            << form("runStatus").caption;
        EXPECT_NEAR(speedRpm(sim::axisX), 250, 1);
    });
    // Five 2-minute speeds end by 10 minutes, so at 11 the motor has stopped and the fit is shown.
    at(11 * 60, "torq_cal", [this](Form& form) {
        EXPECT_EQ(form("run2").caption, "Run Step 2");
        EXPECT_EQ(speedRpm(sim::axisX), 0);
        const auto& s = signals.settings();
        EXPECT_NEAR(numericValue(form("sts").text), s.sealDragVoltsPerRpm[0], 1e-6);
        EXPECT_NEAR(numericValue(form("sti").text), s.sealDragVoltsAtFirstTurn[0], 2e-3);
        EXPECT_GT(numericValue(form("rss").caption), 0.99);
        // The readings and the speeds' averages shown to the tenth of a millivolt an operator
        // reads (the fit above took the averages as kept, to the tenth of a microvolt); the
        // average that is typed into the pairs stays as kept.
        const std::regex shownVolts("-?\\d+\\.\\d{4}");
        // The average is shown with seven decimals, as kept, since it is what an operator copies
        // into a pair.
        EXPECT_TRUE(std::regex_match(form("ave_read").caption, std::regex("-?\\d+\\.\\d{7}")));
        std::vector<std::string> shown;
        for (int j = 0; j < 5; ++j) shown.push_back(form("spdv", j).caption);
        shown.insert(shown.end(), form("Last10").items.begin(), form("Last10").items.end());
        for (const auto& volts : shown) EXPECT_TRUE(std::regex_match(volts, shownVolts)) << volts;
        // Blanking the fifth speed leaves four for the second run.
        type(form, "rpms", 4, "");
        click(form, "run2");
    });
    // The four-speed run from 11 minutes ends by about 19, before this check.
    at(20 * 60, "torq_cal", [this](Form& form) {
        EXPECT_EQ(form("run2").caption, "Run Step 2");
        EXPECT_EQ(form("spdv", 4).caption, "") << "nothing of the first run is kept";
        EXPECT_NE(form("spdv", 3).caption, "");
        EXPECT_NE(form("sts").text, "");
        EXPECT_TRUE(form("sampling").visible);
        click(form, "cancel");
    });
    calibrateMotorTorque(tester, "X");
    EXPECT_TRUE(messages->empty());
}

TEST_F(TorqueCalibrationWindow, AbortInTheFirstStepStopsAtTheNextTickAndRecordsNothing) {
    at(1, "torq_cal", [this](Form& form) { click(form, "run2"); });
    // Thirty seconds into the first step at 250 RPM, the second click on run2, now captioned
    // Abort, stops the run.
    at(30, "torq_cal", [this](Form& form) {
        EXPECT_NEAR(speedRpm(sim::axisX), 250, 1);
        click(form, "run2");
        // Five seconds after the abort click.
        at(5, "torq_cal", [this](Form& form) {
            EXPECT_EQ(speedRpm(sim::axisX), 0);
            EXPECT_EQ(form("run2").caption, "Run Step 2");
            for (int j = 0; j < 5; ++j) EXPECT_EQ(form("spdv", j).caption, "");
            EXPECT_EQ(form("sts").text, "");
            click(form, "cancel");
        });
    });
    calibrateMotorTorque(tester, "X");
    EXPECT_TRUE(messages->empty());
}

// An operator who reads the fit's message for a while: the ticks that come meanwhile record
// nothing and show no second message; the run ends once the message is answered.
struct SlowOperator : TorqueCalibrationWindow {
    // Answers no messages and leaves messages null, so the fit's message opens as a window that
    // this test answers itself.
    void SetUp() override {}
};

TEST_F(SlowOperator, TheFitsMessageAtTheEndHoldsTheTicksBack) {
    at(1, "torq_cal", [this](Form& form) {
        type(form, "des", -1, "2");
        // Four speeds of 500 RPM put every point on one x, which cannot be fitted. The run
        // therefore ends on the "same speed" message about 8 minutes after it starts.
        for (int j = 0; j < 4; ++j) type(form, "rpms", j, "500");
        type(form, "rpms", 4, "");
        click(form, "run2");
    });
    // Runs the action when a message window opens, waiting up to 3600 for it.
    whenShown(
        "message",
        [this](Form& message) {
            EXPECT_NE(message("ask").caption.find("the same speed"), std::string::npos);
            // Readings are counted as the message opens; thirty seconds later the count must be
            // unchanged and the motor still at 500 RPM.
            const std::size_t readings = windows["torq_cal"]("Last10").items.size();
            at(30, "message", [this, readings](Form& message) {
                EXPECT_EQ(windows["torq_cal"]("Last10").items.size(), readings);
                EXPECT_NEAR(speedRpm(sim::axisX), 500, 1) << "the run ends after the message";
                clickControl(host, message, message("okay"));
            });
        },
        3600);
    // Once okay is clicked the run ends and the motor stops.
    at(20 * 60, "torq_cal", [this](Form& form) {
        EXPECT_EQ(form("run2").caption, "Run Step 2");
        EXPECT_EQ(speedRpm(sim::axisX), 0);
        click(form, "cancel");
    });
    calibrateMotorTorque(tester, "X");
}

TEST_F(TorqueCalibrationWindow, AFailingAcquisitionInTheRunStopsTheMotor) {
    at(1, "torq_cal", [this](Form& form) { click(form, "run2"); });
    // The next acquisition call named adcRdN fails a minute into the run.
    at(60, "torq_cal", [this](Form&) { rigDevices.acquisition.failNextCall("adcRdN"); });
    at(80, "torq_cal", [this](Form& form) {
        EXPECT_EQ(speedRpm(sim::axisX), 0);
        EXPECT_FALSE(rig.axis(sim::axisX).motorOn);
        EXPECT_EQ(form("run2").caption, "Run Step 2");
        // After the failure the sampling button offers a restart.
        EXPECT_EQ(form("sampling").caption, "Restart Sampling");
        click(form, "cancel");
    });
    calibrateMotorTorque(tester, "X");
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->front().title, "ERROR!");
    EXPECT_TRUE(menusIdle());
}

TEST_F(TorqueCalibrationWindow, ASpeedAboveTheMotorsIsRefused) {
    at(1, "torq_cal", [this](Form& form) {
        // 5000 RPM in the fifth speed; Start must refuse it before the motor turns.
        type(form, "rpms", 4, "5000");
        click(form, "run2");
    });
    at(20, "torq_cal", [this](Form& form) {
        EXPECT_EQ(form("run2").caption, "Run Step 2");
        EXPECT_EQ(speedRpm(sim::axisX), 0);
        click(form, "cancel");
    });
    calibrateMotorTorque(tester, "X");
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->front().text, "Speeds above 3000 RPM are beyond the motors!");
}

}  // namespace
}  // namespace gt
