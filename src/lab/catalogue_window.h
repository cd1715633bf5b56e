#pragma once

#include <string>

#include "core/tester.h"
#include "lab/test_catalogue.h"

namespace gt {

// The main window's Test Catalogue command: the window "catalog" with every archived test of
// the installation, built afresh from the files each time it opens, at Refresh and when a test is
// archived while it is open; a filter (name, operator, materials, ending), an order, and for the
// selected test its saved graphs, its report and its CSV and HDF5 exports; Load-Life analyses the
// tests shown.
void showCatalogue(Tester& tester);

// Builds the open catalogue afresh from the files (a test has just been archived), keeping the
// operator's filter, order and selection; nothing when it is not open.
void refreshOpenCatalogue(Tester& tester);

// One line of the list: name, start, operator, materials, torque, speed, hours, cycles, ending.
std::string catalogueLine(const CatalogueEntry& entry);

}  // namespace gt
