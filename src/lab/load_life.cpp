/*
 * Groups catalogue entries by torque into load-life levels with Weibull fits, then writes them as
 * summary lines and as CSV. loadLifeLevels keeps the test names in step with the lives, index for
 * index, and loadLifeCsv relies on that. Both outputs list the levels in ascending torque, the
 * order the map gives them.
 */
#include "lab/load_life.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace gt {

namespace {

std::string number(double value) {
    char text[32];
    // Four significant digits for display: 1234.5 gives "1235" and 0.000123456 gives "0.0001235".
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// Full precision for the files other programs read.
std::string exact(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string bounded(const Bounded& value) {
    return number(value.value) + " (" + number(value.lower) + " to " + number(value.upper) + ")";
}

}  // namespace

std::vector<TorqueLevel> loadLifeLevels(const std::vector<CatalogueEntry>& entries) {
    std::map<double, TorqueLevel> byTorque;
    for (const auto& entry : entries) {
        // Entries with an unknown ending are skipped, and so are those with zero, negative or NaN
        // cycles; !(x > 0) also catches NaN.
        if (entry.ending == TestEnding::unknown || !(entry.cycles > 0)) continue;
        // Torques must be exactly equal to share a level, so 100 and 100.0001 form two levels.
        auto& level = byTorque[entry.torque];
        level.torque = entry.torque;
        // The name is pushed alongside the life, so tests[i] and lives[i] stay paired.
        level.lives.push_back({entry.cycles, isFailure(entry.ending)});
        level.tests.push_back(entry.name);
    }
    std::vector<TorqueLevel> levels;
    for (auto& [torque, level] : byTorque) {
        // The fit is optional; loadLifeSummary and loadLifeCsv handle a level without one.
        level.fit = fitWeibull(level.lives);
        levels.push_back(std::move(level));
    }
    return levels;
}

std::vector<std::string> loadLifeSummary(const std::vector<TorqueLevel>& levels) {
    std::vector<std::string> lines;
    for (const auto& level : levels) {
        const auto failures =
            std::count_if(level.lives.begin(), level.lives.end(), [](const Life& l) { return l.failed; });
        std::string line = number(level.torque) + " in-lb: " + std::to_string(failures) + " failed, " +
                           std::to_string(level.lives.size() - failures) + " suspended; ";
        if (level.fit)
            line += "shape " + bounded(level.fit->shape) + ", scale " + bounded(level.fit->scale) + " cycles, B10 " +
                    bounded(level.fit->b10) + " cycles (90 % bounds)";
        else
            line += "no Weibull fit: fewer than two different failures";
        lines.push_back(line);
    }
    return lines;
}

std::string loadLifeCsv(const std::vector<TorqueLevel>& levels) {
    std::string text = "Test,Torque (in-lb),Cycles,Failed\r\n";
    for (const auto& level : levels)
        for (std::size_t i = 0; i < level.lives.size(); ++i)
            text += level.tests[i] + "," + exact(level.torque) + "," + exact(level.lives[i].cycles) + "," +
                    (level.lives[i].failed ? "yes" : "no") + "\r\n";
    // The fit table follows after a blank line; levels without a fit get no row in it.
    text +=
        "\r\nTorque (in-lb),Failures,Suspensions,Shape,Shape low,Shape high,Scale (cycles),Scale low,Scale high,"
        "B10 (cycles),B10 low,B10 high\r\n";
    for (const auto& level : levels) {
        if (!level.fit) continue;
        const auto& fit = *level.fit;
        text += exact(level.torque) + "," + std::to_string(fit.failures) + "," + std::to_string(fit.suspensions);
        // Each of shape, scale and B10 adds three columns: value, lower bound, upper bound.
        for (const auto* value : {&fit.shape, &fit.scale, &fit.b10})
            text += "," + exact(value->value) + "," + exact(value->lower) + "," + exact(value->upper);
        text += "\r\n";
    }
    return text;
}

}  // namespace gt
