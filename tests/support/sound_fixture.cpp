/*
 * Sets up the sound fixture and answers message windows in sequence by polling through the host's
 * post queue. answerMessages waits for the message window and handles the first answer. whenHidden
 * then keeps reposting itself until that window is gone before it arms the next answer.
 */
#include "support/sound_fixture.h"

#include <fstream>
#include <sstream>

#include "core/form_events.h"
#include "instruments/sound_analyzer.h"

namespace gt::testing {

SoundFixture::SoundFixture() {
    devices.analyzerLink = &recorder;
    auto& state = tester.state;
    state.installation.soundEnabled = true;
    state.defaults.micSerialNumber = 158313;
    state.defaults.soundWeighting = 1;
}

void SoundFixture::startQuietly() {
    auto messages = answerEveryMessage(tester);
    startSoundAnalyzer(tester);
    // Drops the link calls made by the start-up, so a test sees only its own.
    recorder.clear();
}

void SoundFixture::answerMessages(std::vector<std::pair<std::string, std::function<void()>>> answers) {
    if (answers.empty()) return;
    whenShown("message", [this, answers](Form& form) mutable {
        shownTitles.push_back(form.caption);
        // The answers are held by value and used front first: each showing removes one, and the
        // rest travel on in the posted lambda.
        auto [button, action] = answers.front();
        answers.erase(answers.begin());
        if (action) action();
        clickControl(host, form, form(button));
        host.post([this, answers] {
            // The next answer waits until this showing is gone.
            whenHidden(answers);
        });
    });
}

void SoundFixture::whenHidden(std::vector<std::pair<std::string, std::function<void()>>> answers) {
    const Form* form = windows.find("message");
    if (form && form->visible) {
        host.post([this, answers] { whenHidden(answers); });
        return;
    }
    answerMessages(answers);
}

std::string SoundFixture::fileText(const std::string& name) const {
    std::ifstream file(installDir.path() / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace gt::testing
