/*
 * Builds and appends the comma-separated lines of the two record files, each field formatted by
 * its mask and followed by ", ". The full header adds the cycle columns for client1Option, while a
 * full line adds them when the record carries cycles. A run file gets its header only when its
 * first record is appended, shaped by that record.
 */
#include "core/record_files.h"

#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/text_file.h"

namespace gt {

namespace {

constexpr const char* separator = ", ";
// Written in the column of an absent reading, so the later columns keep their places.
constexpr const char* absentReading = "0.0";

std::string withSeparator(const std::string& field) { return field + separator; }

}  // namespace

std::string fullHeaderLine(bool client1Option) {
    std::string header = "Date/Time, Encoder Diff(counts), Encoder Diff(in.), ";
    header += "Left Torque(in-lb), Left Current(amps), ";
    header += "Right Torque(in-lb), Right Current(amps), ";
    header += client1Option ? "IR Temp(deg F), 2nd Temp(deg F), Sound(dB), Total Cycles, Encoder Diff Change(in.)"
                            : "IR Temp(deg F), 2nd Temp(deg F), Sound(dB)";
    return header;
}

void writeFullHeader(const std::filesystem::path& path, bool client1Option) {
    rewriteTextFile(path, {fullHeaderLine(client1Option)});
}

std::string fullRecordLine(const FullRecord& r) {
    std::string line = withSeparator(printForm(r.dateTime));
    line += withSeparator(formatNumber(r.encoderDifference, "###0.00"));
    line += withSeparator(formatNumber(r.wear, "###0.0000"));
    // These five share one mask and follow in file order after the wear column.
    for (double value : {r.leftTorque, r.leftCurrent, r.rightTorque, r.rightCurrent, r.irTemperature})
        line += withSeparator(formatNumber(value, "##0.00"));
    line += withSeparator(r.secondTemperature ? formatNumber(*r.secondTemperature, "##0.00") : absentReading);
    // The sound level is written as the analyzer's text, without reformatting.
    line += withSeparator(r.soundLevel.value_or(absentReading));
    if (r.cycles) {
        line += withSeparator(formatNumber(r.cycles->totalCycles, "#######0"));
        // The last field takes no separator; without cycles the line ends with the one after the
        // sound level.
        line += formatNumber(r.cycles->wearChange, "###0.0000");
    }
    return line;
}

void appendFullRecord(const std::filesystem::path& path, const FullRecord& record) {
    appendRecord(path, fullRecordLine(record));
}

std::string runHeaderLine(bool secondThermocouple) {
    std::string header = "Date/Time, Encoder Diff(in.), Blank, IR Temp(deg F), Sound(dB)";
    if (secondThermocouple) header += ", 2nd Temp(deg F)";
    return header;
}

std::string runRecordLine(const RunRecord& r) {
    std::string line = withSeparator(printForm(r.dateTime));
    line += withSeparator(formatNumber(r.wear, "###0.0000"));
    // An absent efficiency is written as "0", not as absentReading.
    line += withSeparator(r.efficiencyPercent ? formatNumber(*r.efficiencyPercent, "##0") : "0");
    line += withSeparator(formatNumber(r.irTemperature, "##0.00"));
    // The sound level ends the line unless a second temperature follows, joined by a bare comma.
    line += r.soundLevel.value_or(absentReading);
    if (r.secondTemperature) line += "," + formatNumber(*r.secondTemperature, "##0.00");
    return line;
}

void appendRunRecord(const std::filesystem::path& path, const RunRecord& record) {
    // The header is written only when the file does not exist yet, so its columns follow the first
    // record appended.
    if (!fileExists(path)) appendRecord(path, runHeaderLine(record.secondTemperature.has_value()));
    appendRecord(path, runRecordLine(record));
}

}  // namespace gt
