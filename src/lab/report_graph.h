#pragma once

#include <string>
#include <vector>

#include "core/picture.h"
#include "lab/pdf_pages.h"

namespace gt {

// A graph of a report: quantities of a test over its whole time, drawn with the saved graphs'
// thinning (graphs/graph_thinning), so a test of any length keeps every excursion: each column
// of its time span, narrower than a printed dot, keeps its first, lowest, highest and last
// record.
struct ReportCurve {
    std::string name;
    Color color = colors::black;
    const std::vector<double>* values = nullptr;  // one per record; NaN where none was measured
};

struct ReportGraphArea {
    double left = 0, top = 0, width = 0, height = 0;  // points, the frame of the plot itself
};

// Draws the curves against `times` (serial day numbers, one per record) in hours from the first
// record, with the title, the value axis's unit, scales and a legend of the curves the title
// does not name.
// A curve without a value is left out; a graph with none says so.
void drawReportGraph(PdfPages& pdf, const ReportGraphArea& area, const std::string& title, const std::string& unit,
                     const std::vector<double>& times, const std::vector<ReportCurve>& curves);

// The steps of a scale from `low` to `high` at 1, 2 or 5 times a power of ten, about `wanted` of
// them: the first at or below `low`, the last at or above `high`.
std::vector<double> scaleSteps(double low, double high, int wanted);

}  // namespace gt
