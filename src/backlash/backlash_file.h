#pragma once

#include <filesystem>

#include <string>

namespace gt {

// The backlash file m1-n.bkl: the run's start as a day number, then one line per recorded
// measurement; the menu measurement interleaves trouble-shooting lines when tshoot.yes is there.
// Every line is appended and closed at once, so the file holds all results up to any moment.

// One measurement at the gear's present position.
struct BacklashReading {
    double x = 0;       // the X position under the second probe
    double counts = 0;  // the change of the axes' difference between the probes
    double inches = 0;  // that change as an arc at the pitch circle
};

void startBacklashFile(const std::filesystem::path& file, double serialNow);
void appendMeasurementLine(const std::filesystem::path& file, const BacklashReading& reading);
void appendPositionsLine(const std::filesystem::path& file, double x, double y, float timeOfDay);
void appendProbeLine(const std::filesystem::path& file, float timeOfDay, const std::string& probe);
void appendOutlierLine(const std::filesystem::path& file, int outliers, float timeOfDay);
void appendTimeLine(const std::filesystem::path& file, float timeOfDay);

}  // namespace gt
