/*
 * Answers the question window by polling it through the tester host's post queue. A QuestionPoller
 * looks at the window, logs each new showing to a shared vector, and either types the answer and
 * clicks okay or clicks Cancel, as its answerer decides. It then posts a copy of itself for the
 * next look. The two public functions differ only in the answerer they pass to answerWith: a
 * lookup by prompt, or a queue taken in order. The caller owns the log and the poller holds it
 * weakly, so once the caller drops the result, the next poll stops reposting.
 */
#include "support/question_answerer.h"

#include <functional>

#include "core/form_events.h"

namespace gt::testing {

namespace {

using Answerer = std::function<std::optional<std::string>(const std::string& prompt)>;

struct QuestionPoller {
    Tester& tester;
    std::weak_ptr<std::vector<AskedQuestion>> asked;
    Answerer answerFor;
    // The window stays shown until its wait notices the click: the same showing is answered once.
    bool answered = false;

    void poll() {
        auto log = asked.lock();
        if (!log) return;
        Form* form = tester.windows.find("question");
        // A missing or hidden window re-arms the poller, so the next showing is answered afresh.
        if (!form || !form->visible) {
            answered = false;
        } else if (!answered) {
            answered = true;
            Control& block = (*form)("answer1");
            // The block box answer1 takes the text when it is visible; otherwise the single-line
            // box answer does.
            Control& box = block.visible ? block : (*form)("answer");
            const std::string prompt = (*form)("ask").caption;
            log->push_back({prompt, box.text, block.visible, form->rect.height, (*form)("okay").rect.top});
            if (const auto answer = answerFor(prompt)) {
                changeText(tester.host, *form, box, *answer);
                clickControl(tester.host, *form, (*form)("okay"));
            } else {
                clickControl(tester.host, *form, (*form)("Cancel"));
            }
        }
        // Posts a copy rather than this object: the poller lives only in the posted lambdas, and
        // each copy carries answered forward.
        tester.host.post([self = *this]() mutable { self.poll(); });
    }
};

std::shared_ptr<const std::vector<AskedQuestion>> answerWith(Tester& tester, Answerer answerFor) {
    auto asked = std::make_shared<std::vector<AskedQuestion>>();
    tester.host.post([poller = QuestionPoller{tester, asked, std::move(answerFor)}]() mutable { poller.poll(); });
    return asked;
}

}  // namespace

std::shared_ptr<const std::vector<AskedQuestion>> answerQuestions(
    Tester& tester, std::map<std::string, std::optional<std::string>> answers) {
    return answerWith(tester, [answers = std::move(answers)](const std::string& prompt) -> std::optional<std::string> {
        const auto answer = answers.find(prompt);
        // A prompt missing from the map and one mapped to nullopt both give nullopt, and both end
        // in Cancel.
        return answer == answers.end() ? std::nullopt : answer->second;
    });
}

std::shared_ptr<const std::vector<AskedQuestion>> answerQuestionsInTurn(
    Tester& tester, std::deque<std::optional<std::string>> answers) {
    // Shared by the poller's copies: each showing takes the next answer.
    auto left = std::make_shared<std::deque<std::optional<std::string>>>(std::move(answers));
    return answerWith(tester, [left](const std::string&) -> std::optional<std::string> {
        if (left->empty()) return std::nullopt;
        auto answer = left->front();
        left->pop_front();
        return answer;
    });
}

}  // namespace gt::testing
