#include <gtest/gtest.h>

#include <string>

#include "core/waits.h"
#include "instruments/sound_analyzer.h"
#include "support/message_answerer.h"
#include "support/sound_fixture.h"
#include "testrun/test_sound.h"

namespace gt {
namespace {

using namespace testing;

constexpr double when = 46027.5;

struct TestSound : SoundFixture, ::testing::Test {
    TestSound() { startQuietly(); }
    // Lets the messages told after a reading show and be answered.
    void afterTheReading() { waitSeconds(host, 1); }
};

TEST_F(TestSound, AFailedReadingIsRecordedAsNoSoundAndToldOncePerTest) {
    const auto messages = answerEveryMessage(tester);
    const std::string fresh = soundForRecord(tester, when);
    ASSERT_NE(fresh, "0.0");
    analyzer.injectFault(sim::AnalyzerFault::refusing);
    // Without the mend the previous level would go into the records as if it were new.
    EXPECT_EQ(soundForRecord(tester, when), "0.0");
    EXPECT_EQ(soundForRecord(tester, when), "0.0");
    afterTheReading();
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ((*messages)[0].title, "WARNING!");

    tester.state.test.sound = {};  // the next test
    EXPECT_EQ(soundForRecord(tester, when), "0.0");
    afterTheReading();
    EXPECT_EQ(messages->size(), 2u);
}

TEST_F(TestSound, AHungAnalyzerTurnsSoundOffForTheRestOfTheTestWithOneWarning) {
    const auto messages = answerEveryMessage(tester);
    analyzer.injectFault(sim::AnalyzerFault::hanging);
    EXPECT_EQ(soundForRecord(tester, when), "0.0");
    recorder.clear();
    const double start = host.clockSeconds();
    EXPECT_EQ(soundForRecord(tester, when), "0.0");
    // Not asked again: no call, no wait.
    EXPECT_EQ(recorder.transcript(), "");
    EXPECT_EQ(host.clockSeconds(), start);
    afterTheReading();
    EXPECT_EQ(textsOf(*messages),
              std::vector<std::string>{"The sound analyzer did not answer within 5 s.  Sound is off for the rest of "
                                       "this test and recorded as 0.0; the test goes on."});

    analyzer.repair();
    tester.state.test.sound = {};  // the next test asks again
    EXPECT_NE(soundForRecord(tester, when), "0.0");
}

}  // namespace
}  // namespace gt
