#pragma once

#include "devices/window_output.h"

namespace gt {

// A run without a screen to take windows from: there is no printer, and nothing can be printed
// or pictured.
class MissingWindowOutput : public WindowOutput {
public:
    std::string defaultPrinter() override { return {}; }
    std::string printWindow(std::string_view, std::string_view, std::string_view, std::string_view) override {
        return noScreen;
    }
    std::string printWindowBand(std::string_view, int, int, const std::vector<std::string>&, std::string_view,
                                std::string_view) override {
        return noScreen;
    }
    std::string saveWindowBand(std::string_view, int, int, const std::vector<std::string>&,
                               const std::filesystem::path&) override {
        return noScreen;
    }

private:
    static constexpr const char* noScreen = "this run of the program has no screen to take the window from";
};

}  // namespace gt
