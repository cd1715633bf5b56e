#include "support/question_answerer.h"

#include "core/form_events.h"

namespace gt::testing {

namespace {

struct QuestionPoller {
    Tester& tester;
    std::weak_ptr<std::vector<AskedQuestion>> asked;
    std::map<std::string, std::optional<std::string>> answers;
    // The window stays shown until its wait notices the click: the same showing is answered once.
    bool answered = false;

    void poll() {
        auto log = asked.lock();
        if (!log) return;
        Form* form = tester.windows.find("question");
        if (!form || !form->visible) {
            answered = false;
        } else if (!answered) {
            answered = true;
            Control& block = (*form)("answer1");
            const std::string prompt = (*form)("ask").caption;
            log->push_back({prompt, block.visible, form->rect.height, (*form)("okay").rect.top});
            const auto answer = answers.find(prompt);
            if (answer != answers.end() && answer->second) {
                changeText(tester.host, *form, block.visible ? block : (*form)("answer"), *answer->second);
                clickControl(tester.host, *form, (*form)("okay"));
            } else {
                clickControl(tester.host, *form, (*form)("Cancel"));
            }
        }
        tester.host.post([self = *this]() mutable { self.poll(); });
    }
};

}  // namespace

std::shared_ptr<const std::vector<AskedQuestion>> answerQuestions(
    Tester& tester, std::map<std::string, std::optional<std::string>> answers) {
    auto asked = std::make_shared<std::vector<AskedQuestion>>();
    tester.host.post([poller = QuestionPoller{tester, asked, std::move(answers)}]() mutable { poller.poll(); });
    return asked;
}

}  // namespace gt::testing
