/*
 * Turns mean squares into decibel levels and reads the calibration and microphone files. A band's
 * level is 10 log10 of its mean square, plus the calibration offset, less the microphone's
 * response there when one is set, plus the weighting at the band's centre. widebandLevel adds
 * levels as powers. Both readers go through fileLines, which drops a trailing CR so files with CR
 * LF line ends read the same as others.
 */
#include "analyzer/band_levels.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "core/numeric_text.h"

namespace gt::analyzer {

namespace {

// Far below any microphone's noise: what a band of pure silence reads.
constexpr double silentMeanSquare = 1e-20;

std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    // A missing file leaves the stream failed, so no lines come back and the readers return none.
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

double interpolatedOverLogFrequency(const std::vector<std::pair<double, double>>& points, double frequency) {
    // Needs at least one point, sorted by frequency; readMicrophoneResponse ensures both.
    if (frequency <= points.front().first) return points.front().second;
    if (frequency >= points.back().first) return points.back().second;
    // frequency lies strictly between the first and last points here, so `above` is never the
    // first point and `below` is valid. For points (100 Hz, 0 dB) and (1000 Hz, 2 dB), 316 Hz
    // gives a share of about 0.5 and a result of about 1 dB.
    const auto above = std::upper_bound(points.begin(), points.end(), frequency,
                                        [](double f, const auto& point) { return f < point.first; });
    const auto below = above - 1;
    const double share = std::log(frequency / below->first) / std::log(above->first / below->first);
    return below->second + share * (above->second - below->second);
}

}  // namespace

BandValues bandLevels(const BandValues& meanSquares, const LevelSettings& settings, Weighting weighting) {
    BandValues levels{};
    for (int i = 0; i < bandCount; ++i) {
        // The floor turns a band of zeros into -200 dB plus the offset rather than minus infinity.
        double level = 10 * std::log10(std::max(meanSquares[i], silentMeanSquare)) + settings.calibrationOffset;
        if (settings.microphoneResponse) level -= (*settings.microphoneResponse)[i];
        levels[i] = level + weightingDecibels(weighting, bandCentre(i));
    }
    return levels;
}

double widebandLevel(const BandValues& levels) {
    double energy = 0;
    // Two bands at 60 dB give 2 × 10^6, which is 63.0 dB.
    for (double level : levels) energy += std::pow(10.0, level / 10);
    return 10 * std::log10(energy);
}

std::optional<BandValues> readMicrophoneResponse(const std::filesystem::path& path) {
    std::vector<std::pair<double, double>> points;
    for (std::string line : fileLines(path)) {
        if (!beginsWithNumber(line)) continue;
        // Commas become blanks so the stream reads comma-separated and blank-separated lines
        // alike.
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        double frequency = 0, response = 0;
        // Lines without two numbers, or with a frequency of 0 or less, are dropped: the
        // interpolation takes logarithms of frequencies.
        if (fields >> frequency >> response && frequency > 0) points.emplace_back(frequency, response);
    }
    if (points.empty()) return std::nullopt;
    // Pairs sort by frequency first, which the interpolation needs.
    std::sort(points.begin(), points.end());
    BandValues response{};
    for (int i = 0; i < bandCount; ++i) response[i] = interpolatedOverLogFrequency(points, bandCentre(i));
    return response;
}

std::optional<double> readCalibrationOffset(const std::filesystem::path& path) {
    for (const std::string& line : fileLines(path))
        if (beginsWithNumber(line)) return numericValue(line);
    return std::nullopt;
}

}  // namespace gt::analyzer
