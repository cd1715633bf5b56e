/*
 * Each override turns its arguments into text with number, quoted, values and joined. It then
 * passes record the call's name, that text, a fallback answer and a lambda that makes the same
 * call on the drawing library. record picks the result: a forced failure first, then the drawing
 * library's answer, then the fallback. note appends "name(args) -> result" to the public calls
 * list and trims it to the newest 5000. mouseStatus bypasses record so that its zero-answer polls
 * leave no line.
 */
#include "sim/recording/recording_charting_library.h"

#include <cstdio>

namespace gt::sim {

namespace {

// %.7g keeps seven significant digits: 0.1 prints as "0.1", 618 as "618", and 12345678 as
// "1.234568e+07". Integers passed through here therefore print exactly up to seven digits.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

// Unlike the analyzer recorder's quoting, nothing inside the text is escaped.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

template <typename Value>
std::string values(std::span<const Value> list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) text += (i == 0 ? "" : " ") + number(static_cast<double>(list[i]));
    return text + "]";
}

template <typename... Arguments>
std::string joined(const Arguments&... arguments) {
    std::string text;
    ((text += (text.empty() ? "" : ", ") + std::string(arguments)), ...);
    return text;
}

}  // namespace

void RecordingChartingLibrary::note(std::string line) {
    constexpr std::size_t kept = 5000;
    // When the list is full, size - 5000 + 1 of the oldest lines are erased so that the push
    // leaves exactly 5000. For example, at 5000 lines one line is erased, leaving 4999, and the
    // push brings it back to 5000.
    if (calls.size() >= kept) calls.erase(calls.begin(), calls.begin() + static_cast<long>(calls.size() - kept + 1));
    calls.push_back(std::move(line));
}

template <typename Call>
std::int32_t RecordingChartingLibrary::record(const char* name, const std::string& arguments, std::int32_t answer,
                                              Call drawing) {
    // The failing set is checked before the drawing library, so a test can force -1 even with a
    // drawing library behind. In that case the lambda is not run and the drawing library never
    // sees the call.
    std::int32_t result = answer;
    if (failing.contains(name))
        result = chartingResult::failed;
    else if (drawing_)
        result = drawing(*drawing_);
    note(std::string(name) + "(" + arguments + ") -> " + std::to_string(result));
    return result;
}

std::int32_t RecordingChartingLibrary::openServer(std::string_view name, std::string_view mode) {
    return record("openServer", joined(quoted(name), quoted(mode)), 1,
                  [&](ChartingLibrary& c) { return c.openServer(name, mode); });
}
std::int32_t RecordingChartingLibrary::closeServer() {
    return record("closeServer", "", 0, [&](ChartingLibrary& c) { return c.closeServer(); });
}
std::int32_t RecordingChartingLibrary::windowExtentX(std::string_view window) {
    // Without a drawing library the window extents are the fixed recordedExtentX and
    // recordedExtentY (618 by 431).
    return record("windowExtentX", quoted(window), recordedExtentX,
                  [&](ChartingLibrary& c) { return c.windowExtentX(window); });
}
std::int32_t RecordingChartingLibrary::windowExtentY(std::string_view window) {
    return record("windowExtentY", quoted(window), recordedExtentY,
                  [&](ChartingLibrary& c) { return c.windowExtentY(window); });
}
std::int32_t RecordingChartingLibrary::openChildWindow(std::string_view parent, double left, double top, double width,
                                                       double height, double scale, std::int32_t style,
                                                       std::string_view title) {
    // nextHandle_++ is evaluated as an argument before record runs, so the counter moves on every
    // openChildWindow and openView, even when a failure or the drawing library supplies the
    // answer. Without either, the first window answers 1 and a view opened after it answers 2.
    return record("openChildWindow",
                  joined(quoted(parent), number(left), number(top), number(width), number(height), number(scale),
                         number(style), quoted(title)),
                  nextHandle_++, [&](ChartingLibrary& c) {
                      return c.openChildWindow(parent, left, top, width, height, scale, style, title);
                  });
}
std::int32_t RecordingChartingLibrary::openView(std::int32_t window, double left, double top, double width,
                                                double height, double scale) {
    return record(
        "openView", joined(number(window), number(left), number(top), number(width), number(height), number(scale)),
        nextHandle_++, [&](ChartingLibrary& c) { return c.openView(window, left, top, width, height, scale); });
}
std::int32_t RecordingChartingLibrary::setBackground(std::int32_t paletteColor) {
    return record("setBackground", number(paletteColor), 0,
                  [&](ChartingLibrary& c) { return c.setBackground(paletteColor); });
}
std::int32_t RecordingChartingLibrary::clearView(std::int32_t mode) {
    return record("clearView", number(mode), 0, [&](ChartingLibrary& c) { return c.clearView(mode); });
}
std::int32_t RecordingChartingLibrary::openGraph() {
    return record("openGraph", "", 0, [&](ChartingLibrary& c) { return c.openGraph(); });
}
std::int32_t RecordingChartingLibrary::setCurveColors(std::int32_t curves, std::span<const std::int32_t> colors) {
    return record("setCurveColors", joined(number(curves), values(colors)), 0,
                  [&](ChartingLibrary& c) { return c.setCurveColors(curves, colors); });
}
std::int32_t RecordingChartingLibrary::setTitleBackground(std::int32_t mode, std::int32_t paletteColor) {
    return record("setTitleBackground", joined(number(mode), number(paletteColor)), 0,
                  [&](ChartingLibrary& c) { return c.setTitleBackground(mode, paletteColor); });
}
std::int32_t RecordingChartingLibrary::setFontStyle(std::int32_t which, std::int32_t face, std::int32_t style,
                                                    std::int32_t size) {
    return record("setFontStyle", joined(number(which), number(face), number(style), number(size)), 0,
                  [&](ChartingLibrary& c) { return c.setFontStyle(which, face, style, size); });
}
std::int32_t RecordingChartingLibrary::setTitleY(std::string_view title) {
    return record("setTitleY", quoted(title), 0, [&](ChartingLibrary& c) { return c.setTitleY(title); });
}
std::int32_t RecordingChartingLibrary::setAmplitudes(std::int32_t valuesPerCurve, std::int32_t curves,
                                                     std::span<const double> list) {
    return record("setAmplitudes", joined(number(valuesPerCurve), number(curves), values(list)), 0,
                  [&](ChartingLibrary& c) { return c.setAmplitudes(valuesPerCurve, curves, list); });
}
std::int32_t RecordingChartingLibrary::setDistances(std::int32_t total, std::span<const double> list) {
    return record("setDistances", joined(number(total), values(list)), 0,
                  [&](ChartingLibrary& c) { return c.setDistances(total, list); });
}
std::int32_t RecordingChartingLibrary::setTitleGraph(std::string_view title) {
    return record("setTitleGraph", quoted(title), 0, [&](ChartingLibrary& c) { return c.setTitleGraph(title); });
}
std::int32_t RecordingChartingLibrary::setTitleX(std::string_view title) {
    return record("setTitleX", quoted(title), 0, [&](ChartingLibrary& c) { return c.setTitleX(title); });
}
std::int32_t RecordingChartingLibrary::setXAxisStyle(std::int32_t style, std::int32_t minorStep, std::int32_t majorStep,
                                                     std::int32_t from, std::int32_t to) {
    return record("setXAxisStyle",
                  joined(number(style), number(minorStep), number(majorStep), number(from), number(to)), 0,
                  [&](ChartingLibrary& c) { return c.setXAxisStyle(style, minorStep, majorStep, from, to); });
}
std::int32_t RecordingChartingLibrary::setYAxisStyle(std::int32_t style, std::int32_t minorStep, std::int32_t majorStep,
                                                     std::int32_t from, std::int32_t to) {
    return record("setYAxisStyle",
                  joined(number(style), number(minorStep), number(majorStep), number(from), number(to)), 0,
                  [&](ChartingLibrary& c) { return c.setYAxisStyle(style, minorStep, majorStep, from, to); });
}
std::int32_t RecordingChartingLibrary::show(std::int32_t kind, std::int32_t options, std::int32_t extra) {
    return record("show", joined(number(kind), number(options), number(extra)), 0,
                  [&](ChartingLibrary& c) { return c.show(kind, options, extra); });
}
std::int32_t RecordingChartingLibrary::closeGraph() {
    return record("closeGraph", "", 0, [&](ChartingLibrary& c) { return c.closeGraph(); });
}
std::int32_t RecordingChartingLibrary::notifyMouse(std::string_view window, std::int32_t message, std::int32_t mode) {
    return record("notifyMouse", joined(quoted(window), number(message), number(mode)), 0,
                  [&](ChartingLibrary& c) { return c.notifyMouse(window, message, mode); });
}
std::int32_t RecordingChartingLibrary::mouseStatus() {
    // The wait polls every tenth of a second: only the answer that ends it is written down.
    const std::int32_t status = failing.contains("mouseStatus") ? chartingResult::failed
                                : drawing_                      ? drawing_->mouseStatus()
                                                                : (clickComes ? 1 : 0);
    // A click (1) or a forced failure (-1) is written down, but zero answers are not. This means
    // how many polls came before the click never shows in calls.
    if (status != 0) note("mouseStatus() -> " + std::to_string(status));
    return status;
}
std::int32_t RecordingChartingLibrary::openPrinter(std::string_view device, std::string_view port,
                                                   std::int32_t copies) {
    return record("openPrinter", joined(quoted(device), quoted(port), number(copies)), 0,
                  [&](ChartingLibrary& c) { return c.openPrinter(device, port, copies); });
}
std::int32_t RecordingChartingLibrary::setPrintHeading(std::span<const std::string> lines) {
    std::string texts = "[";
    // The separator is skipped while texts is still only "[", so {"A", "B"} is written as "[A |
    // B]".
    for (const auto& line : lines) texts += (texts.size() == 1 ? "" : " | ") + line;
    return record("setPrintHeading", texts + "]", 0, [&](ChartingLibrary& c) { return c.setPrintHeading(lines); });
}
std::int32_t RecordingChartingLibrary::printOut(std::int32_t window, std::int32_t mode, std::int32_t fit) {
    return record("printOut", joined(number(window), number(mode), number(fit)), 0,
                  [&](ChartingLibrary& c) { return c.printOut(window, mode, fit); });
}
std::int32_t RecordingChartingLibrary::closePrinter() {
    return record("closePrinter", "", 0, [&](ChartingLibrary& c) { return c.closePrinter(); });
}
std::int32_t RecordingChartingLibrary::closeWindow(std::int32_t window) {
    return record("closeWindow", number(window), 0, [&](ChartingLibrary& c) { return c.closeWindow(window); });
}

}  // namespace gt::sim
