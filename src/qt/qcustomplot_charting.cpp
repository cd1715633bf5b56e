/*
 * Carries out the charting library's calls with QCustomPlot inside the program's windows.
 * openChildWindow adds a white widget to a window's inside and records it under a handle.
 * openView, or the first graph call without a view, puts a QCustomPlot in that child, and
 * clearView and show draw into this current plot. The calls between openGraph and show only fill
 * the graph description; show turns it into curves and fits the axes. Printing paints a heading
 * and then a child's plots onto a QPrinter, scaled to the page.
 */
#include "qt/qcustomplot_charting.h"

#include <algorithm>

#include <qcustomplot.h>
#include <QPrinter>

#include "core/picture.h"
#include "qt/qt_units.h"

namespace gt {

namespace {

constexpr std::int32_t ok = 0;
constexpr std::int32_t failed = chartingResult::failed;
constexpr double basePointSize = 9;
constexpr int gridBit = 1;  // of an axis style: grid lines across the graph

// Makes a bold or plain font sized in hundredths of 9 points, never below 5: 100 gives 9, 120
// gives 10.8, and 50 would give 4.5 and becomes 5.
QFont sizedFont(int hundredths, bool bold) {
    QFont font = qtFont(Font{});
    font.setPointSizeF(std::max(5.0, basePointSize * hundredths / 100.0));
    font.setBold(bold);
    return font;
}

// A curve wider than a pixel and antialiased is stroked by the raster engine as one outline,
// whose filling takes time that grows much faster than its length: 20 to 30 ms for the thousand
// corners of a long test, where the same line stroked in short runs takes a few. Runs of eight
// corners look the same (a run of one shows seams in a dense curve); printouts keep one line.
class CurveInRuns : public QCPGraph {
public:
    using QCPGraph::QCPGraph;

protected:
    // Printouts paint in vectorized mode and keep the library's single polyline; only on screen is
    // the line split into runs.
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override {
        if (painter->modes().testFlag(QCPPainter::pmVectorized)) {
            QCPGraph::drawLinePlot(painter, lines);
            return;
        }
        if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0) return;
        applyDefaultAntialiasingHint(painter);
        // With 20 points the runs start at 0, 8 and 16 and take points 0 to 8, 8 to 16 and 16 to
        // 19; the loop stops once fewer than two points remain.
        constexpr qsizetype run = 8;
        // Each run starts on the last point of the one before, so the line is unbroken.
        for (qsizetype start = 0; start + 1 < lines.size(); start += run)
            drawPolyline(painter, lines.mid(start, std::min(run + 1, lines.size() - start)));
    }
};

QCPTextElement* titleOf(QCustomPlot& plot) { return qobject_cast<QCPTextElement*>(plot.plotLayout()->element(0, 0)); }

// Room above and below the highest and lowest values, so that no curve runs along a frame.
void fitValueAxis(QCPAxis& axis) {
    // A range of 10 to 30 gets a margin of 1, giving 9 to 31. A flat range at 40 gets a margin of
    // 2, and one at 0 a margin of 1, so the axis never has zero size.
    const QCPRange range = axis.range();
    const double margin = range.size() > 0 ? range.size() * 0.05 : std::max(1.0, std::abs(range.lower) * 0.05);
    axis.setRange(range.lower - margin, range.upper + margin);
}

}  // namespace

QCustomPlotCharting::QCustomPlotCharting(ProgramWindowWidgets& widgets) : widgets_(widgets) {}

// A child that Qt already deleted with its program window reads as null here, and deleting null
// does nothing.
QCustomPlotCharting::~QCustomPlotCharting() {
    for (auto& [handle, child] : children_) delete child.data();
}

// Name and mode are ignored; success here is 1, not the 0 of the other calls.
std::int32_t QCustomPlotCharting::openServer(std::string_view, std::string_view) {
    serverOpen_ = true;
    return 1;
}

// Deleting a child deletes its plots too. Handles keep counting, so a closed one is never given
// out again.
std::int32_t QCustomPlotCharting::closeServer() {
    if (!serverOpen_) return failed;
    for (auto& [handle, child] : children_) delete child.data();
    children_.clear();
    serverOpen_ = false;
    return ok;
}

std::int32_t QCustomPlotCharting::windowExtentX(std::string_view window) {
    QWidget* inside = widgets_.inside(window);
    return inside ? inside->width() : failed;
}

std::int32_t QCustomPlotCharting::windowExtentY(std::string_view window) {
    QWidget* inside = widgets_.inside(window);
    return inside ? inside->height() : failed;
}

std::int32_t QCustomPlotCharting::openChildWindow(std::string_view parent, double left, double top, double width,
                                                  double height, double, std::int32_t, std::string_view title) {
    // Fails before the server is opened, for an unloaded window and for a size below one pixel;
    // scale and style are ignored.
    QWidget* inside = serverOpen_ ? widgets_.inside(parent) : nullptr;
    if (!inside || width < 1 || height < 1) return failed;
    auto* child = new QWidget(inside);
    child->setObjectName(QString::fromUtf8(title.data(), static_cast<int>(title.size())));
    child->setAutoFillBackground(true);
    child->setPalette(QPalette(Qt::white));
    child->setGeometry(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                       static_cast<int>(height));
    child->show();
    // The new child becomes current and its plot is forgotten, so the next graph call draws in
    // this window.
    const std::int32_t handle = nextHandle_++;
    children_[handle] = child;
    currentChild_ = handle;
    currentPlot_ = nullptr;
    return handle;
}

// The plot is a Qt child of the child window and is deleted with it. Row 0 is inserted for the
// title so that titleOf finds it there. A press on any plot counts as a click only after
// notifyMouse.
QCustomPlot* QCustomPlotCharting::newPlot(QWidget& child, const QRect& place) {
    auto* plot = new QCustomPlot(&child);
    plot->setGeometry(place);
    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(0, 0, new QCPTextElement(plot, QString(), sizedFont(100, true)));
    QObject::connect(plot, &QCustomPlot::mousePress, plot, [this](QMouseEvent*) {
        if (mouseWatched_) clicked_ = true;
    });
    plot->show();
    return plot;
}

std::int32_t QCustomPlotCharting::openView(std::int32_t window, double left, double top, double width, double height,
                                           double) {
    const auto found = children_.find(window);
    // Fails for an unknown or already deleted child and for a size below one pixel.
    if (found == children_.end() || !found->second || width < 1 || height < 1) return failed;
    QWidget& child = *found->second;
    // The library measures a view's place from the bottom of its window.
    const QRect place(static_cast<int>(left), static_cast<int>(child.height() - top - height), static_cast<int>(width),
                      static_cast<int>(height));
    // A child 400 pixels high, with top 50 and height 100, puts the view at y = 400 − 50 − 100 =
    // 250.
    currentChild_ = window;
    currentPlot_ = newPlot(child, place);
    // The view's handle shares the counter with child windows but is not recorded; graph calls
    // draw in the current plot whatever handle they pass.
    return nextHandle_++;
}

// currentPlot_ is a QPointer, so a plot deleted with its window reads as null and the current
// child is looked up again.
QCustomPlot* QCustomPlotCharting::currentPlot() {
    if (currentPlot_) return currentPlot_;
    // Without a view of its own a graph takes its whole window.
    const auto found = children_.find(currentChild_);
    // Null when the current child was closed or never opened, which makes the graph calls fail.
    if (found == children_.end() || !found->second) return nullptr;
    currentPlot_ = newPlot(*found->second, found->second->rect());
    return currentPlot_;
}

// Only palette indices 0 to 15 are taken; the colour is applied by the next clearView, not by
// show.
std::int32_t QCustomPlotCharting::setBackground(std::int32_t paletteColor) {
    if (paletteColor < 0 || paletteColor > 15) return failed;
    background_ = paletteColor;
    return ok;
}

// The mode is ignored: the curves are removed and the background painted in the stored colour.
std::int32_t QCustomPlotCharting::clearView(std::int32_t) {
    QCustomPlot* plot = currentPlot();
    if (!plot) return failed;
    plot->clearGraphs();
    plot->setBackground(QBrush(qtColor(paletteColor(background_))));
    plot->replot();
    return ok;
}

// Makes the current plot if there is none yet, and starts a fresh description so nothing of the
// last graph carries over.
std::int32_t QCustomPlotCharting::openGraph() {
    if (!currentPlot()) return failed;
    graph_ = GraphDescription{};
    return ok;
}

// Keeps only the first curves colours: 3 curves with five colours given keeps three.
std::int32_t QCustomPlotCharting::setCurveColors(std::int32_t curves, std::span<const std::int32_t> paletteColors) {
    if (curves < 1 || static_cast<std::size_t>(curves) > paletteColors.size()) return failed;
    graph_.colors.assign(paletteColors.begin(), paletteColors.begin() + curves);
    return ok;
}

std::int32_t QCustomPlotCharting::setTitleBackground(std::int32_t, std::int32_t) { return ok; }

// Font 1 sets the axis titles and their numbers, any other the graph title. The size is in
// hundredths of 9 points, so 150 gives 13.5. Face and style are ignored.
std::int32_t QCustomPlotCharting::setFontStyle(std::int32_t which, std::int32_t, std::int32_t, std::int32_t size) {
    if (size <= 0) return failed;
    (which == 1 ? graph_.axisTitleSize : graph_.graphTitleSize) = size;
    return ok;
}

std::int32_t QCustomPlotCharting::setTitleY(std::string_view title) {
    graph_.titleY = title;
    return ok;
}

std::int32_t QCustomPlotCharting::setAmplitudes(std::int32_t valuesPerCurve, std::int32_t curves,
                                                std::span<const double> values) {
    // Values are interleaved: value j of curve k sits at k + j × curves. Values beyond those are
    // ignored.
    if (valuesPerCurve < 1 || curves < 1 ||
        values.size() < static_cast<std::size_t>(valuesPerCurve) * static_cast<std::size_t>(curves))
        return failed;
    graph_.valuesPerCurve = valuesPerCurve;
    graph_.curves = curves;
    graph_.amplitudes.assign(values.begin(), values.begin() + valuesPerCurve * curves);
    return ok;
}

std::int32_t QCustomPlotCharting::setDistances(std::int32_t total, std::span<const double> values) {
    if (total < 1 || values.size() < static_cast<std::size_t>(total)) return failed;
    graph_.distances.assign(values.begin(), values.begin() + total);
    return ok;
}

std::int32_t QCustomPlotCharting::setTitleGraph(std::string_view title) {
    graph_.titleGraph = title;
    return ok;
}

std::int32_t QCustomPlotCharting::setTitleX(std::string_view title) {
    graph_.titleX = title;
    return ok;
}

std::int32_t QCustomPlotCharting::setXAxisStyle(std::int32_t style, std::int32_t, std::int32_t, std::int32_t,
                                                std::int32_t) {
    graph_.timeGrid = (style & gridBit) != 0;
    return ok;
}

std::int32_t QCustomPlotCharting::setYAxisStyle(std::int32_t style, std::int32_t, std::int32_t, std::int32_t,
                                                std::int32_t) {
    graph_.valueGrid = (style & gridBit) != 0;
    return ok;
}

// Fails with no plot, no amplitudes, or fewer distances than amplitudes; kind, options and extra
// are ignored.
std::int32_t QCustomPlotCharting::show(std::int32_t, std::int32_t, std::int32_t) {
    QCustomPlot* plot = currentPlot();
    const auto total = static_cast<std::size_t>(graph_.valuesPerCurve) * static_cast<std::size_t>(graph_.curves);
    if (!plot || total == 0 || graph_.distances.size() < total) return failed;

    plot->clearGraphs();
    for (int k = 0; k < graph_.curves; ++k) {
        QVector<double> time, value;
        time.reserve(graph_.valuesPerCurve);
        value.reserve(graph_.valuesPerCurve);
        for (int j = 0; j < graph_.valuesPerCurve; ++j) {
            // With 2 curves of 3 values, curve 0 takes entries 0, 2 and 4 and curve 1 takes 1, 3
            // and 5.
            const auto at = static_cast<std::size_t>(k + j * graph_.curves);
            time.push_back(graph_.distances[at]);
            value.push_back(graph_.amplitudes[at]);
        }
        // The plot owns its curves.
        auto* curve = new CurveInRuns(plot->xAxis, plot->yAxis);
        const std::int32_t color =
            static_cast<std::size_t>(k) < graph_.colors.size() ? graph_.colors[static_cast<std::size_t>(k)] : 9 + k;
        curve->setPen(QPen(qtColor(paletteColor(color)), 1.5));
        // The data is marked as already sorted, so the distances are taken to rise along each
        // curve.
        curve->setData(time, value, true);
    }
    const QFont axisFont = sizedFont(graph_.axisTitleSize, true);
    const QFont numbersFont = sizedFont(graph_.axisTitleSize, false);
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
        axis->setLabelFont(axisFont);
        axis->setTickLabelFont(numbersFont);
    }
    plot->xAxis->setLabel(QString::fromStdString(graph_.titleX));
    plot->yAxis->setLabel(QString::fromStdString(graph_.titleY));
    plot->xAxis->grid()->setVisible(graph_.timeGrid);
    plot->yAxis->grid()->setVisible(graph_.valueGrid);
    if (QCPTextElement* title = titleOf(*plot)) {
        title->setText(QString::fromStdString(graph_.titleGraph));
        title->setFont(sizedFont(graph_.graphTitleSize, true));
    }
    plot->rescaleAxes();
    fitValueAxis(*plot->yAxis);
    plot->replot();
    return ok;
}

std::int32_t QCustomPlotCharting::closeGraph() {
    graph_ = GraphDescription{};
    return ok;
}

// Only checks that the window is loaded: a press on any plot this object made counts. A new call
// clears an earlier click.
std::int32_t QCustomPlotCharting::notifyMouse(std::string_view window, std::int32_t, std::int32_t) {
    if (!widgets_.inside(window)) return failed;
    mouseWatched_ = true;
    clicked_ = false;
    return ok;
}

// Failure until notifyMouse is called, then 1 once a plot was pressed; reading does not clear the
// click.
std::int32_t QCustomPlotCharting::mouseStatus() {
    if (!mouseWatched_) return failed;
    return clicked_ ? 1 : 0;
}

// Replaces any printer opened before. A port ending in .pdf writes a PDF file; otherwise a
// non-empty device names the printer. Copies below 1 count as one, and a printer Qt reports
// invalid is dropped with a failure.
std::int32_t QCustomPlotCharting::openPrinter(std::string_view device, std::string_view port, std::int32_t copies) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (port.ends_with(".pdf")) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromUtf8(port.data(), static_cast<int>(port.size())));
    } else if (!device.empty()) {
        printer_->setPrinterName(QString::fromUtf8(device.data(), static_cast<int>(device.size())));
    }
    printer_->setPageOrientation(QPageLayout::Landscape);
    // The graph is laid out in screen pixels with fonts in points: at the screen's resolution the
    // two keep their proportions on the page, and the drawing stays vectors all the same.
    printer_->setResolution(96);
    printer_->setCopyCount(std::max(1, copies));
    if (!printer_->isValid()) {
        printer_.reset();
        return failed;
    }
    return ok;
}

std::int32_t QCustomPlotCharting::setPrintHeading(std::span<const std::string> lines) {
    if (!printer_) return failed;
    printHeading_.assign(lines.begin(), lines.end());
    return ok;
}

// Window 0 means the current child; mode and fit are ignored.
std::int32_t QCustomPlotCharting::printOut(std::int32_t window, std::int32_t, std::int32_t) {
    const auto found = children_.find(window == 0 ? currentChild_ : window);
    if (!printer_ || found == children_.end() || !found->second) return failed;
    QWidget& child = *found->second;
    QCPPainter painter;
    if (!painter.begin(printer_.get())) return failed;
    painter.setMode(QCPPainter::pmVectorized);
    const QRect page = painter.viewport();
    // The heading's lines first, the first in bold, then a gap of half a line.
    int headingHeight = 0;
    for (std::size_t line = 0; line < printHeading_.size(); ++line) {
        painter.setFont(sizedFont(120, line == 0));
        painter.setPen(Qt::black);
        const int lineHeight = painter.fontMetrics().lineSpacing();
        painter.drawText(QRect(0, headingHeight, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(printHeading_[line]));
        headingHeight += lineHeight;
    }
    if (headingHeight > 0) headingHeight += painter.fontMetrics().lineSpacing() / 2;
    // The whole window below, as large as it fits without distortion.
    const double fit =
        std::min(page.width() / double(child.width()), (page.height() - headingHeight) / double(child.height()));
    // A page 1000 by 700 with a 40-pixel heading and a child 500 by 300 gives min(2, 660 / 300 =
    // 2.2) = 2.
    painter.translate(0, headingHeight);
    painter.scale(fit, fit);
    // Only plots placed directly in the child, which newPlot makes, are drawn, each at its place
    // in the child.
    for (QCustomPlot* plot : child.findChildren<QCustomPlot*>(Qt::FindDirectChildrenOnly)) {
        painter.save();
        painter.translate(plot->geometry().topLeft());
        plot->toPainter(&painter, plot->width(), plot->height());
        painter.restore();
    }
    painter.end();
    return ok;
}

std::int32_t QCustomPlotCharting::closePrinter() {
    if (!printer_) return failed;
    printer_.reset();
    printHeading_.clear();
    return ok;
}

// Deleting the child deletes its plots. When it was current, the plot is cleared but the handle
// stays current, so graph calls fail until another child window is opened or a view is opened in
// one.
std::int32_t QCustomPlotCharting::closeWindow(std::int32_t window) {
    const auto found = children_.find(window);
    if (found == children_.end()) return failed;
    delete found->second.data();
    children_.erase(found);
    if (currentChild_ == window) currentPlot_ = nullptr;
    return ok;
}

}  // namespace gt
