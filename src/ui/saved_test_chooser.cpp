/*
 * Lets the operator pick or type the name of a stored test in a sorted combo box. chooseSavedTest
 * builds a fresh "swf" window each time and fills it through listStoredTests. The names come from
 * the .stp files in installDir, then from stp_location.inp. It then polls the dialog flags that Ok
 * and Cancel set, copies the combo's text into name and unloads the window.
 */
#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/text_file.h"
#include "core/waits.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

std::unique_ptr<Form> buildChooserWindow(Tester& tester) {
    auto form = std::make_unique<Form>("swf", "Graph Set-up", Rect{3000, 2500, 4200, 1900});
    form->add(ControlKind::Label, "Label1", "Enter Worksheet # to use:", {240, 240, 3600, 255});
    auto& choices = form->add(ControlKind::ComboBox, "ws", "", {240, 600, 3600, 315});
    choices.sorted = true;
    auto& flags = tester.state.dialog;
    auto& okay = form->add(ControlKind::Button, "okay", "Ok", {600, 1200, 1095, 375});
    okay.isDefault = true;
    okay.onClick = [&flags] { flags.answerOk = true; };
    auto& cancel = form->add(ControlKind::Button, "cancel", "Cancel", {2400, 1200, 1095, 375});
    cancel.onClick = [&flags] { flags.answerCancel = true; };
    return form;
}

// The tests there are to choose from: those whose set-up file is in installDir (but the working
// slots' own), then every test the location list names.
void listStoredTests(Tester& tester, Control& choices) {
    std::error_code error;
    // The error_code overloads keep an unreadable folder or entry from throwing; such entries are
    // just skipped.
    for (const auto& entry : std::filesystem::directory_iterator(tester.state.installation.installDir, error)) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file(error) || entry.path().extension() != ".stp") continue;
        // The name is the text before the first dot: "M1.stp" gives "M1" and "run.b.stp" gives
        // "run".
        const std::string name = file.substr(0, file.find('.'));
        // M1 and M2 are the working slots' own set-up files and are not offered.
        if (name != "M1" && name != "M2") choices.addItem(name);
    }
    const auto locationList = installPath(tester.state, "stp_location.inp");
    if (!fileExists(locationList)) return;
    try {
        for (const auto& line : readLines(locationList)) {
            ItemReader items(line);
            // Only the first item of each line is taken, and lines with no item or an empty name
            // are skipped.
            if (items.hasMore())
                if (std::string name = items.nextText(); !name.empty()) choices.addItem(name);
        }
    } catch (const FileReadError& error) {
        // Names already added from the folder stay in the list when the location list fails to
        // read.
        int style = style::ok;
        showMessage(tester,
                    std::string("The archived tests cannot be offered: stp_location.inp could not be read (") +
                        error.what() + ").",
                    "Error!", style);
    }
}

}  // namespace

void chooseSavedTest(Tester& tester, const std::string& caption, std::string& name) {
    // The chooser is made anew for every use, so its list always shows the stored tests of now.
    auto& form = tester.windows.load(buildChooserWindow(tester));
    auto& flags = tester.state.dialog;
    if (!caption.empty()) form.caption = caption;
    auto& choices = form("ws");
    listStoredTests(tester, choices);
    // The caller's name prefills the box, so Ok without a change returns it unchanged.
    choices.text = name;

    flags.answerOk = false;
    flags.answerCancel = false;
    form.visible = true;
    choices.selectAllText();
    form.setFocus(choices);

    pauseBriefly(tester.host);
    while (!flags.answerOk && !flags.answerCancel) pauseBriefly(tester.host);

    // Copied back whichever button ended the wait.
    name = choices.text;
    // Unloading makes the next call rebuild the window and re-read the stored tests.
    tester.windows.unload("swf");
    pauseBriefly(tester.host);
}

}  // namespace gt
