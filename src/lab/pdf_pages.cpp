/*
 * Writes a PDF file by hand. Each drawing call appends PDF content operators, as text, to the
 * current page's string, flipping y so callers measure from the top. bytes() then wraps the pages
 * in a catalogue, a page tree, two font objects, and one page object and one content object per
 * page, followed by the cross-reference table and trailer. textWidth measures through latin1Text,
 * the same conversion that text() writes, so a measured width matches the text drawn.
 */
#include "lab/pdf_pages.h"

#include <algorithm>
#include <cstdio>

namespace gt {

namespace {

// Helvetica's advance widths of the characters 32 to 126, in thousandths of the size.
constexpr short helveticaWidths[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space to /
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ to O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P to _
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` to o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};      // p to ~
// The bold face is a little wider; a Latin-1 letter is taken as wide as an average one.
constexpr double boldWidening = 1.07;
// The width, in thousandths of the size, given to every character outside 32 to 126.
constexpr short otherWidth = 556;

// Two decimals with trailing zeros and a bare point dropped: 12.50 gives "12.5" and 3.00 gives
// "3". -0.001 rounds to "-0.00", trims to "-0" and is written "0".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string shown = text;
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    return shown == "-0" ? "0" : shown;
}

// Splits a 0xRRGGBB colour into three components from 0 to 1: 0xFF0080 gives "1 0 0.5".
std::string rgb(Color color) {
    return number(((color >> 16) & 0xFF) / 255.0) + " " + number(((color >> 8) & 0xFF) / 255.0) + " " +
           number((color & 0xFF) / 255.0);
}

// A PDF string literal of Latin-1 bytes.
std::string literal(std::string_view latin1) {
    // Parentheses and backslashes are escaped so the string ends where intended; every other byte
    // passes through as it is.
    std::string out = "(";
    for (char c : latin1) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ")";
}

}  // namespace

std::string latin1Text(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // Control characters below 0x20 become spaces.
            out += c < 0x20 ? ' ' : static_cast<char>(c);
            continue;
        }
        // A two-byte sequence of U+0080 to U+00FF is that Latin-1 byte; anything longer is "?".
        if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // For example, "°" is C2 B0, giving (2 << 6) | 0x30 = 0xB0, and "é" is C3 A9, giving
            // 0xC0 | 0x29 = 0xE9.
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
            continue;
        }
        // The lead byte sets how many continuation bytes to skip: 2 from 0xE0, 3 from 0xF0, and 1
        // for other two-byte leads such as 0xC4. A lone continuation byte (0x80 to 0xBF) skips
        // none and becomes a "?" of its own. Skipping stops at the end of the text.
        int continuation = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        while (continuation-- > 0 && i + 1 < utf8.size()) ++i;
        out += '?';
    }
    return out;
}

double textWidth(std::string_view utf8, double size, bool bold) {
    // Widths add up in thousandths of the size: a total of 5000 at size 10 is 50 points, or 53.5
    // in bold.
    double thousandths = 0;
    for (char c : latin1Text(utf8)) {
        const auto code = static_cast<unsigned char>(c);
        thousandths += code >= 32 && code <= 126 ? helveticaWidths[code - 32] : otherWidth;
    }
    return thousandths / 1000 * size * (bold ? boldWidening : 1);
}

std::string& PdfPages::page() {
    // Drawing before any newPage starts the first page.
    if (pages_.empty()) newPage();
    return pages_.back();
}

void PdfPages::newPage() { pages_.emplace_back(); }

void PdfPages::text(double x, double y, std::string_view utf8, double size, bool bold, Color color) {
    // Sets the fill colour, the face (F1 regular or F2 bold, as the page resources name them), the
    // size and the baseline start, then writes the escaped Latin-1 text.
    page() += "BT " + rgb(color) + " rg /" + (bold ? "F2 " : "F1 ") + number(size) + " Tf " + number(x) + " " +
              number(pageHeight - y) + " Td " + literal(latin1Text(utf8)) + " Tj ET\n";
}

void PdfPages::line(double x1, double y1, double x2, double y2, Color color, double width) {
    polyline({{x1, y1}, {x2, y2}}, color, width);
}

void PdfPages::polyline(const std::vector<PicturePoint>& points, Color color, double width) {
    if (points.size() < 2) return;
    std::string& out = page();
    // Sets the stroke colour and width, moves to the first point, adds a line to each next point,
    // and strokes the path once.
    out += rgb(color) + " RG " + number(width) + " w\n";
    for (std::size_t i = 0; i < points.size(); ++i)
        out += number(points[i].x) + " " + number(pageHeight - points[i].y) + (i == 0 ? " m\n" : " l\n");
    out += "S\n";
}

void PdfPages::fillRect(double x, double y, double width, double height, Color color) {
    // A PDF rectangle is given by its lower-left corner, so the flipped y is that of the
    // rectangle's bottom edge.
    page() += rgb(color) + " rg " + number(x) + " " + number(pageHeight - y - height) + " " + number(width) + " " +
              number(height) + " re f\n";
}

std::string PdfPages::bytes() const {
    // Objects: 1 catalogue, 2 page tree, 3 and 4 the faces, then a page and its content each.
    std::vector<std::string> objects;
    std::string kids;
    // When nothing was drawn, one empty page is still written.
    const std::size_t pages = std::max<std::size_t>(pages_.size(), 1);
    // Page p is object 5 + 2p and its content is 6 + 2p, matching the order in which the objects
    // are pushed below.
    for (std::size_t p = 0; p < pages; ++p) kids += std::to_string(5 + 2 * p) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    for (std::size_t p = 0; p < pages; ++p) {
        const std::string content = p < pages_.size() ? pages_[p] : std::string();
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(pageWidth) + " " +
                          number(pageHeight) + "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                          std::to_string(6 + 2 * p) + " 0 R >>");
        // The Length is the content's byte count, which readers use to find endstream.
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    // The binary comment line tells file tools the file holds bytes beyond ASCII.
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Each object's byte offset is recorded for the xref table.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t table = out.size();
    // The table covers object 0, the standard free entry, plus every object.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[24];
        // Each entry is exactly 20 bytes: a ten-digit offset, a five-digit generation, "n", and a
        // space-newline ending.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    // startxref gives the byte offset of the "xref" keyword.
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(table) + "\n%%EOF\n";
    return out;
}

}  // namespace gt
