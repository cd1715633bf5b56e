#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "analyzer/built_in_analyzer.h"
#include "analyzer/wav_signals.h"
#include "core/numeric_text.h"
#include "instruments/sound_analyzer.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

// The program's own start and reading, with the built-in analyzer on a recording in place of
// the simulated one: the same conversation, now with levels measured from the sound.
TEST(BuiltInAnalyzerWithTheProgram, StartsAndReadsARecordingIntoTheSoundFile) {
    testing::TesterFixture fx;
    const auto wav = fx.installDir.path() / "gears.wav";
    testing::writeWavFile(wav, testing::sine(1000, 0.1, 2));
    std::ofstream(fx.installDir.path() / "left-m5x.cal") << "100\r\n";
    analyzer::BuiltInAnalyzer builtIn(wav.string(), fx.installDir.path());
    fx.devices.analyzerLink = &builtIn;
    auto& state = fx.tester.state;
    state.installation.soundEnabled = true;
    state.defaults.soundWeighting = 1;  // A: 0 dB at 1 kHz
    const auto messages = testing::answerEveryMessage(fx.tester);

    startSoundAnalyzer(fx.tester);
    ASSERT_TRUE(state.installation.soundEnabled);
    ASSERT_EQ(readSound(fx.tester, 1, testing::testStartSerial), SoundReading::taken);
    EXPECT_TRUE(messages->empty());

    const double tone = testing::meanSquareLevel(testing::sine(1000, 0.1, 2)) + 100;
    EXPECT_NEAR(numericValue(state.instruments.soundLevel[18]), tone, 0.45);  // the 1 kHz band
    EXPECT_NEAR(numericValue(state.instruments.soundLevel[0]), tone, 0.5);
    EXPECT_LT(numericValue(state.instruments.soundLevel[1]), tone - 60);  // 20 Hz, A-weighted
}

// An input the analyzer cannot open is named to the operator with what is wrong with it, before
// the standing question whether to retry.
TEST(BuiltInAnalyzerWithTheProgram, TellsTheOperatorWhyItsInputCannotBeOpened) {
    struct Case {
        const char* input;  // in the installation folder, or a sound card
        const char* told;
    };
    for (const auto& c : {Case{"cd.wav", "is sampled at 44100 Hz: the analyzer needs at least 48 kHz"},
                          Case{"missing.wav", "missing.wav is not a WAV file the analyzer can read"},
                          Case{"hw:99,0", "the sound card hw:99,0 cannot be opened for capture"}}) {
        SCOPED_TRACE(c.input);
        testing::TesterFixture fx;
        testing::writeWavFile(fx.installDir.path() / "cd.wav", testing::sine(1000, 0.1, 0.1), 44100);
        const std::string input =
            std::string(c.input).starts_with("hw:") ? c.input : (fx.installDir.path() / c.input).string();
        analyzer::BuiltInAnalyzer builtIn(input, fx.installDir.path());
        fx.devices.analyzerLink = &builtIn;
        fx.tester.state.installation.soundEnabled = true;
        const auto messages = testing::answerEveryMessage(fx.tester);

        startSoundAnalyzer(fx.tester);
        EXPECT_FALSE(fx.tester.state.installation.soundEnabled);
        ASSERT_EQ(messages->size(), 1u);
        EXPECT_EQ(messages->at(0).title, "SpecRTA Software not running!");
        const auto& text = messages->at(0).text;
        EXPECT_TRUE(text.starts_with("The sound analyzer cannot open its input: ")) << text;
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        EXPECT_NE(text.find("hit retry"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace gt
