#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gt {

// What every call of the charting library answers on failure.
namespace chartingResult {
constexpr std::int32_t failed = -1;
}

// The charting library that draws the saved graphs, shaped after the calls the program makes:
// the server, a child window inside a program window with views in it, one graph description
// at a time (colours, fonts, titles, the curves' data, axis styles) that is drawn by show, the
// mouse report of a click in the graph, printing of the current graph, and closing a window.
// Windows of the program are named by their form's name; the library's own windows and views by
// the handles it returns. Every call answers chartingResult::failed when it fails.
class ChartingLibrary {
public:
    virtual ~ChartingLibrary() = default;

    virtual std::int32_t openServer(std::string_view name, std::string_view mode) = 0;
    virtual std::int32_t closeServer() = 0;

    // The drawing extents of a program window, in the library's units.
    virtual std::int32_t windowExtentX(std::string_view window) = 0;
    virtual std::int32_t windowExtentY(std::string_view window) = 0;
    // A window of the library inside a program window; answers its handle.
    virtual std::int32_t openChildWindow(std::string_view parent, double left, double top, double width, double height,
                                         double scale, std::int32_t style, std::string_view title) = 0;
    // A view of part of a child window, where the next graph is drawn; answers its handle.
    virtual std::int32_t openView(std::int32_t window, double left, double top, double width, double height,
                                  double scale) = 0;
    virtual std::int32_t setBackground(std::int32_t paletteColor) = 0;
    virtual std::int32_t clearView(std::int32_t mode) = 0;

    // The graph description.
    virtual std::int32_t openGraph() = 0;
    virtual std::int32_t setCurveColors(std::int32_t curves, std::span<const std::int32_t> paletteColors) = 0;
    virtual std::int32_t setTitleBackground(std::int32_t mode, std::int32_t paletteColor) = 0;
    // which: 1 the axis titles, 0 the graph title; size in hundredths of the standard size.
    virtual std::int32_t setFontStyle(std::int32_t which, std::int32_t face, std::int32_t style, std::int32_t size) = 0;
    virtual std::int32_t setTitleY(std::string_view title) = 0;
    // valuesPerCurve values of each curve, the curves interleaved: value j of curve k at
    // k + j * curves.
    virtual std::int32_t setAmplitudes(std::int32_t valuesPerCurve, std::int32_t curves,
                                       std::span<const double> values) = 0;
    // The horizontal positions of the values, interleaved as the amplitudes.
    virtual std::int32_t setDistances(std::int32_t total, std::span<const double> values) = 0;
    virtual std::int32_t setTitleGraph(std::string_view title) = 0;
    virtual std::int32_t setTitleX(std::string_view title) = 0;
    virtual std::int32_t setXAxisStyle(std::int32_t style, std::int32_t minorStep, std::int32_t majorStep,
                                       std::int32_t from, std::int32_t to) = 0;
    virtual std::int32_t setYAxisStyle(std::int32_t style, std::int32_t minorStep, std::int32_t majorStep,
                                       std::int32_t from, std::int32_t to) = 0;
    virtual std::int32_t show(std::int32_t kind, std::int32_t options, std::int32_t extra) = 0;
    virtual std::int32_t closeGraph() = 0;

    // Asks for mouse clicks in a program window's graphs to be reported; status answers 1 once
    // one came.
    virtual std::int32_t notifyMouse(std::string_view window, std::int32_t message, std::int32_t mode) = 0;
    virtual std::int32_t mouseStatus() = 0;

    // Prints the library's current graph: device and port name the printer (both empty: the
    // default printer; a port ending in ".pdf": that file).
    virtual std::int32_t openPrinter(std::string_view device, std::string_view port, std::int32_t copies) = 0;
    // Lines printed above the graph by the printOut calls up to closePrinter.
    virtual std::int32_t setPrintHeading(std::span<const std::string> lines) = 0;
    virtual std::int32_t printOut(std::int32_t window, std::int32_t mode, std::int32_t fit) = 0;
    virtual std::int32_t closePrinter() = 0;

    virtual std::int32_t closeWindow(std::int32_t window) = 0;
};

}  // namespace gt
