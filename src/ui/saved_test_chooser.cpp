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

}  // namespace

void chooseSavedTest(Tester& tester, const std::string& caption, std::string& name) {
    // The chooser is made anew for every use, so its list always shows the stored tests of now.
    auto& form = tester.windows.load(buildChooserWindow(tester));
    auto& flags = tester.state.dialog;
    if (!caption.empty()) form.caption = caption;
    auto& choices = form("ws");
    choices.text = name;

    flags.answerOk = false;
    flags.answerCancel = false;
    form.visible = true;
    choices.selectAllText();
    form.setFocus(choices);

    pauseBriefly(tester.host);
    while (!flags.answerOk && !flags.answerCancel) pauseBriefly(tester.host);

    name = choices.text;
    tester.windows.unload("swf");
    pauseBriefly(tester.host);
}

}  // namespace gt
