#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/item_reader.h"
#include "core/serial_date.h"
#include "shell/startup.h"
#include "shell/unhandled_errors.h"
#include "support/message_answerer.h"
#include "support/running_test.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"
#include "testrun/reading_cycle.h"
#include "testrun/reading_record.h"

namespace gt {
namespace {

using sim::axisX;
using sim::axisY;

// A test in its running phase on the simulated rig (PCI link or Ethernet).
struct RunningTest : testing::TesterFixture {
    enum class Link { pci, ethernet };

    testing::SimulatedRig rig;
    std::shared_ptr<const std::vector<testing::ShownMessage>> messages;
    Form* main = nullptr;

    explicit RunningTest(double startSerial = testing::testStartSerial, Link link = Link::pci)
        : TesterFixture(startSerial), rig(host, devices, {link == Link::ethernet, false}) {
        if (link == Link::ethernet) installDir.write("ethernet.yes", "192.168.0.50");
        // A failure nobody handles reaches the safe stop, as in the program.
        host.onUnhandledError = [this](const std::exception& error) { reportUnhandledError(tester, error); };
        messages = testing::answerEveryMessage(tester);
        main = &loadMainWindow(tester);
        startRunningTest(*this, rig);
    }

    void runFor(double seconds) {
        host.runUntil([] { return false; }, seconds);
    }

    std::vector<std::string> runRecords() { return readLines(installDir.path() / "m1.run"); }
};

TEST(ReadingCycle, RecordsOncePerIntervalOnTheFirstTickPastItAcrossMidnight) {
    // 23:57:30: the records go on past midnight at the same pace.
    RunningTest fx(serialFromDateTime({2026, 1, 5, 23, 57, 30}));
    fx.runFor(6 * 60);
    const auto records = fx.runRecords();
    ASSERT_EQ(records.size(), 1u + 5) << "the header, then a record every 60 to 65 s and the reading's 3.2 s";
    double previous = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
        ItemReader items(records[i], "m1.run");
        const double at = items.nextNumber() * 86400;
        if (i > 1) {
            EXPECT_GE(at - previous, 60) << i;
            EXPECT_LE(at - previous, 65 + 3.5) << i;
        }
        previous = at;
    }
    EXPECT_EQ(dateTimeFromSerial(previous / 86400).day, 6) << "the last records are of the next day";
    EXPECT_EQ(fx.tester.state.test.phase, TestPhase::running);
    EXPECT_TRUE(fx.messages->empty());
}

TEST(ReadingCycle, ASlipOfMoreThanTwoTeethStopsTheMachineAtTheNextTick) {
    RunningTest fx;
    fx.runFor(30);
    {
        std::lock_guard lock(fx.rig.devices.rig.mutex());
        fx.rig.devices.rig.ratchet(3);
    }
    fx.runFor(10);
    EXPECT_EQ(fx.tester.state.test.phase, TestPhase::halted);
    EXPECT_EQ((*fx.main)("tei").caption, "Gear ratcheted. Select Stop Test.");
    EXPECT_FALSE(fx.rig.devices.rig.axis(axisX).motorOn);
    EXPECT_FALSE(fx.rig.devices.rig.axis(axisY).motorOn);
    EXPECT_FALSE(fx.tester.timers.readTimer.enabled());
    EXPECT_TRUE((*fx.main)("mnustp").enabled);
}

TEST(ReadingCycle, CapturesThatFailThreeTimesInARowStopTheTest) {
    RunningTest fx;
    Timer shortUploads(
        fx.host, [&] { fx.rig.devices.controller.injectFault(sim::RecordingFault::shortUpload); }, 500);
    shortUploads.setEnabled(true);
    fx.runFor(12);
    EXPECT_EQ(fx.tester.state.test.phase, TestPhase::running) << "two failures are not yet a stop";
    fx.runFor(5);
    EXPECT_EQ(fx.tester.state.test.phase, TestPhase::halted);
    EXPECT_FALSE(fx.rig.devices.rig.axis(axisX).motorOn);
    ASSERT_EQ(fx.messages->size(), 1u);
    EXPECT_NE(fx.messages->back().text.find("3 times in a row"), std::string::npos);
    EXPECT_FALSE(fx.installDir.exists("m1.ful")) << "a failed capture is no measurement";
}

// Cycles are counted from the reference set when the torque went on, through the position
// counter's wraps (every 17.5 h at 1000 RPM), with none counted at the first reading.
TEST(ReadingCycle, CountsCyclesThroughRealWrapsOfThePositionCounter) {
    RunningTest fx;
    auto& state = fx.tester.state;
    state.installation.client1Option = true;
    state.defaults.recordIntervalMinutes = 60;
    auto& cycles = state.test.cycleTracker;
    // The reference as the torque ramp leaves it.
    cycles[2] = fx.rig.devices.rig.positionCounter(axisX);
    cycles[1] = 0;
    cycles[3] = cycles[4] = cycles[2];
    const double started = fx.host.now();
    // Cycles of the last reading against the revolutions of the drive since the reference; the
    // positions are read a reading's 3.2 s after the record's time.
    const auto expectCyclesOfLastReading = [&] {
        const auto lines = readLines(fx.installDir.path() / "m1.ful");
        ItemReader items(lines.back(), "m1.ful");
        const double at = items.nextNumber();
        for (int field = 1; field < 10; ++field) items.nextText();
        const double counted = items.nextNumber();
        EXPECT_EQ(counted, std::floor(cycles[5] + 0.5));
        EXPECT_NEAR(counted, 1000.0 * (at - started) * 1440, 80);
    };
    fx.runFor(61 * 60);
    expectCyclesOfLastReading();
    EXPECT_EQ(cycles[1], 0);
    fx.runFor(20 * 3600);
    expectCyclesOfLastReading();
    EXPECT_EQ(cycles[1], 1) << "one wrap in 21 h";
}

TEST(ReadingCycle, ATestThatEndsInTheSealPauseIsCompleteWithoutTorque) {
    RunningTest fx;
    fx.tester.state.test.phase = TestPhase::sealTorquePause;
    fx.tester.timers.sealTorqueTimer.setInterval(60000);
    fx.tester.timers.sealTorqueTimer.setEnabled(true);
    fx.tester.state.defaults.sealTorqueDelayMinutes = 240;
    fx.tester.state.test.sealPauseEnd = fx.host.now() + 240.0 / 1440;
    fx.tester.state.test.testEndTime = fx.host.now() + 2.5 / 1440;
    fx.runFor(600);
    EXPECT_EQ((*fx.main)("tei").caption, "Test Complete. Select Stop Test.");
    EXPECT_FALSE(fx.tester.timers.sealTorqueTimer.enabled());
    EXPECT_FALSE(fx.installDir.exists("st.inp")) << "the torque was never applied";
    EXPECT_FALSE(fx.installDir.exists("m1.run")) << "the pause records m1.ful only";
    EXPECT_TRUE(fx.installDir.exists("m1.ful"));
}

// Whatever fails inside a tick ends in the safe stop: both axes still, drives off, timers
// stopped, the reason shown, Stop and Exit usable, the records written so far intact.
TEST(ReadingCycle, AFailureInsideATickEndsInTheSafeStop) {
    struct Case {
        const char* what;
        RunningTest::Link link;
        std::function<void(RunningTest&)> inject;
    };
    const Case cases[] = {
        {"dropped Ethernet link", RunningTest::Link::ethernet,
         [](RunningTest& fx) { fx.rig.devices.controller.injectFault(sim::ControllerFault::dropLink, "TVX"); }},
        {"acquisition error", RunningTest::Link::pci,
         [](RunningTest& fx) { fx.rig.devices.acquisition.failNextCall("adcTransferGetStat"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunningTest fx(testing::testStartSerial, c.link);
        fx.runFor(200);
        const auto recordsBefore = fx.runRecords();
        ASSERT_GE(recordsBefore.size(), 3u);
        c.inject(fx);
        fx.runFor(70);

        EXPECT_EQ(fx.tester.state.test.phase, TestPhase::halted);
        auto& rig = fx.rig.devices.rig;
        rig.advanceTo(fx.host.now() * 86400);  // the pair coasts on after its motors went off
        for (int axis : {axisX, axisY}) {
            EXPECT_FALSE(rig.axis(axis).motorOn) << axis;
            EXPECT_EQ(rig.velocityCounts(axis), 0) << axis;
        }
        EXPECT_FALSE(fx.tester.timers.readTimer.enabled());
        EXPECT_EQ((*fx.main)("tei").caption, "Test stopped on an error. Select Stop Test.");
        EXPECT_TRUE((*fx.main)("mnustp").enabled);
        EXPECT_TRUE((*fx.main)("mnue").enabled);
        ASSERT_FALSE(fx.messages->empty());
        EXPECT_EQ(fx.messages->back().title, "ERROR!");
        EXPECT_EQ(fx.runRecords(), recordsBefore) << "nothing lost, nothing half-written";
    }
}

// A link that drops while the machine runs, even on a command whose failure costs no more than a
// missed measurement and which the next command would quietly mend by reconnecting, stops the
// test: the operator is told, and the test's log (test1.inp) keeps it.
TEST(ReadingCycle, ADroppedControllerLinkStopsTheTestTellsAndLogsIt) {
    for (const char* command : {"RC 1", "QU XA[],,,1", "TVX"}) {
        SCOPED_TRACE(command);
        RunningTest fx(testing::testStartSerial, RunningTest::Link::ethernet);
        fx.runFor(130);
        ASSERT_EQ(fx.tester.state.test.phase, TestPhase::running);
        fx.rig.devices.controller.injectFault(sim::ControllerFault::dropLink, command);
        fx.runFor(70);

        EXPECT_EQ(fx.tester.state.test.phase, TestPhase::halted);
        EXPECT_FALSE(fx.rig.devices.rig.axis(axisX).motorOn);
        ASSERT_EQ(fx.messages->size(), 1u);
        EXPECT_NE(fx.messages->back().text.find("closed the link"), std::string::npos) << fx.messages->back().text;
        const auto log = readLines(fx.installDir.path() / "test1.inp");
        ASSERT_FALSE(log.empty());
        EXPECT_TRUE(log.back().starts_with("\"2026-01-05 12:0")) << log.back();
        EXPECT_NE(log.back().find("\", \"controller link lost: The controller at "), std::string::npos) << log.back();
    }
}

// Passes every 25 % of the test time: at 25, 50, 75 and 100 %, the last one in the tick that
// ends the test as complete. Each pass records its transmission errors in m1-n.te.
TEST(ReadingCycle, TakesTheScheduledPassesAtTheirShareOfTheTestTime) {
    RunningTest fx;
    auto& test = fx.tester.state.test;
    fx.tester.state.testSetup[setupRow::torqueAndDuration][1] = "0.1";
    test.testEndTime = fx.host.now() + 0.1 / 24;
    test.backlashSettings = {25, 0, 1, 0};
    fx.runFor(15 * 60);
    EXPECT_EQ((*fx.main)("tei").caption, "Test Complete. Select Stop Test.");
    for (int pass = 1; pass <= 4; ++pass)
        EXPECT_TRUE(fx.installDir.exists("m1-" + std::to_string(pass) + ".te")) << pass;
    EXPECT_FALSE(fx.installDir.exists("m1-5.te"));
    EXPECT_EQ(test.backlashSettings[2], 5);
}

TEST(RecentReadings, AverageTheNewestTenReadings) {
    TesterState state;
    state.readings.startAveragesAfresh();
    for (int reading = 1; reading <= 11; ++reading) {
        state.instruments.instrumentReading[readingColumn::leftTorque] = reading;
        addToRecentReadings(state, -reading);
    }
    EXPECT_DOUBLE_EQ(recentAverage(state.readings, readingColumn::leftTorque), 6.5) << "readings 2 to 11";
    EXPECT_DOUBLE_EQ(recentAverage(state.readings, readingColumn::encoderDifference), 6.5) << "|E| of each";
}

TEST(RecentReadings, TheEncoderDifferenceTakesThePressureAngleInDegrees) {
    TesterState state;
    state.installation.client2Option = true;
    state.testSetup[setupRow::pressureAngle] = {"20", "20"};
    state.readings.startAveragesAfresh();
    addToRecentReadings(state, 100);
    EXPECT_NEAR(recentAverage(state.readings, readingColumn::encoderDifference), 93.97, 0.01);
}

TEST(Wear, IsTheArcOnTheLeftGearsPitchCircle) {
    TesterState state;
    state.testSetup[setupRow::teeth] = {"40", "40"};
    state.testSetup[setupRow::dp] = {"10", "10"};
    state.installation.countsPerRevolution = 4096;
    EXPECT_NEAR(wearFromEncoderDifference(state, 1024), 3.1429, 0.00005);
}

TEST(Efficiency, IsZeroWhileTheDriveGivesNoTorque) {
    TesterState state;
    state.test.brakeAxis = "Y";
    state.readings.startAveragesAfresh();
    state.instruments.instrumentReading[readingColumn::rightTorque] = 90;
    addToRecentReadings(state, 0);
    EXPECT_EQ(efficiencyPercent(state), 0);
    state.instruments.instrumentReading[readingColumn::leftTorque] = 200;  // average 100
    addToRecentReadings(state, 0);
    EXPECT_EQ(efficiencyPercent(state), 90);
}

}  // namespace
}  // namespace gt
