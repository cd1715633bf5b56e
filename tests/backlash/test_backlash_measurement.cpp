#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backlash/backlash_pass.h"
#include "backlash/backlash_probe.h"
#include "backlash/measure_backlash.h"
#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "controller/rig_fixture.h"
#include "core/item_reader.h"
#include "support/message_answerer.h"
#include "ui/main_window.h"

namespace gt {
namespace {

using testing::Link;
using testing::RigFixture;
using testing::ScriptedFixture;

void setGears(TesterState& state, const char* teeth) {
    for (int gear = 0; gear < 2; ++gear) {
        state.testSetup[setupRow::teeth][gear] = teeth;
        state.testSetup[setupRow::dp][gear] = "8";
        state.testSetup[setupRow::pressureAngle][gear] = "20";
    }
    state.installation.backlashProbeTorque = 7;
    state.installation.backlashDat2 = 1;
}

// The d column of the measurement lines of a backlash file (its first line is the date).
std::vector<double> backlashCounts(const std::filesystem::path& file) {
    std::vector<double> counts;
    const auto lines = readLines(file);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ItemReader items(lines[i], "bkl");
        items.nextNumber();
        counts.push_back(items.nextNumber());
    }
    return counts;
}

// Every offset the measured axis X is sent is a probe or its zero-torque offset: a release to
// 0 V would leave the rig's amplifiers pushing with the calibration's intercept (about 199 in-lb).
void expectOnlyProbesAndZeroTorque(const std::vector<std::string>& sent, const TesterState& state) {
    const auto run = backlashRun(state, "X");
    int releases = 0;
    for (const auto& command : sent) {
        if (!command.starts_with("OFX=")) continue;
        const auto volts = command.substr(4);
        if (volts == run.firstProbe || volts == run.secondProbe) continue;
        EXPECT_EQ(command, zeroTorqueCommand(state, "X"));
        ++releases;
    }
    EXPECT_GE(releases, 1);
}

// On the rig, a stopped mesh probed gives the free play it was given, tooth by tooth: the
// measurement visits 1, 1 + s, ... (here s = 3) and finds each tooth's play, the far-off one
// included, which the menu measurement records as it is.
TEST(MeasureBacklash, FindsTheFreePlayOfEachToothTheRigWasGiven) {
    RigFixture fx(Link::ethernet);
    auto messages = testing::answerEveryMessage(fx.tester);
    fx.windows.load(buildMainWindow(fx.tester));
    setGears(fx.tester.state, "30");
    fx.tester.state.test.teethToCheck = "10";
    fx.rig().setGearTeeth(30, 30);
    fx.rig().setFreePlay(12);
    fx.rig().setToothFreePlay(10, 40);
    fx.rig().setToothFreePlay(22, 7);
    // The status counts the measurements, not the gear's teeth.
    bool countedTheMeasurements = false;
    std::function<void()> watchStatus = [&] {
        const std::string& status = fx.windows["mainmnu"]("action_stat").caption;
        if (status.find("Tooth 4 of 30, measurement 2 of 10") != std::string::npos) countedTheMeasurements = true;
        fx.host.post(watchStatus);
    };
    fx.host.post(watchStatus);
    std::string axis = "x";
    const double average = measureBacklash(fx.tester, axis);
    EXPECT_TRUE(messages->empty());
    EXPECT_TRUE(countedTheMeasurements);

    std::vector<double> expected;
    double inches = 0;
    for (int tooth = 1; tooth <= 30; tooth += 3) {
        expected.push_back(fx.rig().freePlay(tooth));
        inches += 22.0 / 7 * (30.0 / 8) * fx.rig().freePlay(tooth) / 4096;
    }
    EXPECT_EQ(backlashCounts(fx.installDir.path() / "m1-0.bkl"), expected);
    EXPECT_NEAR(average, inches / expected.size(), 1e-9);
    // Left with the drives off and no push on the gear: each tooth's probe, the last one too,
    // is released at the zero-torque offset.
    EXPECT_EQ(zeroTorqueCommand(fx.tester.state, "X"), "OFX=2.4600");
    expectOnlyProbesAndZeroTorque(fx.sent(), fx.tester.state);
    EXPECT_FALSE(fx.rig().axis(sim::axisX).motorOn || fx.rig().axis(sim::axisY).motorOn);
    EXPECT_FALSE(fx.windows["mainmnu"]("Abort").visible);
}

// Abort is offered before the gear turns back, and an abort then ends the run before any probe.
TEST(MeasureBacklash, OffersAbortDuringTheTurnBack) {
    RigFixture fx(Link::pci);
    auto messages = testing::answerEveryMessage(fx.tester);
    Form& main = fx.windows.load(buildMainWindow(fx.tester));
    setGears(fx.tester.state, "30");
    fx.tester.state.test.teethToCheck = "30";
    bool offered = false;
    Timer abort(
        fx.host,
        [&] {
            offered = main("Abort").visible && main("Abort").enabled;
            fx.tester.state.test.abortRequested = offered;
        },
        2000);
    abort.setEnabled(true);
    std::string axis = "X";
    EXPECT_EQ(measureBacklash(fx.tester, axis), 0);
    EXPECT_TRUE(offered);
    const auto sent = fx.sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "OFX=0.1"), 0);
    expectOnlyProbesAndZeroTorque(sent, fx.tester.state);
    EXPECT_FALSE(fx.rig().axis(sim::axisX).motorOn);
}

// An abort during a tooth move ends the run with what was recorded, no torque left on the pushed
// axis and the drives off, on either link.
TEST(MeasureBacklash, AnAbortLeavesNoTorqueOnTheAxis) {
    for (Link link : {Link::pci, Link::ethernet}) {
        SCOPED_TRACE(link == Link::pci ? "pci" : "ethernet");
        RigFixture fx(link);
        auto messages = testing::answerEveryMessage(fx.tester);
        fx.windows.load(buildMainWindow(fx.tester));
        setGears(fx.tester.state, "30");
        fx.tester.state.test.teethToCheck = "30";
        Timer abort(
            fx.host, [&] { fx.tester.state.test.abortRequested = true; }, 60000);
        abort.setEnabled(true);
        std::string axis = "X";
        measureBacklash(fx.tester, axis);
        const auto sent = fx.sent();
        expectOnlyProbesAndZeroTorque(sent, fx.tester.state);
        EXPECT_EQ(sent.back(), zeroTorqueCommand(fx.tester.state, "Y"));
        EXPECT_FALSE(fx.rig().axis(sim::axisX).motorOn);
        const auto& amplifier = fx.rig().amplifier(sim::axisX);
        EXPECT_NEAR(amplifier.inLbPerVolt * (fx.rig().axis(sim::axisX).offsetVolts - amplifier.zeroTorqueVolts), 0,
                    0.01);
        const auto recorded = backlashCounts(fx.installDir.path() / "m1-0.bkl");
        EXPECT_GE(recorded.size(), 1U);
        EXPECT_LT(recorded.size(), 30U);
    }
}

// Values the measurement would divide by or never step with are refused before anything moves.
TEST(MeasureBacklash, RefusesTeethToCheckItCannotStepThrough) {
    for (auto [teeth, toCheck] : {std::pair{"30", "31"}, std::pair{"30", "0"}, std::pair{"0", "1"}}) {
        ScriptedFixture fx;
        auto messages = testing::answerEveryMessage(fx.tester);
        fx.windows.load(buildMainWindow(fx.tester));
        setGears(fx.tester.state, teeth);
        fx.tester.state.test.teethToCheck = toCheck;
        std::string axis = "X";
        EXPECT_EQ(measureBacklash(fx.tester, axis), 0);
        EXPECT_TRUE(fx.library.commands.empty()) << teeth << " " << toCheck;
        ASSERT_EQ(messages->size(), 1U);
        EXPECT_EQ(messages->front().title, "ERROR!");
    }
}

// A wrap of the 32-bit counters between the two probes is undone by 2^32, so a gear that moved
// 10 counts reads 10; the pressure angle of the line-of-action factor is in degrees.
TEST(BacklashAtPosition, UndoesACounterWrapAndTakesThePressureAngleInDegrees) {
    for (bool client2 : {false, true}) {
        ScriptedFixture fx;
        fx.windows.load(buildMainWindow(fx.tester));
        auto& state = fx.tester.state;
        setGears(state, "30");
        state.installation.client2Option = client2;
        int reads = 0;
        fx.library.answerFor = [&](const std::string& command) -> std::string {
            if (command == "TPX") return ++reads == 1 ? " 2147483640\r\n:" : " -2147483646\r\n:";
            if (command == "TPY") return " 0\r\n:";
            return ":";
        };
        auto run = backlashRun(state, "X");
        run.unwrapLargeChanges = true;
        const auto reading = backlashAtPosition(fx.tester, run);
        ASSERT_TRUE(reading);
        EXPECT_DOUBLE_EQ(reading->counts, client2 ? 10 * 0.93969262078590843 : 10);
        EXPECT_DOUBLE_EQ(reading->inches, 22.0 / 7 * (30.0 / 8) * reading->counts / 4096);
        EXPECT_EQ(fx.library.commands,
                  (std::vector<std::string>{"OFX=0.1", "TPX", "TPY", "OFX=-0.1", "TPX", "TPY", "OFX=2.46"}));
    }
}

// The test pass's rule: a value above twice or below half the running average is dropped and
// measured again, up to the tenth of the pass, which is kept.
TEST(OutlierRule, DropsFarOffValuesUntilTheTenth) {
    auto recorded = [](const std::vector<double>& values, int wanted) {
        std::vector<double> kept;
        double sum = 0;
        int outliers = 0;
        for (double value : values) {
            if (static_cast<int>(kept.size()) == wanted) break;
            if (!keepUnderOutlierRule(value, sum, static_cast<int>(kept.size()), outliers)) continue;
            kept.push_back(value);
            sum += value;
        }
        return kept;
    };
    EXPECT_EQ(recorded({10, 10, 4, 10, 10, 10}, 5), (std::vector<double>{10, 10, 10, 10, 10}));
    EXPECT_EQ(recorded({10, 21, 9.9, 5.1}, 3), (std::vector<double>{10, 9.9, 5.1}));
    std::vector<double> far(12, 50);
    far.insert(far.begin(), 10);
    EXPECT_EQ(recorded(far, 3), (std::vector<double>{10, 50, 50}));  // the 10th and, after it, the 19th
}

struct PassEnd {
    const char* savedSpeed;
    const char* speedReply;
    bool restored;
};

// A test pass on the PCI link whose controller answers from a script: a saved brake offset of
// -3.2 V comes back in steps of 0.5 V, 2 s apart, once the drive is back at speed; a drive that
// does not come back (or has no speed to come back to) is stopped with the drives off and no
// brake torque put on.
TEST(MeasureBacklashDuringTest, RestoresSpeedThenRampsTheBrakeBackOrStopsTheTest) {
    for (auto c : {PassEnd{"68267", "68000", true}, PassEnd{"68267", "1000", false}, PassEnd{"0", "0", false}}) {
        ScriptedFixture fx;
        auto messages = testing::answerEveryMessage(fx.tester);
        fx.windows.load(buildMainWindow(fx.tester));
        auto& state = fx.tester.state;
        setGears(state, "30");
        state.test.phase = TestPhase::running;
        state.test.backlashSettings = {25, 20, 2, 2};
        fx.library.answerFor = [&](const std::string& command) -> std::string {
            if (command == "OFY=?") return " -3.2000\r\n:";
            if (command == "JGX=?") return std::string(" ") + c.savedSpeed + "\r\n:";
            if (command == "TVX") return std::string(" ") + c.speedReply + "\r\n:";
            if (command.rfind("TS", 0) == 0 || command.rfind("TP", 0) == 0) return " 0\r\n:";
            return ":";
        };
        std::string axis = "X";
        const double start = fx.host.now();
        measureBacklashDuringTest(fx.tester, axis);
        const auto& sent = fx.library.commands;
        const auto restart = std::find(sent.begin(), sent.end(), "JGX=68267");
        std::vector<std::string> ramp;
        if (restart != sent.end())
            std::copy_if(restart, sent.end(), std::back_inserter(ramp),
                         [](const std::string& command) { return command.rfind("OFY=", 0) == 0; });
        if (c.restored) {
            EXPECT_EQ(ramp, (std::vector<std::string>{"OFY=-.5", "OFY=-1", "OFY=-1.5", "OFY=-2", "OFY=-2.5", "OFY=-3",
                                                      "OFY=-3.2"}));
            EXPECT_EQ(state.test.phase, TestPhase::running);
            EXPECT_TRUE(messages->empty());
        } else {
            // Only the drive mode "OFF" touches the brake's offset, to zero torque.
            for (const auto& command : ramp) EXPECT_EQ(command, "OFY=2.4755");
            EXPECT_EQ(state.test.phase, TestPhase::halted);
            EXPECT_EQ(
                fx.windows["mainmnu"]("tei").caption,
                "Test stopped: the drive did not return to its speed after the backlash check. Select Stop Test.");
            EXPECT_EQ(sent.back(), "OFY=2.4755");
            EXPECT_LT((fx.host.now() - start) * 86400, 400);
        }
        EXPECT_EQ(backlashCounts(fx.installDir.path() / "m1-2.bkl").size(), 2U);
    }
}

// A running test on the rig (Ethernet link): the left gear turning at 1000 RPM, the brake holding
// about 100 in-lb.
void startRunningTest(RigFixture& fx, std::array<float, 4> settings) {
    auto& state = fx.tester.state;
    setGears(state, "30");
    state.testSetup[setupRow::nameAndOperator][0] = "T30";
    fx.installDir.write("m1.stp", "T30\r\nsmith\r\n");
    state.test.phase = TestPhase::running;
    state.test.driveAxis = "X";
    state.test.backlashSettings = settings;
    setDriveMode(fx.tester, "X");
    sendCommand(fx.tester, "OFY=1.2755");
    sendCommand(fx.tester, "JGX=68267");
    sendCommand(fx.tester, "BGX");
    fx.host.elapse(5);
}

// A tooth far off the others where the second measurement of a pass probes is dropped by the
// rule and measured again at the next place: three values recorded from four probes, and the
// test goes on at its speed with its brake torque.
TEST(MeasureBacklashDuringTest, DropsAFarOffToothAndMeasuresAgain) {
    RigFixture fx(Link::ethernet);
    auto messages = testing::answerEveryMessage(fx.tester);
    fx.windows.load(buildMainWindow(fx.tester));
    startRunningTest(fx, {25, 20, 1, 3});
    const double push = fx.rig().amplifier(sim::axisX).zeroTorqueVolts + 7 / 81.0944;
    int probes = 0;
    bool pushing = false;
    Timer watch(
        fx.host,
        [&] {
            const bool nowPushing = std::fabs(fx.rig().axis(sim::axisX).offsetVolts - push) < 1e-3;
            if (nowPushing && !pushing && ++probes == 2) fx.rig().setToothFreePlay(fx.rig().toothInMesh(), 40);
            pushing = nowPushing;
        },
        100);
    watch.setEnabled(true);
    std::string axis = "X";
    measureBacklashDuringTest(fx.tester, axis);
    EXPECT_TRUE(messages->empty());
    EXPECT_EQ(probes, 4);
    EXPECT_EQ(backlashCounts(fx.installDir.path() / "m1-1.bkl"), (std::vector<double>{12, 12, 12}));
    EXPECT_EQ(fx.tester.state.test.phase, TestPhase::running);
    EXPECT_GT(fx.rig().speedRpm(sim::axisX), 950);
    EXPECT_GT(fx.rig().offsetTorque(sim::axisY), 90);
}

// An abort in a pass of a running test (Ethernet link, the brake holding the test torque before
// it): the test ends archived with the pass's files, both motors off and no brake torque left.
TEST(MeasureBacklashDuringTest, AnAbortEndsTheTestWithNoBrakeTorqueLeft) {
    RigFixture fx(Link::ethernet);
    auto messages = testing::answerEveryMessage(fx.tester);
    fx.windows.load(buildMainWindow(fx.tester));
    auto& state = fx.tester.state;
    startRunningTest(fx, {25, 20, 1, 3});
    ASSERT_GT(fx.rig().offsetTorque(sim::axisY), 90);
    Timer abort(
        fx.host, [&] { state.test.abortRequested = true; }, 15000);
    abort.setEnabled(true);
    std::string axis = "X";
    measureBacklashDuringTest(fx.tester, axis);
    EXPECT_EQ(state.test.phase, TestPhase::idle);
    EXPECT_FALSE(fx.rig().axis(sim::axisX).motorOn || fx.rig().axis(sim::axisY).motorOn);
    // Switched off at its zero-torque voltage: switched on again it would not brake.
    EXPECT_NEAR(fx.rig().axis(sim::axisY).offsetVolts, fx.rig().amplifier(sim::axisY).zeroTorqueVolts, 1e-3);
    // The probed axis too is let go at its zero-torque voltage, never at 0 V.
    expectOnlyProbesAndZeroTorque(fx.sent(), state);
    EXPECT_TRUE(fx.installDir.exists("1-2026/T30/T30-1.bkl"));
    EXPECT_FALSE(fx.installDir.exists("m1-1.bkl"));
}

}  // namespace
}  // namespace gt
