/*
 * Each call appends one line to calls, naming the call and its arguments, then answers with
 * failure. Calls that target a file (saving, or printing with a non-empty port) also write a small
 * placeholder file there when failure is empty.
 */
#include "support/recording_window_output.h"

#include <fstream>

namespace gt::testing {

namespace {

std::string leaveFile(const std::string& failure, const std::filesystem::path& file) {
    // The file is written only on success, so a failing call leaves nothing behind; the failure
    // text is returned either way.
    if (failure.empty()) std::ofstream(file) << "picture";
    return failure;
}

std::string band(std::string_view window, int top, int height, const std::vector<std::string>& heading) {
    std::string joined;
    // The separator goes only between lines: {"A","B"} joins to "A | B", a single line gives "A",
    // and no lines give empty brackets.
    for (const auto& line : heading) joined += (joined.empty() ? "" : " | ") + line;
    return std::string(window) + " " + std::to_string(top) + " " + std::to_string(height) + " [" + joined + "]";
}

}  // namespace

std::string RecordingWindowOutput::printWindow(std::string_view window, std::string_view control,
                                               std::string_view device, std::string_view port) {
    calls.push_back("printWindow " + std::string(window) + " " + std::string(control) + " \"" + std::string(device) +
                    "\" \"" + std::string(port) + "\"");
    // An empty port means the printer itself, so no file is written; a non-empty port is used as a
    // file path.
    return port.empty() ? failure : leaveFile(failure, port);
}

std::string RecordingWindowOutput::printWindowBand(std::string_view window, int top, int height,
                                                   const std::vector<std::string>& heading, std::string_view device,
                                                   std::string_view port) {
    calls.push_back("printWindowBand " + band(window, top, height, heading) + " \"" + std::string(device) + "\" \"" +
                    std::string(port) + "\"");
    return port.empty() ? failure : leaveFile(failure, port);
}

std::string RecordingWindowOutput::saveWindowBand(std::string_view window, int top, int height,
                                                  const std::vector<std::string>& heading,
                                                  const std::filesystem::path& file) {
    calls.push_back("saveWindowBand " + band(window, top, height, heading) + " " + file.filename().string());
    return leaveFile(failure, file);
}

std::string RecordingWindowOutput::showDocument(const std::filesystem::path& file) {
    calls.push_back("showDocument " + file.filename().string());
    return failure;
}

}  // namespace gt::testing
