#include "support/message_answerer.h"

#include <algorithm>

#include "core/form_events.h"

namespace gt::testing {

namespace {

bool isMessage(const Form& form) { return form.name == "message" || form.name.starts_with("MsgBox"); }

struct Poller {
    Tester& tester;
    std::weak_ptr<std::vector<ShownMessage>> shown;
    // Windows answered that are still up: the message window stays shown until its wait notices
    // the answer, and must not be taken for a second showing meanwhile.
    std::vector<std::string> answered;
    std::map<std::string, std::deque<std::string>> buttons;

    void poll() {
        auto log = shown.lock();
        if (!log) return;
        std::erase_if(answered, [&](const std::string& name) {
            const Form* form = tester.windows.find(name);
            return !form || !form->visible;
        });
        for (Form* form : tester.windows.all()) {
            if (!isMessage(*form) || !form->visible) continue;
            if (std::find(answered.begin(), answered.end(), form->name) != answered.end()) continue;
            const Control* text = form->find(form->name == "message" ? "ask" : "text");
            log->push_back({form->caption, text ? text->caption : ""});
            if (auto chosen = buttons.find(form->caption); chosen != buttons.end() && !chosen->second.empty()) {
                if (Control* b = form->find(chosen->second.front())) clickControl(tester.host, *form, *b);
                chosen->second.pop_front();
                if (form->visible) answered.push_back(form->name);
                continue;
            }
            for (const char* button : {"okay", "yes", "no", "cancel", "retry"}) {
                if (Control* b = form->find(button); b && b->visible) {
                    clickControl(tester.host, *form, *b);
                    break;
                }
            }
            // A plain message box closes on the click itself; remembering only a window still up
            // keeps a later box under the same name from passing for this one.
            if (form->visible) answered.push_back(form->name);
        }
        tester.host.post([self = *this]() mutable { self.poll(); });
    }
};

}  // namespace

std::shared_ptr<const std::vector<ShownMessage>> answerEveryMessage(
    Tester& tester, std::map<std::string, std::deque<std::string>> buttons) {
    auto shown = std::make_shared<std::vector<ShownMessage>>();
    tester.host.post([poller = Poller{tester, shown, {}, std::move(buttons)}]() mutable { poller.poll(); });
    return shown;
}

std::vector<std::string> textsOf(const std::vector<ShownMessage>& messages) {
    std::vector<std::string> texts;
    for (const auto& message : messages) texts.push_back(message.text);
    return texts;
}

}  // namespace gt::testing
