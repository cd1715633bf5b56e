/*
 * Gives each test record its sound text: the analyzer's level, or "0.0" when sound is off, the
 * analyzer hung earlier, or the reading failed. test.sound carries analyzerHung and failureTold
 * across readings; startTest resets both for each test.
 */
#include "testrun/test_sound.h"

#include "core/numeric_text.h"
#include "instruments/sound_analyzer.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

constexpr const char* noSound = "0.0";

// Told after the reading has ended, so the test's timers run on while the message stands.
void tellLater(Tester& tester, std::string text) {
    // Captures tester by reference and moves the text in; the message shows once the host runs the
    // posted call.
    tester.host.post([&tester, text = std::move(text)] {
        int style = style::ok;
        showMessage(tester, text, "WARNING!", style);
    });
}

}  // namespace

std::string soundForRecord(Tester& tester, double when) {
    auto& trouble = tester.state.test.sound;
    if (!tester.state.installation.soundEnabled || trouble.analyzerHung) return noSound;
    switch (readSound(tester, 1, when)) {
        case SoundReading::taken: return tester.state.instruments.soundLevel[0];
        case SoundReading::hung:
            trouble.analyzerHung = true;
            tellLater(tester, "The sound analyzer did not answer within " + shortestNumber(analyzerAnswerSeconds) +
                                  " s.  Sound is off for the rest of this test and recorded as 0.0; the test goes on.");
            return noSound;
        case SoundReading::failed: break;
    }
    // failureTold limits the failure warning to one per test; later failures still return "0.0"
    // silently.
    if (!trouble.failureTold) {
        trouble.failureTold = true;
        tellLater(tester,
                  "A sound reading failed: the sound analyzer gave no level, or m1.sd could not be written.  Sound is "
                  "recorded as 0.0 for every reading that fails during this test; the test goes on.");
    }
    return noSound;
}

}  // namespace gt
