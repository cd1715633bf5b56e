#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testrun/setup_files.h"

namespace gt {

// A test as its files hold it, read back for the lab: export, report, catalogue. The files stay
// the one record of the test; this is only ever built from them.

// Where a test's files are, as their path without extension: "m1" (any case) is the running or
// last unarchived test in installDir; a name stp_location.inp lists is in the folder it names
// (the last such line counts); otherwise files of that name in installDir. None when no record
// file (.ful or .run) is there. Throws FileReadError when the list cannot be read.
std::optional<std::filesystem::path> findTestFiles(const std::filesystem::path& installDir, const std::string& name);

// One measured quantity over the records; NaN where a record does not hold it.
struct Quantity {
    std::string name;  // "Wear", "Left torque", ...
    std::string unit;  // as the files hold it: "in", "in-lb", "A", "°F", "%", "dB", "counts", "cycles"
    std::vector<double> values;
};

struct StoredTest {
    std::string name;
    TestSetupTable setup{};
    std::vector<std::string> notes;     // the end-of-test notes after the set-up in .stp
    std::vector<double> times;          // serial day numbers, one per record
    std::vector<Quantity> quantities;   // each with one value per record
    std::vector<std::string> eventLog;  // the lines of .log, when the test kept one
};

// Reads the test whose files are at `stem`: the records of its full record (.ful, every reading)
// with the efficiency of the run file (.run) beside the readings under torque, or the run file
// alone where there is no full record. A second temperature is kept when the run file has its
// column, the sound when some record holds a level (a test without the analyzer writes 0.0).
// Lines that are no records are skipped. Throws FileReadError when a file cannot be read.
StoredTest readStoredTest(const std::filesystem::path& stem);

// The unit systems of an export: the files' own (inch, pound, °F), or metric as the windows show
// it with SI units (mm, N-m, °C).
enum class UnitSystem { inch, metric };
// Converts every quantity to `units` in place; unit names follow.
void convertUnits(StoredTest& test, UnitSystem units);

// The ISO 8601 text of a serial day number: "2026-01-05T12:03:58".
std::string isoTime(double serial);

}  // namespace gt
