#pragma once

#include <array>

#include "controller/encoder_recording.h"
#include "core/tester_state.h"

namespace gt {

// The transmission error: how far the driven gear's encoder is from where the driving gear's
// encoder and the numbers of teeth put it. Both position counters were preset to -2147483648
// before the test, and they wrap around their signed 32-bit range while it runs; the wrap
// tracker in ControllerLink follows the wraps of the X counter.

// The gear pair as the formula needs it; every value is positive (the captures check).
struct Gearing {
    double teethX = 0;  // left gear
    double teethY = 0;  // right gear
    double countsPerRevolution = 0;
};

// The error of one sample in slave counts: the master's revolutions since the preset (its wraps
// included) times the teeth ratio give the slave's expected counts, folded into the counter's
// range as W; the error is slave - W, itself folded into the signed 32-bit range, so that a
// slave counter that has just wrapped while W has not (or the other way) gives a small error.
double transmissionError(double master, double slave, double masterWraps, double masterTeeth, double slaveTeeth,
                         double countsPerRevolution);

// Moves the tracker on to the X counter's next value. A wrap is a change of more than 2^31
// counts between two values: up when the counter jumps from high positive to negative, down the
// other way. A zero crossing is no wrap. The first value after the tracker was cleared
// (wrapState 0) only sets where it stands.
void updateWrapTracker(ControllerLink& tracker, double xPosition);

enum class MasterAxis { x, y };

// The errors of the 128 samples of a recording, in slave counts. With `trackWraps` the tracker
// is first moved on with each sample's X position, so that a sample right after a wrap is
// already counted with it; a recording of the auxiliary encoders leaves it alone. With master Y
// the error is the one of master X seen from the other gear (-teethY / teethX times it), since
// the tracker knows the wraps of X only.
std::array<double, recordedSamples> recordingErrors(ControllerLink& tracker, const EncoderRecording& recording,
                                                    const Gearing& gearing, MasterAxis master, bool trackWraps);

}  // namespace gt
