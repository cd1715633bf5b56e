#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "analyzer/frequency_weighting.h"
#include "analyzer/third_octave_bands.h"

namespace gt::analyzer {

// What turns the band filters' mean squares into sound levels.
struct LevelSettings {
    // dB added to 10 log10(mean square): the level of a signal whose mean square is 1 (a sine
    // of amplitude sqrt 2 in full-scale units). 0 gives levels relative to full scale.
    double calibrationOffset = 0;
    // The microphone's own response at each band's centre, taken off the levels; none: flat.
    std::optional<BandValues> microphoneResponse;
    Weighting spectrumWeighting = Weighting::flat;
    Weighting widebandWeighting = Weighting::flat;
};

// The band levels in dB, weighted with `weighting` at each band's centre frequency.
BandValues bandLevels(const BandValues& meanSquares, const LevelSettings& settings, Weighting weighting);

// The energy sum of the bands.
double widebandLevel(const BandValues& levels);

// The microphone compensation file: one line per frequency, the frequency in Hz then the
// microphone's response in dB there, separated by blanks, a TAB or a comma. Lines that do not
// begin with a number (a title, the serial number) are skipped. The response at each band's
// centre is interpolated linearly over the logarithm of frequency and held at the first and last
// frequency beyond them. None when the file is missing or holds no frequency line.
std::optional<BandValues> readMicrophoneResponse(const std::filesystem::path& path);

// The calibration file: its first line that begins with a number gives the calibration offset
// in dB. None when the file is missing or holds no number.
std::optional<double> readCalibrationOffset(const std::filesystem::path& path);

}  // namespace gt::analyzer
