#include "graphs/graph_actions.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/serial_date.h"
#include "testrun/validate_file_name.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/output_folder.h"
#include "ui/window_printing.h"

namespace gt {

namespace {

constexpr const char* pictureExtension = ".jpeg";
constexpr const char* savingTitle = "Saving graph";
// The band of the main window that holds the live plot with its scale labels and legend.
constexpr int bandTop = 3700 + bannerRoom;
constexpr int bandHeight = 4100;

std::filesystem::path pictureFile(const std::filesystem::path& folder, const std::string& name) {
    return folder / (name + pictureExtension);
}

bool mayWriteOver(Tester& tester) {
    int style = style::yesNo;
    showMessage(tester, "That file already exists.  Do you want to overwrite it?", "Saving graph - filename conflict",
                style);
    return style == answer::yes;
}

// Asks for a picture name until it is a valid one whose file is free or may be written over;
// none when the operator cancels, leaves the name empty or gives an invalid one.
std::optional<std::filesystem::path> askPictureFile(Tester& tester, const std::filesystem::path& folder,
                                                    std::string name) {
    for (;;) {
        askText(tester, "What name do you want to use?", savingTitle, name);
        if (tester.state.dialog.answerCancel || name.empty()) return std::nullopt;
        int limit = testNameLimit;
        validateFileName(tester, name, limit);
        if (limit < 0) return std::nullopt;
        const auto file = pictureFile(folder, name);
        if (!std::filesystem::exists(file) || mayWriteOver(tester)) return file;
    }
}

void reportSaved(Tester& tester, const std::string& failure, const std::filesystem::path& file) {
    if (failure.empty()) return;
    int style = style::ok;
    showMessage(tester, "The picture " + file.string() + " could not be saved: " + failure + ".", "ERROR!", style);
}

// What a printout or picture of the live plot says of itself, the plot's band carrying its
// scales, legends and time axis: the test it shows, and when it started and was taken.
std::vector<std::string> plotHeading(Tester& tester, const std::string& taken) {
    const auto& names = tester.state.testSetup[setupRow::nameAndOperator];
    std::string test = names[0].empty() ? "No test" : "Test " + names[0];
    if (!names[1].empty()) test += ", operator " + names[1];
    std::string when;
    if (tester.state.test.startTime > 0) when = "Started " + dateTimeText(tester.state.test.startTime) + ",  ";
    return {test, when + taken + " " + dateTimeText(tester.host.now())};
}

void savePlotPicture(Tester& tester) {
    const auto folder = outputFolder(tester);
    if (!folder) return;
    const auto file = askPictureFile(tester, *folder, "");
    if (!file) return;
    reportSaved(tester,
                tester.devices.windowOutput->saveWindowBand("mainmnu", bandTop, bandHeight,
                                                            plotHeading(tester, "pictured"), *file),
                *file);
}

}  // namespace

void graphActionDialog(Tester& tester) {
    int style = style::printSaveRedraw;
    showMessage(tester, "What do you want to do to this graph?\n\nOnly Redraw will keep the graph open.",
                "Graph Action", style);
    if (style == answer::yes)
        printWindowBand(tester, "mainmnu", bandTop, bandHeight, plotHeading(tester, "printed"));
    else if (style == answer::no)
        savePlotPicture(tester);
}

void saveWindowPicture(Tester& tester) {
    const auto folder = outputFolder(tester);
    if (!folder) return;
    const std::string testName = tester.state.testSetup[setupRow::nameAndOperator][0];
    std::optional<std::filesystem::path> file = pictureFile(*folder, testName);
    // Without a test there is no name to save under, and an earlier picture is only written
    // over when the operator says so.
    if (testName.empty() || (std::filesystem::exists(*file) && !mayWriteOver(tester)))
        file = askPictureFile(tester, *folder, testName);
    if (!file) return;
    reportSaved(tester,
                tester.devices.windowOutput->saveWindowBand("mainmnu", bandTop, bandHeight,
                                                            plotHeading(tester, "pictured"), *file),
                *file);
}

}  // namespace gt
