#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "controller/read_back.h"
#include "core/form_events.h"
#include "core/item_reader.h"
#include "shell/startup.h"
#include "sim/simulated_devices.h"
#include "support/message_answerer.h"
#include "support/question_answerer.h"
#include "support/tester_fixture.h"
#include "testrun/test_stop.h"
#include "ui/main_window_state.h"

namespace gt {
namespace {

using sim::axisX;
using sim::axisY;

const std::string setupLines = "T17\r\nsmith\r\n";

// A test of that name running on the simulated rig: the left motor turns under control at
// 1000 RPM, the right one brakes by its offset, Read_Timer runs and the main window shows the
// test and the message a reading left in the status panel. PCI link, or the Ethernet link kept
// in process.
struct RunningTest : testing::TesterFixture {
    sim::SimulatedRigDevices rig;
    Form* main = nullptr;

    explicit RunningTest(bool ethernet = false) : rig(host, {ethernet, false}) {
        rig.attach(devices);
        if (ethernet) installDir.write("ethernet.yes", "192.168.0.20\r\n");
        host.onUnhandledError = [](const std::exception& error) { ADD_FAILURE() << "unhandled: " << error.what(); };
        main = &loadMainWindow(tester);
        auto& state = tester.state;
        state.testSetup[setupRow::nameAndOperator][0] = "T17";
        installDir.write("m1.stp", setupLines);
        setDriveMode(tester, "X");
        setJogSpeed(tester, "X", "1000");
        beginMotion(tester, "X");
        setTorqueOffset(tester, "Y", "1.5");
        host.elapse(2);
        state.test.phase = TestPhase::running;
        state.readings.wearBaseline = 0.02;
        tester.timers.readTimer.setEnabled(true);
        setMenusEnabled(tester, false, true, true);
        for (int i = 0; i <= 2; ++i) (*main)("spd", i).caption = "100";
        for (int i = 0; i <= 6; ++i) (*main)("lr", i).caption = "1.5";
        (*main)("tei").caption = "2026-01-05 22:00:00";
        showActionStatus(tester, "Temperature limit reached.");
    }

    void chooseStop() { clickControl(host, *main, (*main)("mnustp")); }

    // The rig moves on as the controller is asked: the speed is read as the program reads it.
    double leftSpeedRpm() {
        double speed = 0;
        readSpeedRpm(tester, "X", speed);
        return speed;
    }

    bool machineStopped() {
        const auto& axes = rig.rig;
        return !axes.axis(axisX).motorOn && !axes.axis(axisY).motorOn && leftSpeedRpm() == 0;
    }

    bool sent(const std::string& command) const {
        const auto commands = rig.controller.commandsReceived();
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
};

TEST(StopTest, AnsweredNoLeavesTheTestAsItWas) {
    RunningTest test;
    bool answered = false;
    test.whenShown("message", [&](Form& form) {
        EXPECT_EQ(form.caption, "Warning!");
        EXPECT_EQ(form("ask").caption, "Are you sure you want to stop the test?");
        EXPECT_EQ(form.focused(), &form("no"));
        clickControl(test.host, form, form("no"));
        answered = true;
    });
    test.rig.controller.clearLog();
    test.chooseStop();

    ASSERT_TRUE(answered);
    auto& main = *test.main;
    EXPECT_EQ(test.tester.state.test.phase, TestPhase::running);
    EXPECT_TRUE(test.tester.timers.readTimer.enabled());
    EXPECT_TRUE(test.rig.controller.commandsReceived().empty());
    EXPECT_TRUE(test.rig.rig.axis(axisX).motorOn);
    EXPECT_GT(test.leftSpeedRpm(), 500) << "the left motor still turns";
    EXPECT_EQ(main("spd", 1).caption, "100");
    EXPECT_EQ(main("lr", 6).caption, "1.5");
    EXPECT_TRUE(main("action_stat").visible);
    EXPECT_TRUE(main("mnustp").enabled);
    EXPECT_EQ(test.tester.state.readings.wearBaseline, 0.02);
    EXPECT_EQ(test.installDir.read("m1.stp"), setupLines);
    EXPECT_FALSE(test.installDir.exists("stp_location.inp"));
}

TEST(StopTest, StopsTheMachineKeepsTheNotesArchivesTheTestAndGivesTheMenusBack) {
    RunningTest test;
    auto messages = testing::answerEveryMessage(test.tester);  // Yes
    auto asked = testing::answerQuestions(test.tester, {{"Enter date test was run", "1/5/2026"},
                                                        {"Enter who ran the test", "jones"},
                                                        {"Enter any additional comments", "Pitting on two teeth."}});
    test.chooseStop();

    ASSERT_EQ(testing::textsOf(*messages), std::vector<std::string>{"Are you sure you want to stop the test?"});
    EXPECT_EQ(asked->size(), 3u);
    EXPECT_TRUE(test.sent("STX"));
    EXPECT_TRUE(test.sent("STY"));
    test.host.elapse(30);
    EXPECT_TRUE(test.machineStopped());
    EXPECT_NEAR(test.rig.rig.axis(axisY).offsetVolts, test.rig.rig.amplifier(axisY).zeroTorqueVolts, 1e-3)
        << "no brake torque is left commanded";

    const std::string withNotes = setupLines + "1/5/2026\r\njones\r\nPitting on two teeth.\r\n";
    EXPECT_EQ(test.installDir.read("m1.stp"), withNotes);
    EXPECT_EQ(test.installDir.read("1-2026/T17/T17.stp"), withNotes);
    EXPECT_EQ(test.installDir.read("stp_location.inp"), "\"T17\", \"C:\\gear_tester\\1-2026\\T17\\\"\r\n");

    const auto& state = test.tester.state;
    auto& main = *test.main;
    EXPECT_EQ(state.test.phase, TestPhase::idle);
    EXPECT_FALSE(test.tester.timers.readTimer.enabled());
    EXPECT_FALSE(test.tester.timers.sealTorqueTimer.enabled());
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(main("spd", i).caption, "") << "spd(" << i << ")";
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(main("lr", i).caption, "") << "lr(" << i << ")";
    EXPECT_EQ(main("tei").caption, "");
    EXPECT_FALSE(main("action_stat").visible);
    EXPECT_EQ(state.readings.wearBaseline, 0);
    EXPECT_TRUE(main("mnus").enabled);
    EXPECT_TRUE(main("mnue").enabled);
    EXPECT_FALSE(main("mnustp").enabled);
}

// A Stop chosen while a reading is under way (its capture, its instruments, its records) is kept
// and carried out as that reading ends: the reading is not cut in two, and the click is not lost.
TEST(StopTest, ChosenDuringAReadingStopsTheTestAsTheReadingEnds) {
    RunningTest test;
    auto messages = testing::answerEveryMessage(test.tester);
    auto asked = testing::answerQuestions(test.tester, {});
    auto& running = test.tester.state.test;
    auto& main = *test.main;
    // The tick's capture needs the gears' teeth.
    test.tester.state.testSetup[setupRow::teeth] = {"32", "32"};
    bool chosen = false;
    std::function<void()> chooseDuringAReading = [&] {
        if (!running.readingInProgress) {
            test.host.post(chooseDuringAReading);
            return;
        }
        chosen = true;
        EXPECT_TRUE(main("mnustp").enabled) << "Stop is offered during the reading";
        test.chooseStop();
        EXPECT_EQ(running.phase, TestPhase::running) << "the reading goes on";
        EXPECT_TRUE(running.readingInProgress);
        EXPECT_NE(main("phase_detail").caption.find("Stop chosen"), std::string::npos) << "the window says so";
    };
    test.host.post(chooseDuringAReading);

    test.host.runUntil([&] { return running.phase == TestPhase::idle; }, 600);

    ASSERT_TRUE(chosen);
    EXPECT_EQ(running.phase, TestPhase::idle);
    EXPECT_FALSE(running.stopRequested);
    EXPECT_EQ(testing::textsOf(*messages), std::vector<std::string>{"Are you sure you want to stop the test?"});
    EXPECT_EQ(test.installDir.read("1-2026/T17/T17.stp"), setupLines);
    test.host.elapse(30);
    EXPECT_TRUE(test.machineStopped());
}

// What belongs to an ended test leaves the window with it: every reading (the second
// temperature's and the spindle's too), both times and the readings' time.
TEST(StopTest, ClearsEveryFieldOfTheEndedTest) {
    RunningTest test;
    auto messages = testing::answerEveryMessage(test.tester);
    auto asked = testing::answerQuestions(test.tester, {});
    auto& main = *test.main;
    for (int i = 0; i <= 8; ++i) main("lr", i).caption = "1.5";
    main("tsa").caption = "2026-01-05 08:00:00";
    test.tester.state.test.readingTakenAt = test.host.now();

    test.chooseStop();

    for (int i = 0; i <= 8; ++i) EXPECT_EQ(main("lr", i).caption, "") << "lr(" << i << ")";
    EXPECT_EQ(main("tsa").caption, "");
    EXPECT_EQ(main("reading_time").caption, "");
    EXPECT_EQ(main("phase").caption, "Idle");
}

// After the safe stop of an error the axes are at rest with their motors off; Stop ends the test
// all the same, without a word about the stopped axes.
TEST(StopTest, EndsATestHaltedByAnError) {
    RunningTest test;
    auto messages = testing::answerEveryMessage(test.tester);
    auto asked = testing::answerQuestions(test.tester, {});
    test.tester.timers.stop();
    setDriveMode(test.tester, "OFF");
    test.tester.state.test.phase = TestPhase::halted;
    test.host.elapse(30);
    ASSERT_TRUE(test.machineStopped());

    test.chooseStop();

    EXPECT_EQ(testing::textsOf(*messages), std::vector<std::string>{"Are you sure you want to stop the test?"});
    EXPECT_EQ(asked->size(), 1u) << "the notes are offered";
    EXPECT_EQ(test.installDir.read("1-2026/T17/T17.stp"), setupLines);
    EXPECT_EQ(test.tester.state.test.phase, TestPhase::idle);
    EXPECT_TRUE((*test.main)("mnus").enabled);
}

// A link lost at the machine stop is reported; the Ethernet client connects again for the
// commands that follow, which still stop the machine, and the test is ended and archived.
TEST(StopTest, ALinkLostAtTheMachineStopIsReportedAndTheTestStillEnds) {
    RunningTest test(true);
    auto messages = testing::answerEveryMessage(test.tester);
    auto asked = testing::answerQuestions(test.tester, {{"Enter date test was run", "1/5/2026"}});
    test.rig.controller.injectFault(sim::ControllerFault::dropLink, "STX");

    test.chooseStop();

    ASSERT_EQ(messages->size(), 2u) << ::testing::PrintToString(testing::textsOf(*messages));
    EXPECT_EQ((*messages)[1].title, "Controller link: closed by the controller");
    EXPECT_NE((*messages)[1].text.find("closed the link during \"STX\""), std::string::npos);
    EXPECT_NE((*messages)[1].text.find("Emergency Stop"), std::string::npos);
    EXPECT_TRUE(test.sent("STY"));
    test.host.elapse(30);
    EXPECT_TRUE(test.machineStopped());
    EXPECT_EQ(asked->size(), 2u);
    EXPECT_EQ(test.installDir.read("1-2026/T17/T17.stp"), setupLines + "1/5/2026\r\n");
    EXPECT_EQ(test.tester.state.test.phase, TestPhase::idle);
    EXPECT_FALSE(test.tester.timers.readTimer.enabled());
    EXPECT_TRUE((*test.main)("mnus").enabled);
}

// The ramp and a backlash pass wait inside their own steps and would drive the machine on after
// a Stop; they are ended by their Abort button.
TEST(StopTest, IsRefusedWhileTheTorqueIsApplied) {
    RunningTest test;
    auto messages = testing::answerEveryMessage(test.tester);
    test.tester.state.test.phase = TestPhase::torqueRamp;
    test.rig.controller.clearLog();

    test.chooseStop();

    ASSERT_EQ(messages->size(), 1u);
    EXPECT_NE(messages->front().text.find("Use the Abort button"), std::string::npos);
    EXPECT_TRUE(test.rig.controller.commandsReceived().empty());
    EXPECT_EQ(test.tester.state.test.phase, TestPhase::torqueRamp);
    EXPECT_EQ(test.installDir.read("m1.stp"), setupLines);
}

}  // namespace
}  // namespace gt
