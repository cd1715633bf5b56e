#pragma once

#include "devices/window_output.h"
#include "qt/program_window_widgets.h"

namespace gt {

// Prints and pictures the program's windows from their widgets: printing through QPrinter (the
// system's printer, or a PDF file), pictures as JPEG files.
class QtWindowOutput : public WindowOutput {
public:
    explicit QtWindowOutput(ProgramWindowWidgets& widgets) : widgets_(widgets) {}

    std::string defaultPrinter() override;
    std::string printWindow(std::string_view window, std::string_view control, std::string_view device,
                            std::string_view port) override;
    std::string printWindowBand(std::string_view window, int top, int height, const std::vector<std::string>& heading,
                                std::string_view device, std::string_view port) override;
    std::string saveWindowBand(std::string_view window, int top, int height, const std::vector<std::string>& heading,
                               const std::filesystem::path& file) override;
    std::string showDocument(const std::filesystem::path& file) override;

private:
    ProgramWindowWidgets& widgets_;
};

}  // namespace gt
