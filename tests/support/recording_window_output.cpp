#include "support/recording_window_output.h"

#include <fstream>

namespace gt::testing {

namespace {

std::string leaveFile(const std::string& failure, const std::filesystem::path& file) {
    if (failure.empty()) std::ofstream(file) << "picture";
    return failure;
}

}  // namespace

std::string RecordingWindowOutput::printWindow(std::string_view window, std::string_view control,
                                               std::string_view device, std::string_view port) {
    calls.push_back("printWindow " + std::string(window) + " " + std::string(control) + " \"" + std::string(device) +
                    "\" \"" + std::string(port) + "\"");
    return port.empty() ? failure : leaveFile(failure, port);
}

std::string RecordingWindowOutput::saveWindowBand(std::string_view window, int top, int height,
                                                  const std::filesystem::path& file) {
    calls.push_back("saveWindowBand " + std::string(window) + " " + std::to_string(top) + " " + std::to_string(height) +
                    " " + file.filename().string());
    return leaveFile(failure, file);
}

std::string RecordingWindowOutput::saveControlPicture(std::string_view window, std::string_view control,
                                                      const std::filesystem::path& file) {
    calls.push_back("saveControlPicture " + std::string(window) + " " + std::string(control) + " " +
                    file.filename().string());
    return leaveFile(failure, file);
}

std::string RecordingWindowOutput::showDocument(const std::filesystem::path& file) {
    calls.push_back("showDocument " + file.filename().string());
    return failure;
}

}  // namespace gt::testing
