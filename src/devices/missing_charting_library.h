/*
 * Stands in for the charting library where it is not installed. Every call ignores its arguments
 * and returns chartingResult::failed through fail: opening the server, child windows and views,
 * every graph and axis setting, mouse notification, printing, and closing. The class holds no
 * state, so calls may come in any order and a repeated call gives the same answer. Calls whose
 * result could be read as a number, such as windowExtentX, windowExtentY or mouseStatus, also
 * return the failure code, so a caller must compare against chartingResult::failed before it uses
 * the value.
 */
#pragma once

#include "devices/charting_library.h"

namespace gt {

// The charting library on a machine where it is not installed: its server does not open and
// every call fails, so the program ends at start-up the way it does when the server is missing.
class MissingChartingLibrary : public ChartingLibrary {
public:
    // This is the first call to fail, and no later call depends on it having succeeded.
    std::int32_t openServer(std::string_view, std::string_view) override { return fail(); }
    std::int32_t closeServer() override { return fail(); }
    std::int32_t windowExtentX(std::string_view) override { return fail(); }
    std::int32_t windowExtentY(std::string_view) override { return fail(); }
    // No window is created, so the value returned here must not be passed on as a window to
    // openView or closeWindow.
    std::int32_t openChildWindow(std::string_view, double, double, double, double, double, std::int32_t,
                                 std::string_view) override {
        return fail();
    }
    std::int32_t openView(std::int32_t, double, double, double, double, double) override { return fail(); }
    std::int32_t setBackground(std::int32_t) override { return fail(); }
    std::int32_t clearView(std::int32_t) override { return fail(); }
    std::int32_t openGraph() override { return fail(); }
    // The colour span is not read, so an empty or short span makes no difference here.
    std::int32_t setCurveColors(std::int32_t, std::span<const std::int32_t>) override { return fail(); }
    std::int32_t setTitleBackground(std::int32_t, std::int32_t) override { return fail(); }
    std::int32_t setFontStyle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return fail(); }
    std::int32_t setTitleY(std::string_view) override { return fail(); }
    // The amplitudes and distances are not read; their lengths are never checked against each
    // other.
    std::int32_t setAmplitudes(std::int32_t, std::int32_t, std::span<const double>) override { return fail(); }
    std::int32_t setDistances(std::int32_t, std::span<const double>) override { return fail(); }
    std::int32_t setTitleGraph(std::string_view) override { return fail(); }
    std::int32_t setTitleX(std::string_view) override { return fail(); }
    std::int32_t setXAxisStyle(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
        return fail();
    }
    std::int32_t setYAxisStyle(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
        return fail();
    }
    std::int32_t show(std::int32_t, std::int32_t, std::int32_t) override { return fail(); }
    std::int32_t closeGraph() override { return fail(); }
    std::int32_t notifyMouse(std::string_view, std::int32_t, std::int32_t) override { return fail(); }
    std::int32_t mouseStatus() override { return fail(); }
    std::int32_t openPrinter(std::string_view, std::string_view, std::int32_t) override { return fail(); }
    // The heading lines are not read, and nothing is printed.
    std::int32_t setPrintHeading(std::span<const std::string>) override { return fail(); }
    std::int32_t printOut(std::int32_t, std::int32_t, std::int32_t) override { return fail(); }
    std::int32_t closePrinter() override { return fail(); }
    std::int32_t closeWindow(std::int32_t) override { return fail(); }

private:
    // Every method's answer comes from here, so changing this code changes the answer of all of
    // them at once.
    static std::int32_t fail() { return chartingResult::failed; }
};

}  // namespace gt
