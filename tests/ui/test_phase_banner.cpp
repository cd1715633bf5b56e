/*
 * Checks that phaseBanner, given a state and the current time, names each test phase, paints its
 * background in that phase's colour with white text, and writes a detail line with what the
 * operator needs. stateIn fills in the fields of every phase in one state, so each case reads only
 * those its own phase uses.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/tester_state.h"
#include "ui/phase_banner.h"

namespace gt {
namespace {

constexpr double now = 46027.5;  // 2026-01-05 12:00

// Only a part of the detail is compared, by substring search.
struct BannerCase {
    TestPhase phase;
    bool metric;
    std::string words;
    Color color;
    std::string detail;  // a part the detail must show
};

// Times are day numbers, so hours are divided by 24 and minutes by 24*60. The test began 6 h
// before now and ends 100 h after its start, which gives the running case 94 h left and 6 % done.
TesterState stateIn(TestPhase phase, bool metric) {
    TesterState state;
    state.defaults.metricUnits = metric;
    auto& test = state.test;
    test.phase = phase;
    test.startTime = now - 6.0 / 24;                 // six hours in
    test.testEndTime = test.startTime + 100.0 / 24;  // of a hundred
    state.defaults.sealTorqueDelayMinutes = 30;
    test.sealPauseMinutes = 12;
    test.sealPauseEnd = now + 17.5 / (24 * 60);  // the rest of the minute counts as one
    test.rampStep = 7;
    // 45.24 in-lb shows as 45.2, or as 5.1 N-m with metric units, just as 100 in-lb shows as 11.3
    // N-m.
    test.rampTorque = 45.24;
    test.targetTorque = 100;
    test.haltReason = "Test Stopped because spindle is too hot. Select Stop Test.";
    test.haltTime = now;
    return state;
}

class PhaseBanners : public ::testing::TestWithParam<BannerCase> {};

TEST_P(PhaseBanners, NameThePhaseBesideItsColourWithWhatTheOperatorNeeds) {
    const auto& c = GetParam();
    const PhaseBanner banner = phaseBanner(stateIn(c.phase, c.metric), now);
    EXPECT_EQ(banner.phase, c.words);
    EXPECT_EQ(banner.backColor, c.color);
    EXPECT_EQ(banner.foreColor, colors::white);
    EXPECT_NE(banner.detail.find(c.detail), std::string::npos) << banner.detail;
}

INSTANTIATE_TEST_SUITE_P(
    EveryPhase, PhaseBanners,
    ::testing::Values(
        BannerCase{TestPhase::idle, false, "Idle", 0x6b7280, "No test"},
        BannerCase{TestPhase::setUp, false, "Set-up", 0x2563eb, "set up"},
        BannerCase{TestPhase::sealTorquePause, false, "Seal-torque pause", 0x0e7490, "18 min left"},
        BannerCase{TestPhase::torqueRamp, false, "Applying torque", 0xb45309,
                   "Step 7, torque 45.2 in-lb of 100.0 in-lb"},
        BannerCase{TestPhase::torqueRamp, true, "Applying torque", 0xb45309, "torque 5.1 N-m of 11.3 N-m"},
        BannerCase{TestPhase::running, false, "Running", 0x15803d, "6 h 00 min elapsed, 94 h 00 min left, 6 % done"},
        BannerCase{TestPhase::backlashPass, false, "Measuring backlash", 0x7c3aed, "pass"},
        BannerCase{TestPhase::stopping, false, "Stopping", 0x475569, "archived"},
        BannerCase{TestPhase::halted, false, "HALTED", 0xb91c1c,
                   "At 2026-01-05 12:00:00: Test Stopped because spindle is too hot."}));

TEST(PhaseBanner, AStopChosenDuringAReadingIsToldBeforeThePhasesOwnDetail) {
    TesterState state = stateIn(TestPhase::running, false);
    state.test.stopRequested = true;
    const PhaseBanner banner = phaseBanner(state, now);
    EXPECT_EQ(banner.phase, "Running");
    // rfind with position 0 matches only at the start, so the stop notice must open the detail.
    EXPECT_EQ(banner.detail.rfind("Stop chosen: the test stops as soon as this reading ends.", 0), 0u) << banner.detail;
}

}  // namespace
}  // namespace gt
