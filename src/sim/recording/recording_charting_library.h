#pragma once

#include <set>
#include <string>
#include <vector>

#include "devices/charting_library.h"

namespace gt::sim {

// A charting library that writes down every call the program makes, with what passed and what
// it answered, one line a call (the newest 5000 calls are kept). Behind it another library may do the drawing (the Qt
// one, for a picture); without one every call succeeds, windows and views answer handles 1, 2, ... and a click in the
// graph comes at the first question for it unless the test holds it back.
class RecordingChartingLibrary : public ChartingLibrary {
public:
    explicit RecordingChartingLibrary(ChartingLibrary* drawing = nullptr) : drawing_(drawing) {}

    std::vector<std::string> calls;
    std::set<std::string> failing;  // the calls, by name, that answer -1
    bool clickComes = true;         // mouseStatus answers 1; false: it answers 0 for ever

    std::int32_t openServer(std::string_view name, std::string_view mode) override;
    std::int32_t closeServer() override;
    std::int32_t windowExtentX(std::string_view window) override;
    std::int32_t windowExtentY(std::string_view window) override;
    std::int32_t openChildWindow(std::string_view parent, double left, double top, double width, double height,
                                 double scale, std::int32_t style, std::string_view title) override;
    std::int32_t openView(std::int32_t window, double left, double top, double width, double height,
                          double scale) override;
    std::int32_t setBackground(std::int32_t paletteColor) override;
    std::int32_t clearView(std::int32_t mode) override;
    std::int32_t openGraph() override;
    std::int32_t setCurveColors(std::int32_t curves, std::span<const std::int32_t> paletteColors) override;
    std::int32_t setTitleBackground(std::int32_t mode, std::int32_t paletteColor) override;
    std::int32_t setFontStyle(std::int32_t which, std::int32_t face, std::int32_t style, std::int32_t size) override;
    std::int32_t setTitleY(std::string_view title) override;
    std::int32_t setAmplitudes(std::int32_t valuesPerCurve, std::int32_t curves,
                               std::span<const double> values) override;
    std::int32_t setDistances(std::int32_t total, std::span<const double> values) override;
    std::int32_t setTitleGraph(std::string_view title) override;
    std::int32_t setTitleX(std::string_view title) override;
    std::int32_t setXAxisStyle(std::int32_t style, std::int32_t minorStep, std::int32_t majorStep, std::int32_t from,
                               std::int32_t to) override;
    std::int32_t setYAxisStyle(std::int32_t style, std::int32_t minorStep, std::int32_t majorStep, std::int32_t from,
                               std::int32_t to) override;
    std::int32_t show(std::int32_t kind, std::int32_t options, std::int32_t extra) override;
    std::int32_t closeGraph() override;
    std::int32_t notifyMouse(std::string_view window, std::int32_t message, std::int32_t mode) override;
    std::int32_t mouseStatus() override;
    std::int32_t openPrinter(std::string_view device, std::string_view port, std::int32_t copies) override;
    std::int32_t setPrintHeading(std::span<const std::string> lines) override;
    std::int32_t printOut(std::int32_t window, std::int32_t mode, std::int32_t fit) override;
    std::int32_t closePrinter() override;
    std::int32_t closeWindow(std::int32_t window) override;

private:
    // Writes the call down and answers: -1 when it is to fail, else the drawing library's
    // answer, else `answer`.
    template <typename Call>
    std::int32_t record(const char* name, const std::string& arguments, std::int32_t answer, Call drawing);

    void note(std::string line);

    ChartingLibrary* drawing_;
    std::int32_t nextHandle_ = 1;
};

// Extents the recording library answers for a program window without a drawing library behind
// it: a 9450 x 6795 twip window's inside in pixels at 96 dpi.
inline constexpr std::int32_t recordedExtentX = 618;
inline constexpr std::int32_t recordedExtentY = 431;

}  // namespace gt::sim
