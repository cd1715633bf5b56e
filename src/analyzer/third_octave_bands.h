#pragma once

#include <array>
#include <string>

namespace gt::analyzer {

// The 31 third-octave bands from 20 Hz to 20 kHz, base-ten system: band i (0 for 20 Hz) has its
// exact mid-band frequency at 1000 x 10^((i - 17) / 10) Hz and its edges a twentieth of a decade
// either side.
constexpr int bandCount = 31;

double bandCentre(int band);
double bandLowerEdge(int band);
double bandUpperEdge(int band);
// The band's nominal name as the analyzer's spectrum shows it: "20", "31.5", "1k25", "20k".
const std::string& bandName(int band);

using BandValues = std::array<double, bandCount>;

}  // namespace gt::analyzer
