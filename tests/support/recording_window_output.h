#pragma once

#include <string>
#include <vector>

#include "devices/window_output.h"

namespace gt::testing {

// Window printing and pictures written down, one line a call (a heading's lines joined by " | "). Pictures and
// printouts to a file leave a small file behind, so that the program finds them there the next time.
class RecordingWindowOutput : public WindowOutput {
public:
    std::vector<std::string> calls;
    std::string printer;  // the default printer's name; empty: there is none
    std::string failure;  // what every print and picture answers; empty: they work

    std::string defaultPrinter() override { return printer; }
    std::string printWindow(std::string_view window, std::string_view control, std::string_view device,
                            std::string_view port) override;
    std::string printWindowBand(std::string_view window, int top, int height, const std::vector<std::string>& heading,
                                std::string_view device, std::string_view port) override;
    std::string saveWindowBand(std::string_view window, int top, int height, const std::vector<std::string>& heading,
                               const std::filesystem::path& file) override;
    std::string showDocument(const std::filesystem::path& file) override;
};

}  // namespace gt::testing
