/*
 * Builds the names and the text lines of the transmission-error record files and the raw dumps;
 * the caller writes the lines out. Numbers in names go through shortestNumber, errors through
 * printForm, and each master position is used as its text.
 */
#include "testrun/transmission_error_files.h"

#include "core/numeric_text.h"

namespace gt {

namespace {

constexpr const char* separator = ", ";

}  // namespace

std::string transmissionErrorFileName(double checkNumber) { return "m1-" + shortestNumber(checkNumber) + ".te"; }

std::string rawDumpFileName(double dumpNumber) { return "rp." + shortestNumber(dumpNumber); }

std::vector<std::string> transmissionErrorRecordLines(const std::string& dateText,
                                                      const std::array<RecordedPosition, recordedSamples>& master,
                                                      const std::array<double, recordedSamples>& errors) {
    std::vector<std::string> lines;
    // Only the first line starts with the date. Every later line starts with an empty string, so
    // it begins with the separator and the columns stay aligned under the date.
    for (std::size_t k = 0; k < recordedSamples; ++k)
        lines.push_back((k == 0 ? dateText : std::string()) + separator + master[k].text + separator +
                        printForm(errors[k]));
    return lines;
}

std::vector<std::string> rawDumpLines(const EncoderRecording& recording,
                                      const std::array<double, recordedSamples>& errors) {
    // Sample 0 has no error column, so errors[0] is never written and the loop starts at sample 1.
    std::vector<std::string> lines{recording.x[0].text + separator + recording.y[0].text};
    for (std::size_t k = 1; k < recordedSamples; ++k)
        lines.push_back(recording.x[k].text + separator + recording.y[k].text + separator + printForm(errors[k]));
    return lines;
}

}  // namespace gt
