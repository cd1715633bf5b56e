/*
 * Checks that the shell starts and stops the sound analyzer only when sound is on. A recording
 * link stands between the fixture and the rig's analyzer, and the names of the calls it saw at
 * start-up and at exit are compared, first without the nosound.yes marker and then with it.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/menu_commands.h"
#include "shell/shell_fixture.h"
#include "sim/recording/recording_analyzer_link.h"

namespace gt {
namespace {

// Which of the analyzer's calls a conversation made, without times and replies.
std::string callsOf(const std::string& transcript) {
    std::string calls;
    for (std::size_t at = 0; at < transcript.size();) {
        const std::size_t end = transcript.find('\n', at);
        const std::string line = transcript.substr(at, end - at);
        // Skips the leading spaces, dots and digits of the time, so a line "1.25 execute ..." adds
        // "execute " to the result.
        const std::size_t name = line.find_first_not_of(" .0123456789");
        calls += line.substr(name, line.find(' ', name) - name) + " ";
        at = end + 1;
    }
    return calls;
}

TEST(SoundAtStartupAndExit, TheAnalyzerIsStartedAndStoppedOnlyWithSoundOn) {
    for (const bool noSound : {false, true}) {
        testing::ShellFixture fx;
        sim::RecordingAnalyzerLink recorder(fx.rig.devices.analyzer, fx.host);
        fx.devices.analyzerLink = &recorder;
        if (noSound) fx.mark("nosound.yes");
        fx.start();
        EXPECT_EQ(fx.tester.state.instruments.soundLevelLink != 0, !noSound);
        const std::string started = callsOf(recorder.transcript());
        // Cleared here so that the transcript read after exitCommand holds the exit's calls alone.
        recorder.clear();
        exitCommand(fx.tester);
        if (noSound) {
            EXPECT_EQ(started + callsOf(recorder.transcript()), "");
        } else {
            EXPECT_TRUE(started.starts_with("launch openLink openLink execute")) << started;
            EXPECT_EQ(callsOf(recorder.transcript()), "execute execute execute closeLink closeLink ");
        }
        EXPECT_EQ(fx.tester.state.instruments.soundLevelLink, 0);
        EXPECT_TRUE(fx.tester.state.programEnded);
    }
}

}  // namespace
}  // namespace gt
