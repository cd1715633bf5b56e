#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lab/test_catalogue.h"
#include "lab/weibull.h"

namespace gt {

// The load-life analysis of tests chosen in the catalogue: their lives grouped by test torque,
// with a Weibull fit for each torque that has enough failures.
struct TorqueLevel {
    double torque = 0;  // in-lb
    std::vector<Life> lives;
    std::vector<std::string> tests;  // in the order of `lives`
    std::optional<WeibullFit> fit;   // none: too few failures at this torque
};

// Tests whose ending is unknown, or which reached no cycles, take no part.
std::vector<TorqueLevel> loadLifeLevels(const std::vector<CatalogueEntry>& entries);

// The analysis as text: one line per torque level with its fit, for the window, the printout
// and the export.
std::vector<std::string> loadLifeSummary(const std::vector<TorqueLevel>& levels);

// CSV of every life and of every level's fit.
std::string loadLifeCsv(const std::vector<TorqueLevel>& levels);

}  // namespace gt
