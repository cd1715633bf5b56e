#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "aids/wear_forecast.h"
#include "aids/wear_trend.h"
#include "shell/startup.h"
#include "support/message_answerer.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

using Points = std::vector<Readings::WearPoint>;

constexpr double limit = 0.125;            // in.
constexpr double usualRate = 0.125 / 200;  // in. per hour: the limit in 200 h

// Records once a minute from `fromHours` for `hours`, wearing at `rate` from `startWear`, with
// normal scatter of `noise` in.
void addRecords(Points& points, double fromHours, double hours, double startWear, double rate, double noise,
                std::mt19937& random) {
    std::normal_distribution<double> scatter(0, noise);
    const int records = static_cast<int>(std::lround(hours * 60));
    for (int i = 0; i < records; ++i) {
        const double t = i / 60.0;
        points.push_back({fromHours + t, startWear + rate * t + (noise > 0 ? scatter(random) : 0)});
    }
}

TEST(WearTrend, ForecastsTheHoursLeftAtAKnownRateThroughScatterAndWildReadings) {
    struct Case {
        const char* name;
        double noise;
        bool wildReadings;
        double tolerance;  // share of the true hours left
    };
    for (const auto& c : {Case{"exact", 0, false, 0.001}, Case{"scatter", 0.0005, false, 0.1},
                          Case{"wild readings", 0.0005, true, 0.1}}) {
        std::mt19937 random(7);
        Points points;
        addRecords(points, 100, 6, 0.05, usualRate, c.noise, random);
        // A few wild readings, as a disturbed capture gives, pull a least-squares line far off.
        if (c.wildReadings)
            for (std::size_t i = 10; i < points.size(); i += 60) points[i].wear += 0.05;
        const double wearNow = 0.05 + usualRate * (points.back().hours - 100);
        const double trueHours = (limit - wearNow) / usualRate;
        const auto hours = hoursUntilWearLimit(points, limit);
        ASSERT_TRUE(hours) << c.name;
        EXPECT_NEAR(*hours, trueHours, c.tolerance * trueHours) << c.name;
    }
}

// The short spans that catch a run-away must not read scatter as one.
TEST(WearTrend, CalmWearNeverFlashesAForecastFarTooShort) {
    std::mt19937 random(5);
    Points all;
    addRecords(all, 0, 30, 0.02, usualRate, 0.0005, random);
    for (std::size_t end = 6 * 60; end <= all.size(); end += 10) {
        const std::span<const Readings::WearPoint> window(all.data() + end - 6 * 60, 6 * 60);
        const double trueHours = (limit - (0.02 + usualRate * window.back().hours)) / usualRate;
        const auto hours = hoursUntilWearLimit(window, limit);
        ASSERT_TRUE(hours) << "at " << window.back().hours << " h";
        EXPECT_GT(*hours, 0.5 * trueHours) << "at " << window.back().hours << " h";
    }
}

TEST(WearTrend, GivesNoForecastWithoutARiseOrWithTooFewRecords) {
    std::mt19937 random(3);
    Points flat, falling, few;
    addRecords(flat, 0, 6, 0.05, 0, 0.001, random);
    addRecords(falling, 0, 6, 0.05, -usualRate, 0.0005, random);
    addRecords(few, 0, (fewestWearPoints - 1) / 60.0, 0.05, 0.01, 0, random);
    EXPECT_EQ(hoursUntilWearLimit(flat, limit), std::nullopt);
    EXPECT_EQ(hoursUntilWearLimit(falling, limit), std::nullopt);
    EXPECT_EQ(hoursUntilWearLimit(few, limit), std::nullopt);
    EXPECT_EQ(hoursUntilWearLimit({}, limit), std::nullopt);
}

// Wear that suddenly runs away shows in the last hour long before it moves the median of six.
TEST(WearTrend, ARunAwayShortensTheForecastWithinHalfAnHour) {
    std::mt19937 random(11);
    Points points;
    addRecords(points, 0, 6, 0.02, usualRate, 0.0005, random);
    const double calmHours = *hoursUntilWearLimit(points, limit);
    const double runAwayRate = 0.125 / 2;  // the limit in 2 h
    const double wearAtBend = 0.02 + 6 * usualRate;
    addRecords(points, 6, 0.5, wearAtBend, runAwayRate, 0.0005, random);
    const auto hours = hoursUntilWearLimit(points, limit);
    ASSERT_TRUE(hours);
    const double trueHours = (limit - (wearAtBend + 0.5 * runAwayRate)) / runAwayRate;
    EXPECT_GT(calmHours, 100);
    // The last hour still holds half an hour of the calm wear: the forecast is long, but of the
    // run-away's order, not the calm one's.
    EXPECT_GT(*hours, 0.5 * trueHours);
    EXPECT_LT(*hours, 2 * trueHours);
}

// The run-away of a test measured on main: calm for 2 h with the limit some 240 h away, then
// wear running to the limit within half an hour, a record a minute. The forecast follows from the
// third record of the rise, and once the limit is passed it says so and forecasts nothing.
TEST(WearTrend, FollowsASharpRunAwayFromItsThirdRecordAndSaysWhenTheLimitIsReached) {
    constexpr double noise = 0.0005;
    constexpr int followedFromRecord = 3;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        Points points;
        const double calmRate = (limit - 0.02) / 240;
        addRecords(points, 0, 2, 0.02, calmRate, noise, random);
        const double wearAtBend = 0.02 + 2 * calmRate;
        const double runAwayRate = (limit - wearAtBend) / 0.5;
        std::normal_distribution<double> scatter(0, noise);
        int recordsPastTheLimit = 0;
        for (int record = 0; record <= 45; ++record) {
            const double trueWear = wearAtBend + runAwayRate * record / 60;
            points.push_back({2 + record / 60.0, trueWear + scatter(random)});
            const auto hours = hoursUntilWearLimit(points, limit);
            const double trueHours = (limit - trueWear) / runAwayRate;
            const std::string at = "seed " + std::to_string(seed) + ", record " + std::to_string(record);
            if (trueWear >= limit) ++recordsPastTheLimit;
            if (recordsPastTheLimit >= 2) {
                ASSERT_TRUE(hours) << at;
                EXPECT_EQ(*hours, 0) << at;
            } else if (record >= followedFromRecord) {
                ASSERT_TRUE(hours) << at;
                EXPECT_LT(*hours, std::max(2 * trueHours, trueHours + 3 / 60.0)) << at;
                if (trueHours > 5 / 60.0) EXPECT_GT(*hours, 0.5 * trueHours) << at;
            }
        }
    }
}

TEST(WearTrend, Captions) {
    EXPECT_EQ(wearForecastText(std::nullopt), "");
    EXPECT_EQ(wearForecastText(0.4), "limit in under 1 h");
    EXPECT_EQ(wearForecastText(12.6), "limit in about 13 h");
    EXPECT_EQ(wearForecastText(0.0), "limit reached");
}

struct WearForecastInTheProgram : ::testing::Test, testing::TesterFixture {
    testing::SimulatedRig rig{host, devices};
    Form* main = nullptr;
    void start(bool withOption) {
        if (withOption) installDir.write("wear_forecast.yes", "");
        testing::answerEveryMessage(tester);
        main = &loadMainWindow(tester);
        tester.state.test.phase = TestPhase::running;
        tester.state.test.wearLimit = limit;
    }
    // One record a minute at the run-away rate of the last test above.
    void takeRecords(int count, double rate) {
        for (int i = 0; i < count; ++i) {
            const double now = testing::testStartSerial + i / 1440.0;
            tester.state.readings.currentWear = 0.02 + rate * i / 60;
            noteWearForForecast(tester, now);
        }
    }
};

TEST_F(WearForecastInTheProgram, ShowsBesideTheLimitAndKeepsABoundedHistory) {
    start(true);
    takeRecords(2000, 0.0005);
    EXPECT_EQ(tester.state.readings.wearHistory.size(), wearForecastRecords) << "a long test costs no more a record";
    const auto hours = hoursToWearLimit(tester.state);
    ASSERT_TRUE(hours);
    EXPECT_EQ((*main)(wearForecastLabelName).caption, wearForecastText(hours));
    EXPECT_EQ((*main)(wearForecastLabelName).caption, "limit in about " + std::to_string(std::llround(*hours)) + " h");

    startWearForecastAfresh(tester);
    EXPECT_EQ((*main)(wearForecastLabelName).caption, "");
    EXPECT_EQ(hoursToWearLimit(tester.state), std::nullopt);
}

TEST_F(WearForecastInTheProgram, WithoutTheOptionTheWindowAndStateStayAsTheyWere) {
    start(false);
    const auto controls = main->controls().size();
    takeRecords(100, 0.0005);
    EXPECT_EQ(main->find(wearForecastLabelName), nullptr);
    EXPECT_EQ(main->controls().size(), controls);
    EXPECT_TRUE(tester.state.readings.wearHistory.empty());
}

TEST_F(WearForecastInTheProgram, TheSealTorquePauseCarriesNoTestWear) {
    start(true);
    tester.state.test.phase = TestPhase::sealTorquePause;
    takeRecords(20, 0.05);
    EXPECT_TRUE(tester.state.readings.wearHistory.empty());
}

}  // namespace
}  // namespace gt
