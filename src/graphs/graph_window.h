#pragma once

#include "core/tester.h"

namespace gt {

// The charting library's server, open while the program runs. openChartingServer answers the
// library's result (-1: it could not be opened).
int openChartingServer(Tester& tester);
void closeChartingServer(Tester& tester);

// Closes an open graph window without offering to print it, to make room for a new graph.
// A gg.opn left behind by an interrupted run is only deleted.
void closeGraphWindow(Tester& tester);

// Loads and shows the graph window gg ("Tribometer Graphs"), writing gg.opn while it is open.
// A click anywhere in it closes it; its closing offers to print the graph (unless it closes for
// a new graph, or printer.no is present) and closes the charting library's window in it.
Form& showGraphWindow(Tester& tester);

// Waits for the operator to click in the graph, then closes the graph window. The wait also ends
// when the window closes any other way (a click on its frame, a newer graph, Exit) or the
// library stops answering.
void waitForGraphClick(Tester& tester);

// Prints the charting library's current graph under its heading (what the graph shows, each
// test's set-up, the date printed): on the printer, else to a PDF file the operator is told
// about.
void printChartingGraph(Tester& tester);

}  // namespace gt
