/*
 * Computes transmission errors from recorded encoder positions. recordingErrors walks the 128
 * samples in order and may move the wrap tracker in ControllerLink with each X value before
 * transmissionError uses its wrap count, so the tracker's state carries from sample to sample and
 * from one recording to the next.
 */
#include "controller/transmission_error.h"

#include <cmath>

namespace gt {

namespace {

constexpr double counterSpan = 4294967296.0;  // 2^32
constexpr double halfSpan = 2147483648.0;     // 2^31: the counters were preset to -halfSpan

// A count folded into the counter's signed 32-bit range [-2^31, 2^31).
double foldedIntoCounterRange(double counts) {
    // fmod keeps the dividend's sign, so a negative remainder is lifted by one span: -2^31-1 gives
    // -1, then 2^32-1, then 2^31-1.
    double folded = std::fmod(counts + halfSpan, counterSpan);
    if (folded < 0) folded += counterSpan;
    return folded - halfSpan;
}

}  // namespace

double transmissionError(double master, double slave, double masterWraps, double masterTeeth, double slaveTeeth,
                         double countsPerRevolution) {
    // Each wrap adds 2^32 counts, and master + 2^31 is the distance from the preset value -2^31.
    const double revolutions =
        masterWraps * counterSpan / countsPerRevolution + (master + halfSpan) / countsPerRevolution;
    const double expectedCounts = countsPerRevolution * (masterTeeth * revolutions) / slaveTeeth;
    // Shifting by -2^31 puts the counts since the preset on the counter's own scale.
    const double expectedPosition = foldedIntoCounterRange(expectedCounts - halfSpan);
    return foldedIntoCounterRange(slave - expectedPosition);
}

void updateWrapTracker(ControllerLink& tracker, double xPosition) {
    if (tracker.wrapState != 0) {
        const double change = xPosition - tracker.wrapPrevious;
        if (change < -halfSpan) tracker.wrapCount += 1;
        if (change > halfSpan) tracker.wrapCount -= 1;
    }
    tracker.wrapState = xPosition < 0 ? 1 : 2;
    tracker.wrapPrevious = xPosition;
}

std::array<double, recordedSamples> recordingErrors(ControllerLink& tracker, const EncoderRecording& recording,
                                                    const Gearing& gearing, MasterAxis master, bool trackWraps) {
    std::array<double, recordedSamples> errors{};
    for (std::size_t k = 0; k < recordedSamples; ++k) {
        const double x = recording.x[k].counts, y = recording.y[k].counts;
        if (trackWraps) updateWrapTracker(tracker, x);
        const double error =
            transmissionError(x, y, tracker.wrapCount, gearing.teethX, gearing.teethY, gearing.countsPerRevolution);
        errors[k] = master == MasterAxis::x ? error : -error * gearing.teethY / gearing.teethX;
    }
    return errors;
}

}  // namespace gt
