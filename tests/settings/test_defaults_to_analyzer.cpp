/*
 * Checks that saving the default settings sends a running sound analyzer the commands for the new
 * microphone and weighting, and that loading defaults before the analyzer is started sends it
 * nothing. Each test reads the recorder's transcript through commandsOf, which keeps only the
 * quoted text after each "execute". When the analyzer hangs, the save must still end within the
 * analyzer's answer bound and leave exactly one warning message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instruments/sound_analyzer.h"
#include "settings/default_settings_file.h"
#include "support/message_answerer.h"
#include "support/sound_fixture.h"
#include "ui/main_window.h"

namespace gt {
namespace {

// The commands of a transcript, in order.
std::vector<std::string> commandsOf(const std::string& transcript) {
    std::vector<std::string> commands;
    // Each search resumes one character past the last hit, so every "execute" in the transcript is
    // found once, in order. The command is the text between the next two double quotes after the
    // hit: a transcript holding execute "[Run]" gives [Run].
    for (std::size_t at = transcript.find("execute"); at != std::string::npos;
         at = transcript.find("execute", at + 1)) {
        const std::size_t open = transcript.find('"', at);
        commands.push_back(transcript.substr(open + 1, transcript.find('"', open + 1) - open - 1));
    }
    return commands;
}

// The sound fixture with the main window, whose labels the settings update.
struct DefaultsFixture : testing::SoundFixture {
    DefaultsFixture() { windows.load(buildMainWindow(tester)); }
};

TEST(DefaultsToTheAnalyzer, SavingGivesARunningAnalyzerTheNewMicrophoneAndWeighting) {
    DefaultsFixture f;
    f.startQuietly();
    f.tester.state.defaults.micSerialNumber = 204711;
    f.tester.state.defaults.soundWeighting = 3;
    saveDefaults(f.tester);
    EXPECT_EQ(
        commandsOf(f.recorder.transcript()),
        (std::vector<std::string>{"[Stop]", "[Enable Mic Compensation]", "[Set Channel Left]",
                                  "[Set Mic Compensation File " + f.installDir.path().string() + "\\SN204711.MIC]",
                                  "[File Open c:\\specrta\\cal\\left-m5x.cal]", "[Set Octave 3]",
                                  "[Set Spectrum Weighting 3]", "[Set Wideband Weighting 3]", "[Run]"}));
}

TEST(DefaultsToTheAnalyzer, NoAnalyzerIsToldBeforeItIsLinkedAndOneThatHangsIsAWarning) {
    DefaultsFixture f;
    const auto messages = testing::answerEveryMessage(f.tester);
    // The start-up writes missing defaults before it starts the analyzer.
    loadDefaults(f.tester);
    EXPECT_EQ(f.recorder.transcript(), "");

    f.startQuietly();
    f.analyzer.injectFault(sim::AnalyzerFault::hanging);
    // The clock is read only after startQuietly, so the bound covers the save alone: it must end
    // within analyzerAnswerSeconds plus one second even though the analyzer never answers.
    const double start = f.host.clockSeconds();
    saveDefaults(f.tester);
    EXPECT_LT(f.host.clockSeconds() - start, analyzerAnswerSeconds + 1);
    EXPECT_EQ(
        testing::textsOf(*messages),
        std::vector<std::string>{"The sound analyzer did not answer within 5 s at [Stop].  The sound analyzer may "
                                 "still measure with its earlier settings."});
}

}  // namespace
}  // namespace gt
