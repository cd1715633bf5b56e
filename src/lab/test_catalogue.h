#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gt {

// The catalogue of the installation's tests: every test stp_location.inp lists, described from
// its own files each time it is built. It is never stored: the files stay the one record, and a
// test archived a moment ago is in the next catalogue built.

// How a test ended, as its event log tells it (a test archived before the log existed: unknown).
enum class TestEnding { wearFailure, ratchet, completed, aborted, stoppedByOperator, halted, unknown };
std::string endingText(TestEnding ending);
// A failure counts as a life; every other known ending as a suspension.
bool isFailure(TestEnding ending);
bool isSuspension(TestEnding ending);

struct CatalogueEntry {
    std::string name;
    std::filesystem::path stem;  // the files, without extension
    double started = 0;          // serial day numbers of the first and last record; 0: none
    double ended = 0;
    std::string operatorName;
    std::string materials;  // "steel / bronze"
    std::string geometry;   // "32/32 teeth, DP 8/8, PA 20/20"
    double torque = 0;      // in-lb, as set up
    double speed = 0;       // RPM, as set up
    double hoursRun = 0;    // from the first to the last record
    double cycles = 0;      // of the driving gear: the full record's count, else speed x time under torque
    TestEnding ending = TestEnding::unknown;
};

// Reads what the catalogue shows of the test whose files are at `stem`. Only the set-up, the
// event log and the first and last lines of the record files are read, so a thousand tests of a
// thousand hours each open at once.
CatalogueEntry describeTest(const std::string& name, const std::filesystem::path& stem);

// Every listed test whose files are found (in its archive folder, or else under the network
// store named in net_store_location.inp), in the list's order; the last record of a name counts.
// Throws FileReadError when the list cannot be read.
std::vector<CatalogueEntry> buildCatalogue(const std::filesystem::path& installDir);

// The ending a log's lines tell.
TestEnding endingFromEventLog(const std::vector<std::string>& lines);

// The entries whose name, operator, materials or ending contain `filter` (any case); all for an
// empty filter.
std::vector<CatalogueEntry> filterCatalogue(const std::vector<CatalogueEntry>& entries, const std::string& filter);

enum class CatalogueOrder { name, started, torque, cycles, ending };
void sortCatalogue(std::vector<CatalogueEntry>& entries, CatalogueOrder order);

}  // namespace gt
