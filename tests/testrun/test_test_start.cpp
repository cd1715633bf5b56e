#include <gtest/gtest.h>

#include <functional>

#include "core/item_reader.h"

#include "core/form_events.h"
#include "shell/startup.h"
#include "support/message_answerer.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"
#include "testrun/test_start.h"

namespace gt {
namespace {

// The program started on the simulated rig, with the extended records of client2.yes.
struct TestStart : ::testing::Test, testing::TesterFixture {
    testing::SimulatedRig rig{host, devices};
    std::shared_ptr<const std::vector<testing::ShownMessage>> messages;
    Form* main = nullptr;

    void SetUp() override {
        installDir.write("client2.yes", "");
        messages = testing::answerEveryMessage(tester);
        main = &loadMainWindow(tester);
    }
};

TEST_F(TestStart, WithoutTheEncoderZeroNothingStarts) {
    tester.state.calibration.centerDistanceZero = 0;
    startTest(tester);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->back().title, "ERROR!");
    EXPECT_EQ(messages->back().text, "Can not start a test until the linear encoder zero has been determined.");
    EXPECT_EQ(windows.find("inpum5"), nullptr);
    EXPECT_TRUE((*main)("mnus").enabled);
    EXPECT_FALSE(installDir.exists("m1.ful"));
}

TEST_F(TestStart, CancelledSetUpStillLaysDownTheFullRecordHeaderAndGivesTheMenusBack) {
    whenShown("inpum5", [&](Form& form) {
        EXPECT_FALSE((*main)("mnus").enabled) << "menus are busy while the set-up is open";
        clickControl(host, form, form("Cancel"));
    });
    startTest(tester);
    EXPECT_TRUE(messages->empty());
    EXPECT_TRUE(installDir.exists("m1.ful"));
    EXPECT_TRUE((*main)("mnus").enabled);
    EXPECT_FALSE((*main)("mnustp").enabled);
}

// A crash during the seal pause leaves records but no m1.run: the next start archives them under
// the earlier test's name before the set-up replaces m1.stp and the new header replaces m1.ful.
TEST_F(TestStart, RecordsOfAnEarlierTestAreArchivedBeforeTheSetUpReplacesThem) {
    installDir.write("m1.stp", "OLD1\nsmith\n");
    installDir.write("m1.ful", "Date/Time, Encoder\n46027.4, 12\n");
    whenShown("inpum5", [&](Form& form) { clickControl(host, form, form("Cancel")); });
    startTest(tester);

    ASSERT_FALSE(messages->empty());
    EXPECT_EQ(messages->front().title, "WARNING!");
    EXPECT_EQ(installDir.read("1-2026/OLD1/OLD1.ful"), "Date/Time, Encoder\n46027.4, 12\n");
    EXPECT_EQ(readLines(installDir.path() / "m1.ful").size(), 1u) << "the new test's header alone";
}

// A calibration whose zero-torque voltage the amplifiers cannot take leaves 0 V to be sent where
// the torque should come off; the operator hears with how much it would brake, before anything
// moves, and may cancel. A usable calibration asks nothing.
TEST(ZeroTorqueCommands, ACalibrationWithoutAUsableZeroTorqueIsToldBeforeTheMachineMoves) {
    testing::TesterFixture fx;
    testing::SimulatedRig rig{fx.host, fx.devices};
    auto messages = testing::answerEveryMessage(fx.tester, {{"WARNING!", {"cancel"}}});
    auto& state = fx.tester.state;
    state.testSetup[setupRow::torqueAndDuration][0] = "100";
    state.calibration.torqueSlope = {81.0944, -83.47692};
    state.calibration.torqueIntercept = {-199.4922, 206.647};
    EXPECT_TRUE(acceptZeroTorqueCommands(fx.tester));
    EXPECT_TRUE(messages->empty());

    state.calibration.torqueSlope[1] = 0;
    EXPECT_FALSE(acceptZeroTorqueCommands(fx.tester));
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->back().title, "WARNING!");
    EXPECT_NE(messages->back().text.find("\rRight motor: 0 V, at which the calibration gives 206.6 in-lb.\r"),
              std::string::npos)
        << messages->back().text;
    EXPECT_EQ(messages->back().text.find("Left motor"), std::string::npos);
    EXPECT_TRUE(rig.devices.controller.commandsReceived().empty());
}

TEST(TestValues, ANumberTheTestDividesByMustBeAboveZero) {
    TesterState state;
    state.testSetup[setupRow::teeth] = {"32", "33"};
    state.testSetup[setupRow::dp] = {"8", "8"};
    state.installation.countsPerRevolution = 4096;
    state.defaults.recordIntervalMinutes = 1;
    EXPECT_EQ(testValuesProblem(state), std::nullopt);

    const std::vector<std::function<void(TesterState&)>> faults = {
        [](TesterState& s) { s.testSetup[setupRow::teeth][1] = "0"; },
        [](TesterState& s) { s.testSetup[setupRow::dp][0] = ""; },
        [](TesterState& s) { s.installation.countsPerRevolution = 0; },
        [](TesterState& s) { s.defaults.recordIntervalMinutes = 0; },
    };
    for (std::size_t i = 0; i < faults.size(); ++i) {
        TesterState faulty = state;
        faults[i](faulty);
        EXPECT_NE(testValuesProblem(faulty), std::nullopt) << "fault " << i;
    }
}

}  // namespace
}  // namespace gt
