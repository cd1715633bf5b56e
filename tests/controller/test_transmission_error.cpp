#include <gtest/gtest.h>

#include <cmath>

#include "controller/transmission_error.h"

namespace gt {
namespace {

constexpr double low = -2147483648.0;  // the preset of both counters

struct FormulaCase {
    const char* what;
    double master, slave, wraps, masterTeeth, slaveTeeth;
    double error;
};

// Each expected error worked out by hand from the master's counts since the preset.
TEST(TransmissionError, MatchesTheErrorWorkedOutByHand) {
    const FormulaCase cases[] = {
        {"perfect mesh, equal teeth: the slave where the master is", 1000, 1000, 0, 30, 30, 0},
        {"the preset itself: no revolution, W at the bottom of the range", low, low, 0, 30, 30, 0},
        {"the preset, slave 8 counts ahead", low, low + 8, 0, 30, 30, 8},
        {"32:33, 33000 master counts expect 32000 slave counts", low + 33000, low + 32005, 0, 32, 33, 5},
        {"32:33, one wrap: 2^32 x 32/33 = 4164816771.878788 folds to W = 2017333123.878788", low, 2017333124, 1, 32, 33,
         0.121212121},
        {"the slave counter has wrapped, W not yet: 2 counts ahead, not 2^32 behind", 2147483647, -2147483647, 0, 30,
         30, 2},
        {"W has wrapped, the slave not yet: 3 counts behind", low, 2147483645, 1, 30, 30, -3},
        {"a master turning backwards below the preset, one wrap down", 2147483647, 2147483646, -1, 30, 30, -1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(transmissionError(c.master, c.slave, c.wraps, c.masterTeeth, c.slaveTeeth, 4096), c.error, 1e-6)
            << c.what;
}

struct TrackerCase {
    const char* what;
    double previous, state, value;
    double wrapCount, newState;
};

TEST(WrapTracker, CountsARealWrapOnlyAndNotAZeroCrossing) {
    const TrackerCase cases[] = {
        {"a zero crossing upwards is no wrap", -5, 1, 5, 0, 2},
        {"a zero crossing downwards is no wrap", 5, 2, -5, 0, 1},
        {"high positive to negative: a wrap up", 2147483000, 2, -2147483000, 1, 1},
        {"negative to high positive: a wrap down", -2147483000, 1, 2147483000, -1, 2},
        {"a change of exactly 2^31 is no wrap", 0, 2, low, 0, 1},
        {"the first value after the test start only sets where the counter stands", 0, 0, 2147483000, 0, 2},
    };
    for (const auto& c : cases) {
        ControllerLink tracker;
        tracker.wrapPrevious = c.previous;
        tracker.wrapState = c.state;
        updateWrapTracker(tracker, c.value);
        EXPECT_EQ(tracker.wrapCount, c.wrapCount) << c.what;
        EXPECT_EQ(tracker.wrapState, c.newState) << c.what;
        EXPECT_EQ(tracker.wrapPrevious, c.value) << c.what;
    }
}

// A recording in which the X counter wraps at sample 64, on a 32:33 pair whose slave runs 5
// counts ahead: with the wrap counted only after the sample that shows it, sample 64 would be
// off by a whole fraction of the counter's range.
EncoderRecording recordingAcrossAWrap() {
    EncoderRecording recording;
    for (std::size_t k = 0; k < recordedSamples; ++k) {
        const double sinceFirstWrap = (static_cast<double>(k) - 64) * 1000;  // X counts past 2^32
        const double masterCounts = 4294967296.0 + sinceFirstWrap;
        const double x = std::fmod(masterCounts, 4294967296.0) + low;
        const double slaveCounts = std::round(masterCounts * 32 / 33) + 5;
        const double y = std::fmod(slaveCounts, 4294967296.0) + low;
        recording.x[k] = {std::to_string(static_cast<long long>(x)), x};
        recording.y[k] = {std::to_string(static_cast<long long>(y)), y};
    }
    return recording;
}

TEST(RecordingErrors, CountAWrapFromTheSampleThatShowsIt) {
    const EncoderRecording recording = recordingAcrossAWrap();
    ASSERT_GT(recording.x[63].counts, 2147400000);
    ASSERT_LT(recording.x[64].counts, -2147400000);
    const Gearing gearing{32, 33, 4096};

    ControllerLink tracker;
    tracker.wrapState = 2;
    tracker.wrapPrevious = recording.x[0].counts;
    const auto errors = recordingErrors(tracker, recording, gearing, MasterAxis::x, true);
    for (std::size_t k = 0; k < recordedSamples; ++k) EXPECT_NEAR(errors[k], 5, 0.5) << "sample " << k;
    EXPECT_EQ(tracker.wrapCount, 1);
    EXPECT_EQ(tracker.wrapPrevious, recording.x[127].counts);

    // Master Y: the same slip seen from the other gear, in X counts.
    ControllerLink again;
    again.wrapState = 2;
    again.wrapPrevious = recording.x[0].counts;
    const auto fromY = recordingErrors(again, recording, gearing, MasterAxis::y, true);
    for (std::size_t k = 0; k < recordedSamples; ++k) EXPECT_NEAR(fromY[k], -5 * 33.0 / 32, 0.6) << "sample " << k;

    // A recording of the auxiliary encoders does not move the tracker.
    ControllerLink untouched;
    recordingErrors(untouched, recording, gearing, MasterAxis::x, false);
    EXPECT_EQ(untouched.wrapState, 0);
    EXPECT_EQ(untouched.wrapCount, 0);
}

}  // namespace
}  // namespace gt
