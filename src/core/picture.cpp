/*
 * Records drawing calls as a display list instead of painting: each call appends one DrawOp
 * carrying the current drawWidth, clear empties the list and counts the clearing, and a polyline
 * grows in place through the index it was given.
 */
#include "core/picture.h"

#include <array>

namespace gt {

Color paletteColor(int number) {
    static constexpr std::array<Color, 16> palette = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    // Only the low four bits choose the colour, so 16 is black again and -1 is white.
    return palette[static_cast<std::size_t>(number & 15)];
}

void Picture::scale(double left, double top, double right, double bottom) {
    scaleLeft = left;
    scaleTop = top;
    scaleRight = right;
    scaleBottom = bottom;
}

void Picture::clear() {
    ops.clear();
    ++clearCount;
}

void Picture::line(double x1, double y1, double x2, double y2, Color color) {
    ops.push_back({DrawOp::Kind::Line, x1, y1, x2, y2, color, drawWidth, {}, {}});
}

void Picture::point(double x, double y, Color color) {
    ops.push_back({DrawOp::Kind::Point, x, y, x, y, color, drawWidth, {}, {}});
}

void Picture::print(double x, double y, const std::string& text, Color color) {
    ops.push_back({DrawOp::Kind::Text, x, y, x, y, color, drawWidth, text, {}});
}

std::size_t Picture::polyline(double x, double y, Color color) {
    ops.push_back({DrawOp::Kind::Polyline, x, y, x, y, color, drawWidth, {}, {{x, y}}});
    return ops.size() - 1;
}

// at() throws std::out_of_range for an index past the end, such as one taken before a clear().
void Picture::extendPolyline(std::size_t op, double x, double y) {
    DrawOp& line = ops.at(op);
    line.points.push_back({x, y});
    // The end point follows the last corner, so x2 and y2 always hold the polyline's latest point.
    line.x2 = x;
    line.y2 = y;
}

}  // namespace gt
