/*
 * Parses the words of the rig's slide and encoder-fault steps and applies them to the
 * center-distance slide or the digital I/O board, returning an error text or an empty string when
 * done. moveSlide converts the distance to millimetres before moving. encoderFault either drops
 * the slide's reference or arms one failing board call.
 */
#include "sim/rig/slide_commands.h"

#include <cmath>
#include <stdexcept>

#include "core/numeric_text.h"
#include "core/units.h"

namespace gt::sim {

std::string moveSlide(CenterDistanceSlide& slide, const std::vector<std::string>& w) {
    const std::string usage = "rig slide takes to or by, a distance, and mm (the default) or in";
    if (w.size() < 3 || w.size() > 4 || (w[1] != "to" && w[1] != "by") || !isNumberText(w[2])) return usage;
    const std::string unit = w.size() == 4 ? w[3] : "mm";
    if (unit != "mm" && unit != "in") return usage;
    // An "in" distance is scaled by millimetresPerInch, so "slide by 2 in" moves by twice that
    // constant in millimetres.
    const double mm = numericValue(w[2]) * (unit == "in" ? millimetresPerInch : 1.0);
    // A distance that scales to infinity or is not a number is refused before it reaches the
    // slide.
    if (!std::isfinite(mm)) return usage;
    if (w[1] == "to")
        slide.moveTo(mm);
    else
        slide.moveBy(mm);
    return {};
}

std::string encoderFault(CenterDistanceSlide& slide, SimulatedDigitalIo& board, const std::vector<std::string>& w) {
    const std::string what = w.size() > 2 ? w[2] : "";
    if (what == "not-initialized" && w.size() == 3) {
        slide.loseReference();
        return {};
    }
    if (what == "call" && (w.size() == 4 || w.size() == 5)) {
        // The 1e9 bound keeps the later cast to std::int32_t in range; "2.5" or "1e12" is refused
        // here.
        if (w.size() == 5 && (!isNumberText(w[4]) || numericValue(w[4]) != std::floor(numericValue(w[4])) ||
                              std::abs(numericValue(w[4])) > 1e9))
            return "rig fault encoder call: the code must be a whole number";
        try {
            if (w.size() == 5)
                board.failNextCall(w[3], static_cast<std::int32_t>(numericValue(w[4])));
            else
                board.failNextCall(w[3]);
        } catch (const std::invalid_argument&) {
            return "rig fault encoder call: no board call is named " + w[3] + " (dConfigPort, dOut or dIn)";
        }
        return {};
    }
    return "rig fault encoder takes not-initialized or call NAME [CODE]";
}

}  // namespace gt::sim
