/*
 * Turns the text after a controller command into axes, finite numbers or per-axis assignments, and
 * throws rejection::badArgument on anything it cannot read. parseAssignments builds on axisOf and
 * parseNumber, and each piece is trimmed before it is judged.
 */
#include "sim/controller/controller_arguments.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/trimmed_text.h"
#include "sim/controller/controller_errors.h"
#include "sim/rig/rig_model.h"

namespace gt::sim {

namespace {
// Only the capital letters X and Y name an axis; a lowercase letter or any other character is
// refused.
int axisOf(char letter) {
    if (letter == 'X') return axisX;
    if (letter == 'Y') return axisY;
    throw rejection::badArgument();
}
}  // namespace

std::vector<int> parseAxes(std::string_view arguments) {
    const std::string text = trimmedText(arguments);
    // Blank arguments mean both axes, X first.
    if (text.empty()) return {axisX, axisY};
    std::vector<int> axes;
    for (char letter : text) axes.push_back(axisOf(letter));
    // "XY" and "YX" pass in the order written; "XX" and any three letters are refused.
    if (axes.size() > 2 || (axes.size() == 2 && axes[0] == axes[1])) throw rejection::badArgument();
    return axes;
}

double parseNumber(std::string_view text) {
    const std::string trimmed = trimmedText(text);
    if (trimmed.empty()) throw rejection::badArgument();
    char* end = nullptr;
    // end is left after the last character strtod read, so "12abc" stops it at 'a' and the check
    // below refuses the text.
    const double value = std::strtod(trimmed.c_str(), &end);
    // strtod also takes "nan" and "inf", which no controller does; a NaN would slip through
    // every range check after this.
    if (*end != '\0' || !std::isfinite(value)) throw rejection::badArgument();
    return value;
}

std::vector<AxisAssignment> parseAssignments(std::string_view arguments) {
    const std::string text = trimmedText(arguments);
    auto field = [](int axis, std::string_view value) {
        const std::string trimmed = trimmedText(value);
        if (trimmed == "?") return AxisAssignment{axis, true, 0};
        return AxisAssignment{axis, false, parseNumber(trimmed)};
    };
    // The "X=" form gives one field for the named axis, so "Y=?" asks Y alone; "X=1,2" hands "1,2"
    // to parseNumber, which refuses it.
    if (text.size() >= 2 && (text[0] == 'X' || text[0] == 'Y') && text[1] == '=')
        return {field(axisOf(text[0]), std::string_view(text).substr(2))};
    std::vector<AxisAssignment> fields;
    std::size_t start = 0;
    // Otherwise fields go to X, then Y, by position. An empty field skips its axis, so "OF ,1.5"
    // sets Y alone. A third field, even an empty one as in "1,2,", is refused.
    for (int axis = 0;; ++axis) {
        const auto comma = text.find(',', start);
        const std::string part = trimmedText(
            std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (axis > 1) throw rejection::badArgument();
        if (!part.empty()) fields.push_back(field(axis, part));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Arguments of "" or "," assign nothing and are refused.
    if (fields.empty()) throw rejection::badArgument();
    return fields;
}

}  // namespace gt::sim
