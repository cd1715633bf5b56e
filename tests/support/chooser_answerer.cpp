/*
 * Answers the stored-test chooser ("swf") through an event that reposts itself on the host's queue
 * each time it runs. Each showing is logged once, then either the next name is typed into "ws" and
 * Ok is clicked, or Cancel is clicked once the names run out. Polling stops when the caller drops
 * the log.
 */
#include "support/chooser_answerer.h"

#include "core/form_events.h"

namespace gt::testing {

namespace {

struct ChooserPoller {
    Tester& tester;
    // Held weakly: once the caller releases the log, lock() fails and poll returns without
    // reposting.
    std::weak_ptr<std::vector<ChooserShowing>> shown;
    std::vector<std::string> names;
    std::size_t next = 0;
    // The chooser stays shown until its wait notices the click: one showing is answered once.
    bool answered = false;

    void poll() {
        auto log = shown.lock();
        if (!log) return;
        Form* form = tester.windows.find("swf");
        if (!form || !form->visible) {
            // Clearing the flag when the form hides lets its next showing be answered.
            answered = false;
        } else if (!answered) {
            answered = true;
            log->push_back({form->caption, (*form)("ws").items});
            if (next < names.size()) {
                changeText(tester.host, *form, (*form)("ws"), names[next++]);
                clickControl(tester.host, *form, (*form)("okay"));
            } else {
                clickControl(tester.host, *form, (*form)("cancel"));
            }
        }
        // Reposts a copy, carrying next and answered into the following poll.
        tester.host.post([self = *this]() mutable { self.poll(); });
    }
};

}  // namespace

std::shared_ptr<const std::vector<ChooserShowing>> answerChooser(Tester& tester, std::vector<std::string> names) {
    auto shown = std::make_shared<std::vector<ChooserShowing>>();
    tester.host.post([poller = ChooserPoller{tester, shown, std::move(names)}]() mutable { poller.poll(); });
    return shown;
}

}  // namespace gt::testing
