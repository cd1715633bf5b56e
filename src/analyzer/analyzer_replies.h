#pragma once

#include <string>

#include "analyzer/third_octave_bands.h"

namespace gt::analyzer {

// The analyzer's item names and the texts of its replies, shared by every analyzer that answers
// the program: the level with one decimal; the spectrum one line per band from 20 Hz up, the
// band's name, a TAB and its level, each line ended by CR LF.
inline constexpr const char* widebandItem = "Wideband Power Level";
inline constexpr const char* spectrumItem = "Spectrum";

std::string levelText(double level);
std::string spectrumText(const BandValues& levels);

}  // namespace gt::analyzer
