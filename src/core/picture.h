#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gt {

using Color = std::uint32_t;  // 0xRRGGBB

namespace colors {
constexpr Color black = 0x000000;
constexpr Color white = 0xFFFFFF;
constexpr Color red = 0xFF0000;
constexpr Color blue = 0x0000FF;
constexpr Color magenta = 0xFF00FF;
constexpr Color buttonFace = 0xC0C0C0;
constexpr Color buttonShadow = 0x808080;
}  // namespace colors

// The classic 16-colour palette by number (0 black ... 9 light blue, 12 light red, 15 white).
Color paletteColor(int number);

struct PicturePoint {
    double x = 0, y = 0;
    bool operator==(const PicturePoint&) const = default;
};

// What has been drawn into a picture box, kept so the renderer can paint it again at any time.
// A polyline is one operation whose corners grow: a curve drawn a segment at a time stays one
// item however long it gets.
struct DrawOp {
    enum class Kind { Line, Point, Text, Polyline };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Color color = colors::black;
    int width = 1;
    std::string text;
    std::vector<PicturePoint> points;
};

// A picture box's drawing: a user coordinate system and the display list drawn in it.
struct Picture {
    // Coordinates of the top-left and bottom-right corners; y may grow upwards (top > bottom).
    double scaleLeft = 0, scaleTop = 0, scaleRight = 1, scaleBottom = 1;
    int drawWidth = 1;
    Color backColor = colors::white;
    std::vector<DrawOp> ops;
    // Counts clearings, so a renderer can tell a redrawn picture from a grown one.
    std::uint64_t clearCount = 0;

    void scale(double left, double top, double right, double bottom);
    void clear();
    void line(double x1, double y1, double x2, double y2, Color color);
    void point(double x, double y, Color color);
    void print(double x, double y, const std::string& text, Color color);
    // Starts a polyline at (x, y); its place in ops is what extendPolyline takes.
    std::size_t polyline(double x, double y, Color color);
    void extendPolyline(std::size_t op, double x, double y);
};

}  // namespace gt
