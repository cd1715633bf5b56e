#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/form_events.h"
#include "core/virtual_host.h"
#include "shell/startup.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"

namespace gt::testing {

// What a message window or plain message box said.
struct ShownMessage {
    std::string title;
    std::string text;
    bool operator==(const ShownMessage&) const = default;
};

// Answers every message window and plain message box as soon as it shows, with its first
// button (Ok for the messages the start-up shows), and keeps what each said, so a test can both
// get through the start-up and check that exactly the expected messages appeared.
inline std::shared_ptr<std::vector<ShownMessage>> answerEveryMessage(VirtualHost& host, Tester& tester) {
    auto shown = std::make_shared<std::vector<ShownMessage>>();
    struct Poller {
        VirtualHost& host;
        Tester& tester;
        std::weak_ptr<std::vector<ShownMessage>> shown;
        std::vector<std::string> answered;  // windows answered and not hidden yet

        bool isAnswered(const std::string& name) const {
            return std::find(answered.begin(), answered.end(), name) != answered.end();
        }
        void poll() {
            auto log = shown.lock();
            if (!log) return;
            std::erase_if(answered, [&](const std::string& name) {
                Form* form = tester.windows.find(name);
                return !form || !form->visible;
            });
            for (Form* form : tester.windows.all()) {
                const bool messageBox = form->name == "message" || form->name.rfind("MsgBox", 0) == 0;
                if (!messageBox || !form->visible || isAnswered(form->name)) continue;
                const Control* text = form->find(form->name == "message" ? "ask" : "text");
                log->push_back({form->caption, text ? text->caption : ""});
                answered.push_back(form->name);
                for (const char* button : {"okay", "yes", "retry", "no", "cancel"}) {
                    if (Control* b = form->find(button); b && b->visible) {
                        clickControl(host, *form, *b);
                        break;
                    }
                }
            }
            host.post([self = *this]() mutable { self.poll(); });
        }
    };
    host.post([poller = Poller{host, tester, shown, {}}]() mutable { poller.poll(); });
    return shown;
}

// A program context with an empty installation folder whose messages are answered.
struct ShellFixture : TesterFixture {
    ShellFixture() : messages(answerEveryMessage(host, tester)) {}

    SimulatedRig rig{host, devices};
    std::shared_ptr<std::vector<ShownMessage>> messages;

    void mark(const std::string& name, const std::string& content = {}) { installDir.write(name, content); }
    Form& start() { return loadMainWindow(tester); }
    InstallationOptions& installation() { return tester.state.installation; }
};

}  // namespace gt::testing
