#pragma once

#include "core/tester.h"

namespace gt {

// The operator's zoom of every window (View menu), kept in the installation folder so that the
// next start shows the windows as large again.

// The file that keeps it: the percent on one line.
inline constexpr const char* windowZoomFile = "zoom.txt";

// How far one Zoom In or Zoom Out goes.
inline constexpr int zoomStep = 25;

// Takes the zoom the file keeps: a missing file, or one that holds anything but a whole number
// from 100 to 200, gives 100 %.
void loadWindowZoom(Tester& tester);

// Zoom In, Zoom Out and Actual Size: the windows change at once and the file keeps the new zoom
// (an operator is told when it cannot be written).
void zoomIn(Tester& tester);
void zoomOut(Tester& tester);
void zoomToActualSize(Tester& tester);

// The View menu of the main window: Zoom In only below the largest zoom, Zoom Out only above
// 100 %.
void showZoomMenu(Tester& tester);

}  // namespace gt
