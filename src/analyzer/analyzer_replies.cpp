/*
 * Formats the analyzer's reply texts.
 */
#include "analyzer/analyzer_replies.h"

#include <cstdio>

namespace gt::analyzer {

std::string levelText(double level) {
    char text[32];
    // One decimal: 63.27 dB gives "63.3".
    std::snprintf(text, sizeof text, "%.1f", level);
    return text;
}

std::string spectrumText(const BandValues& levels) {
    std::string text;
    for (int i = 0; i < bandCount; ++i) text += bandName(i) + "\t" + levelText(levels[i]) + "\r\n";
    return text;
}

}  // namespace gt::analyzer
