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

struct TestSound : SoundFixture {
    TestSound() { startQuietly(); }
    // Lets the messages told after a reading show and be answered.
    void afterTheReading() { waitSeconds(host, 1); }
};

TEST(TestSoundFailures, AFailedReadingIsRecordedAsNoSoundAndToldOncePerTest) {
    for (auto fault : {sim::AnalyzerFault::refusing, sim::AnalyzerFault::dying}) {
        TestSound f;
        const auto messages = answerEveryMessage(f.tester);
        const std::string fresh = soundForRecord(f.tester, when);
        ASSERT_NE(fresh, "0.0");
        f.analyzer.injectFault(fault);
        // Without the mend the previous level would go into the records as if it were new.
        EXPECT_EQ(soundForRecord(f.tester, when), "0.0");
        EXPECT_EQ(soundForRecord(f.tester, when), "0.0");
        f.afterTheReading();
        ASSERT_EQ(messages->size(), 1u);
        EXPECT_EQ((*messages)[0].title, "WARNING!");

        f.tester.state.test.sound = {};  // the next test
        EXPECT_EQ(soundForRecord(f.tester, when), "0.0");
        f.afterTheReading();
        EXPECT_EQ(messages->size(), 2u);
    }
}

struct HungAnalyzer : TestSound, ::testing::Test {};

TEST_F(HungAnalyzer, TurnsSoundOffForTheRestOfTheTestWithOneWarning) {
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
