/*
 * Works out each third-octave band's exact centre and edges from its index by the base-ten
 * formula, and looks its nominal name up in a table kept in index order.
 */
#include "analyzer/third_octave_bands.h"

#include <cmath>

namespace gt::analyzer {

namespace {
constexpr int oneKilohertzBand = 17;
const std::array<std::string, bandCount> names = {
    "20",  "25", "31.5", "40",  "50", "63",  "80",   "100", "125", "160", "200", "250", "315",  "400", "500", "630",
    "800", "1k", "1k25", "1k6", "2k", "2k5", "3k15", "4k",  "5k",  "6k3", "8k",  "10k", "12k5", "16k", "20k"};
}  // namespace

// Band 17 is 1 kHz, so band 0 gives 1000 x 10^-1.7, about 19.95 Hz, the band named "20".
double bandCentre(int band) { return 1000.0 * std::pow(10.0, (band - oneKilohertzBand) / 10.0); }
double bandLowerEdge(int band) { return bandCentre(band) * std::pow(10.0, -1.0 / 20); }
double bandUpperEdge(int band) { return bandCentre(band) * std::pow(10.0, 1.0 / 20); }
const std::string& bandName(int band) { return names[band]; }

}  // namespace gt::analyzer
