#include "core/waits.h"
#include "ui/dialogs.h"
#include "ui/printable_text.h"

namespace gt {

void showSystemMessage(Tester& tester, const std::string& text, const std::string& title) {
    auto form = std::make_unique<Form>("MsgBox", printableText(title), Rect{3000, 3000, 4800, 1800});
    form->controlBox = false;
    form->add(ControlKind::Label, "text", printableText(text), {240, 240, 4320, 840});
    bool acknowledged = false;
    auto& okay = form->add(ControlKind::Button, "okay", "OK", {1800, 1200, 1095, 375});
    okay.isDefault = true;
    okay.isCancel = true;
    // The box closes on the click itself, as a system message box does.
    Form* box = form.get();
    okay.onClick = [&acknowledged, box] {
        acknowledged = true;
        box->visible = false;
    };
    form->setFocus(okay);
    form->visible = true;

    // Another plain message box may be open below this one (a start-up failure reported while
    // a first one waits); each gets its own name so both can be answered.
    std::string name = form->name;
    for (int n = 2; tester.windows.find(name); ++n) name = form->name + std::to_string(n);
    form->name = name;
    tester.windows.load(std::move(form));
    while (!acknowledged) pauseBriefly(tester.host);
    tester.windows.unload(name);
}

}  // namespace gt
