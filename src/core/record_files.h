#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gt {

// m1.ful: the full record of every reading. Units are always in-lb, A, in. and °F.
std::string fullHeaderLine(bool client1Option);
// Replaces the file with its header line (test start, client2Option).
void writeFullHeader(const std::filesystem::path& path, bool client1Option);

struct FullRecord {
    double dateTime = 0;                      // serial day number
    double encoderDifference = 0;             // counts
    double wear = 0;                          // in.
    double leftTorque = 0;                    // in-lb
    double leftCurrent = 0;                   // A
    double rightTorque = 0;                   // in-lb
    double rightCurrent = 0;                  // A
    double irTemperature = 0;                 // °F
    std::optional<double> secondTemperature;  // °F; none without secondThermocouple
    std::optional<std::string> soundLevel;    // the analyzer's text; none without soundEnabled
    // Only with client1Option.
    struct Cycles {
        double totalCycles = 0;
        double wearChange = 0;  // in. since the first reading
    };
    std::optional<Cycles> cycles;
};

std::string fullRecordLine(const FullRecord& record);
void appendFullRecord(const std::filesystem::path& path, const FullRecord& record);

// m1.run: the test record the saved graphs read back.
std::string runHeaderLine(bool secondThermocouple);

struct RunRecord {
    double dateTime = 0;                      // serial day number
    double wear = 0;                          // in.
    std::optional<double> efficiencyPercent;  // none without efficiencyEnabled
    double irTemperature = 0;                 // °F
    std::optional<std::string> soundLevel;    // the analyzer's text; none without soundEnabled
    std::optional<double> secondTemperature;  // °F; none without secondThermocouple
};

std::string runRecordLine(const RunRecord& record);
// Appends the record; a missing file is first created with the header that matches the record
// (with the 2nd temperature column when the record carries one).
void appendRunRecord(const std::filesystem::path& path, const RunRecord& record);

}  // namespace gt
