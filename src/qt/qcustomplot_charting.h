/*
 * Declares the QCustomPlot charting back end and the state its calls share: child windows by
 * handle, the current child and plot that graph calls draw in, the description gathered between
 * openGraph and show, mouse watching, and a printer with its heading. A graph needs openServer,
 * openChildWindow, optionally openView, then openGraph, the setting calls and show. printOut needs
 * openPrinter first.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "devices/charting_library.h"
#include "qt/program_window_widgets.h"

class QCustomPlot;
class QPrinter;
class QWidget;

namespace gt {

// The charting library drawn with QCustomPlot into the program's own windows: a child window is
// a widget inside a program window, each view a plot in it (placed from the child's bottom, as
// the library measures), and show draws the graph description into the current view. Works on
// the offscreen platform as well, for pictures and printouts of headless runs.
class QCustomPlotCharting : public ChartingLibrary {
public:
    explicit QCustomPlotCharting(ProgramWindowWidgets& widgets);
    ~QCustomPlotCharting() override;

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
    // What the calls between openGraph and show describe.
    struct GraphDescription {
        // Palette indices, one per curve in order.
        std::vector<std::int32_t> colors;
        // Font sizes in hundredths of 9 points.
        int axisTitleSize = 100;
        int graphTitleSize = 100;
        std::string titleX, titleY, titleGraph;
        // Amplitudes and distances each hold valuesPerCurve × curves entries, interleaved by
        // curve.
        int valuesPerCurve = 0;
        int curves = 0;
        std::vector<double> amplitudes, distances;
        // Grid lines show unless an axis style clears the grid bit.
        bool timeGrid = true, valueGrid = true;
    };

    // The plot that graph calls draw in, made to fill the current child when no view was opened.
    QCustomPlot* currentPlot();
    QCustomPlot* newPlot(QWidget& child, const QRect& place);

    ProgramWindowWidgets& widgets_;
    bool serverOpen_ = false;
    // QPointer turns null when Qt deletes the widget with its program window, so a stale entry
    // reads as null.
    std::map<std::int32_t, QPointer<QWidget>> children_;
    // One counter for child windows and views, starting at 1 and never reset, so no handle is
    // reused.
    std::int32_t nextHandle_ = 1;
    // 0 until a child is opened; printOut's window 0 stands for it.
    std::int32_t currentChild_ = 0;
    // Null makes the next graph call create a plot over the whole current child.
    QPointer<QCustomPlot> currentPlot_;
    // Palette index, applied by clearView.
    std::int32_t background_ = 15;
    GraphDescription graph_;
    // clicked_ is set only while mouseWatched_ is on, and notifyMouse clears it.
    bool mouseWatched_ = false;
    bool clicked_ = false;
    // Present only between a successful openPrinter and closePrinter.
    std::unique_ptr<QPrinter> printer_;
    std::vector<std::string> printHeading_;
};

}  // namespace gt
