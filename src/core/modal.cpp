/*
 * Runs windows modally: the tester's shared dialog flags are cleared, then polled with brief
 * pauses until a window button sets one.
 */
#include "core/modal.h"

#include "core/waits.h"

namespace gt {

void waitForDialogFlag(Tester& tester) {
    auto& flags = tester.state.dialog;
    while (!flags.dialogDone && !flags.dialogCancelled) pauseBriefly(tester.host);
}

bool runModalWindow(Tester& tester, std::unique_ptr<Form> window) {
    auto& flags = tester.state.dialog;
    flags.dialogDone = false;
    flags.dialogCancelled = false;
    auto& form = tester.windows.load(std::move(window));
    form.visible = true;
    // Copied while the window is loaded, because unload finds the window by this name.
    const std::string name = form.name;
    waitForDialogFlag(tester);
    tester.windows.unload(name);
    return flags.dialogDone;
}

}  // namespace gt
