#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/picture.h"

namespace gt {

// A PDF document of A4 pages drawn with lines and text, for the lab's reports. Written by the
// program itself: a report is made headless, at a Stop, with no window system and no printer.
// Text is set in the standard faces every PDF reader has (Helvetica, its bold), so nothing is
// embedded; it is taken as UTF-8 and written in the faces' Latin-1 range, what lies beyond shown
// as "?". Coordinates are points (1/72 in) from the page's top-left corner, y growing downwards.
class PdfPages {
public:
    static constexpr double pageWidth = 595;  // A4
    static constexpr double pageHeight = 842;

    void newPage();
    int pageCount() const { return static_cast<int>(pages_.size()); }

    // Text with its baseline's left end at (x, y).
    void text(double x, double y, std::string_view utf8, double size, bool bold = false, Color color = colors::black);
    void line(double x1, double y1, double x2, double y2, Color color = colors::black, double width = 0.5);
    // One stroke through the points; fewer than two draw nothing.
    void polyline(const std::vector<PicturePoint>& points, Color color, double width = 0.75);
    void fillRect(double x, double y, double width, double height, Color color);

    // The whole file.
    std::string bytes() const;

private:
    std::string& page();
    std::vector<std::string> pages_;  // each page's content stream
};

// The width of a text in the face at that size, in points, from the face's metrics.
double textWidth(std::string_view utf8, double size, bool bold = false);

// The text in the faces' Latin-1 range ("°" kept, what lies beyond as "?").
std::string latin1Text(std::string_view utf8);

}  // namespace gt
