#pragma once

#include <string>
#include <vector>

#include "core/form_events.h"
#include "support/tester_fixture.h"

namespace gt::testing {

// Answers every message window with Ok, as an operator reading each one would, and keeps what
// each said, in order.
class MessageAnswerer {
public:
    struct Message {
        std::string title;
        std::string text;
        bool operator==(const Message&) const = default;
    };

    explicit MessageAnswerer(TesterFixture& fixture) : fixture_(fixture) { watch(); }

    std::vector<Message> messages;

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const auto& message : messages) result.push_back(message.text);
        return result;
    }

private:
    void watch() {
        fixture_.host.post([this] {
            Form* window = fixture_.windows.find("message");
            if (window && window->visible) {
                // The window stays up until its wait notices the answer: one Ok per showing.
                if (!answered_) {
                    messages.push_back({window->caption, (*window)("ask").caption});
                    answered_ = true;
                    clickControl(fixture_.host, *window, (*window)("okay"));
                }
            } else {
                answered_ = false;
            }
            watch();
        });
    }

    TesterFixture& fixture_;
    bool answered_ = false;
};

}  // namespace gt::testing
