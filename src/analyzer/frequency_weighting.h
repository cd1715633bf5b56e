#pragma once

namespace gt::analyzer {

// The frequency weightings of the analyzer: 0 flat (Z), 1 A, 2 B, 3 C.
enum class Weighting { flat = 0, a = 1, b = 2, c = 3 };

// The weighting's gain in dB at `frequency` Hz, 0 dB at 1 kHz: A and C from the pole
// frequencies of the sound level meter standard's analytical expressions, B from the same
// poles with its own at 158.5 Hz (the older standard that still defined it).
double weightingDecibels(Weighting weighting, double frequency);

}  // namespace gt::analyzer
