#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gt
