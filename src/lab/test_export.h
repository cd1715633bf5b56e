#pragma once

#include <filesystem>
#include <string>

#include "devices/data_file_writer.h"
#include "lab/stored_test.h"

namespace gt {

// Exports of a stored test for the lab's own tools. Both are written beside their place and
// renamed over it, so a failed export leaves no half file under its name.

// CSV (UTF-8, lines ended by CR LF): the header row "Time (ISO 8601),Wear (in),...", then one
// row per record, the time in ISO 8601 and every value with up to ten significant digits; a
// value a record does not hold is an empty field.
std::string csvText(const StoredTest& test);
void writeCsvExport(const StoredTest& test, const std::filesystem::path& path);

// HDF5: group "records" with the dataset "time" (ISO 8601 texts) and one dataset per quantity
// (its name in lower case with "_" for blanks, attributes "quantity" and "unit"); group "setup"
// with the set-up as attributes; group "notes" with the datasets "notes" and "event_log" (one
// text per line). The root carries the test's name and the unit system.
DataFile hdf5Description(const StoredTest& test, UnitSystem units);

// The dataset name of a quantity: "Left torque" gives "left_torque", "2nd temperature"
// "second_temperature" (HDF5 tools read names that begin with a letter more easily).
std::string datasetName(const std::string& quantity);

}  // namespace gt
