#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gt {

// What the windowing system does with a program window as shown on the screen: print it and
// save pictures of it. Windows and controls are named as the program names them. Each call
// answers what went wrong, empty when nothing did.
class WindowOutput {
public:
    virtual ~WindowOutput() = default;

    // The name of the system's default printer; empty when it has none.
    virtual std::string defaultPrinter() = 0;
    // Prints the window as shown, or only one of its controls when `control` is not empty, on
    // one page. Device and port name the printer (both empty: the default printer; a port ending
    // in ".pdf": that file).
    virtual std::string printWindow(std::string_view window, std::string_view control, std::string_view device,
                                    std::string_view port) = 0;
    // Prints a band of the window, its full width from `top` down `height` (twips from the top
    // of the window's inside), under the heading's lines, on one page: drawn as the window draws
    // itself, so that its texts stay texts. Device and port as for printWindow.
    virtual std::string printWindowBand(std::string_view window, int top, int height,
                                        const std::vector<std::string>& heading, std::string_view device,
                                        std::string_view port) = 0;
    // A JPEG picture of such a band under the heading's lines.
    virtual std::string saveWindowBand(std::string_view window, int top, int height,
                                       const std::vector<std::string>& heading, const std::filesystem::path& file) = 0;
    // Shows a document (a report's PDF) in the desktop's viewer for it.
    virtual std::string showDocument(const std::filesystem::path& /*file*/) { return "there is no desktop to show it"; }
};

}  // namespace gt
