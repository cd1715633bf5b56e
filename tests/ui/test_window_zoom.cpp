/*
 * Checks how the window zoom is read from its file at start, stepped by the menu actions and
 * written back. loadWindowZoom accepts only a whole number within 100 to 200, with blanks around
 * it allowed, and otherwise falls back to 100. zoomIn and zoomOut step by 25 within that range and
 * rewrite the file as the number and CRLF at every step. The zoom-in and zoom-out menu entries are
 * enabled only while a step that way is still possible.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/form_events.h"
#include "core/item_reader.h"
#include "support/tester_fixture.h"
#include "ui/main_window.h"
#include "ui/window_zoom.h"

namespace gt {
namespace {

using testing::TesterFixture;

// Loads the main window so that the mnuzin and mnuzout entries of mainmnu exist to be checked.
struct ZoomFixture : TesterFixture {
    ZoomFixture() { windows.load(buildMainWindow(tester)); }

    std::filesystem::path file() const { return installDir / windowZoomFile; }
    void keep(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }
    std::string kept() const { return readFileBytes(file()); }
    bool entryEnabled(const char* name) { return windows["mainmnu"](name).enabled; }
};

struct KeptZoom {
    const char* bytes;  // nullptr: no file
    int percent;
};

class ZoomFiles : public ::testing::TestWithParam<KeptZoom> {};

TEST_P(ZoomFiles, GiveTheirZoomOrActualSize) {
    ZoomFixture fx;
    fx.windows.setZoomPercent(175);  // what a file that cannot be read must not leave
    if (GetParam().bytes) fx.keep(GetParam().bytes);
    loadWindowZoom(fx.tester);
    EXPECT_EQ(fx.windows.zoomPercent(), GetParam().percent);
    EXPECT_EQ(fx.entryEnabled("mnuzin"), GetParam().percent < 200);
    EXPECT_EQ(fx.entryEnabled("mnuzout"), GetParam().percent > 100);
}

// A leading blank line, a unit, a decimal point or a sign makes the file unreadable, and the zoom
// then goes to 100, not to the 175 set before.
INSTANTIATE_TEST_SUITE_P(WindowZoom, ZoomFiles,
                         ::testing::Values(KeptZoom{nullptr, 100}, KeptZoom{"150\r\n", 150}, KeptZoom{" 125 \n", 125},
                                           KeptZoom{"200", 200}, KeptZoom{"", 100}, KeptZoom{"250\r\n", 100},
                                           KeptZoom{"99\r\n", 100}, KeptZoom{"-150\r\n", 100},
                                           KeptZoom{"150 %\r\n", 100}, KeptZoom{"1.5\r\n", 100},
                                           KeptZoom{"\x89PNG\r\n", 100}, KeptZoom{"\r\n150\r\n", 100}));

TEST(WindowZoom, StepsStayWithinTheirRangeAndAreKeptAtOnce) {
    ZoomFixture fx;
    loadWindowZoom(fx.tester);
    const std::vector<std::pair<void (*)(Tester&), int>> steps{{zoomIn, 125},           {zoomIn, 150}, {zoomIn, 175},
                                                               {zoomIn, 200},           {zoomIn, 200}, {zoomOut, 175},
                                                               {zoomToActualSize, 100}, {zoomOut, 100}};
    for (const auto& [step, percent] : steps) {
        step(fx.tester);
        EXPECT_EQ(fx.windows.zoomPercent(), percent);
        EXPECT_EQ(fx.kept(), std::to_string(percent) + "\r\n");
    }
    // An emptied file does not stop zoomIn from writing the new value: 125, from the 100 reached
    // above. A second fixture then reads a copy of that file, as a fresh start would.
    fx.keep("");
    zoomIn(fx.tester);
    ZoomFixture next;
    std::filesystem::copy_file(fx.file(), next.file());
    loadWindowZoom(next.tester);
    EXPECT_EQ(next.windows.zoomPercent(), 125) << "the next start shows the windows as large";
}

TEST(WindowZoom, AFileThatCannotBeWrittenIsReportedAndTheWindowsStillZoom) {
    ZoomFixture fx;
    std::filesystem::create_directory(fx.file());  // nothing can be renamed over a folder
    std::string told;
    fx.whenShown("message", [&](Form& form) {
        told = form("ask").caption;
        clickControl(fx.host, form, form("okay"));
    });
    zoomIn(fx.tester);
    // The zoom is applied even though the file could not be written, and the message names both
    // the file and the value.
    EXPECT_EQ(fx.windows.zoomPercent(), 125);
    EXPECT_NE(told.find(windowZoomFile), std::string::npos) << told;
    EXPECT_NE(told.find("125 %"), std::string::npos) << told;
}

}  // namespace
}  // namespace gt
