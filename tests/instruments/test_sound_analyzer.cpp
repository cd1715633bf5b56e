/*
 * Exercises the exchange with a simulated sound analyzer. startSoundAnalyzer launches and
 * configures it and sets soundEnabled, readSound requests the level and the spectrum and appends
 * one record to m1.sd, and stopSoundAnalyzer ends it and clears the link. Transcripts of each
 * exchange are compared with stored files. Injected faults check that retry, cancel and a hung
 * analyzer each end within a bounded time. m1.sd starts with a header row, followed by one
 * comma-separated record per reading: the time value, the wideband level and the band levels
 * found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "instruments/acquisition_fixture.h"
#include "instruments/sound_analyzer.h"
#include "support/sound_fixture.h"

namespace gt {
namespace {

using namespace testing;

// Passed to readSound as the reading's time and written as the record's first field, " 46027.5 ".
constexpr double when = 46027.5;
// 33 columns: When, the wideband Full, and 31 bands from 20 to 20k, matching soundLevel[0] to
// soundLevel[31].
constexpr const char* header =
    "When,\"Full\",\"20\",\"25\",\"31.5\",\"40\",\"50\",\"63\",\"80\",\"100\",\"125\",\"160\",\"200\",\"250\","
    "\"315\",\"400\",\"500\",\"630\",\"800\",\"1k\",\"1k25\",\"1k6\",\"2k\",\"2k5\",\"3k15\",\"4k\",\"5k\",\"6k3\","
    "\"8k\",\"10k\",\"12k5\",\"16k\",\"20k\"\r\n";

// Splits on every comma and keeps empty fields; a line with no comma gives one field, so 32 commas
// give 33 fields.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

TEST(SoundConversation, StartLaunchesLinksHidesAndConfiguresTheAnalyzer) {
    SoundFixture f;
    f.tester.state.installation.installDir = "c:\\gear_tester";
    startSoundAnalyzer(f.tester);
    EXPECT_EQ(f.recorder.transcript(), expectedTranscript("sound_start.txt", f.recorder.transcript()));
    EXPECT_TRUE(f.tester.state.installation.soundEnabled);
    EXPECT_EQ(f.tester.state.instruments.soundBandName[31], "20k");
}

TEST(SoundConversation, AReadingRequestsBothItemsBetweenPausesAndAppendsThemToTheSoundFile) {
    SoundFixture f;
    f.startQuietly();
    ASSERT_EQ(readSound(f.tester, 1, when), SoundReading::taken);
    EXPECT_EQ(f.recorder.transcript(), expectedTranscript("sound_read.txt", f.recorder.transcript()));

    const std::string text = f.fileText("m1.sd");
    ASSERT_TRUE(text.starts_with(header));
    const std::string line = text.substr(std::string(header).size());
    ASSERT_TRUE(line.ends_with("\r\n"));
    const auto fields = fieldsOf(line.substr(0, line.size() - 2));
    ASSERT_EQ(fields.size(), 33u);
    // The time and each band level get one space on each side; the wideband level is copied
    // unpadded.
    EXPECT_EQ(fields[0], " 46027.5 ");
    const auto& levels = f.tester.state.instruments.soundLevel;
    EXPECT_EQ(fields[1], levels[0]);  // the wideband as the analyzer wrote it
    EXPECT_EQ(fields[32], " " + levels[31] + " ");
}

TEST(SoundConversation, ExitShowsStopsAndEndsTheAnalyzer) {
    SoundFixture f;
    f.startQuietly();
    stopSoundAnalyzer(f.tester);
    EXPECT_EQ(f.recorder.transcript(), expectedTranscript("sound_stop.txt", f.recorder.transcript()));
    // Stopping clears soundLevelLink to 0.
    EXPECT_EQ(f.tester.state.instruments.soundLevelLink, 0);
}

TEST(SoundConversation, RetryLinksToTheAnalyzerTheOperatorStartedWithoutLaunchingItAgain) {
    SoundFixture f;
    f.tester.state.installation.installDir = "c:\\gear_tester";
    // With the analyzer absent one message is shown. The retry answer starts the analyzer by hand,
    // and startSoundAnalyzer then links to that instance without launching another, so sound stays
    // enabled.
    f.analyzer.injectFault(sim::AnalyzerFault::absent);
    f.answerMessages({{"retry", [&] {
                           // The operator installs and starts the analyzer by hand.
                           f.analyzer.repair();
                           std::int32_t task = 0;
                           f.analyzer.launch("by hand", task);
                       }}});
    startSoundAnalyzer(f.tester);
    EXPECT_EQ(f.shownTitles, std::vector<std::string>{"SpecRTA Software not running!"});
    EXPECT_TRUE(f.tester.state.installation.soundEnabled);
    EXPECT_EQ(f.recorder.transcript(), expectedTranscript("sound_retry.txt", f.recorder.transcript()));
}

TEST(SoundConversation, CancelTurnsSoundOffAfterAnyFailureAndEveryFailureIsBounded) {
    // Each fault runs in a fresh fixture, and cancelling the one message turns sound off.
    for (auto fault : {sim::AnalyzerFault::absent, sim::AnalyzerFault::refusing, sim::AnalyzerFault::hanging}) {
        SoundFixture f;
        f.analyzer.injectFault(fault);
        f.answerMessages({{"cancel", {}}});
        // The bound is the launch's 10 s grace, one answer time-out and one second of slack.
        const double start = f.host.clockSeconds();
        startSoundAnalyzer(f.tester);
        EXPECT_FALSE(f.tester.state.installation.soundEnabled) << static_cast<int>(fault);
        EXPECT_EQ(f.shownTitles, std::vector<std::string>{"SpecRTA Software not running!"});
        // The launch's grace and one command's time-out at most.
        EXPECT_LT(f.host.clockSeconds() - start, 10 + analyzerAnswerSeconds + 1) << static_cast<int>(fault);
    }
}

// Replies the analyzer might give, and what the sound file keeps of them.
TEST(SoundReplies, OnlyTheLeadingNumberAndTheBandsFoundGoIntoTheSoundFile) {
    // level and spectrum are the analyzer's two replies; line is the exact record expected after
    // the header.
    struct Case {
        std::string level;
        std::string spectrum;
        std::string line;  // empty: no line, the reading fails
    };
    std::string tenBands;
    // Ten tab-separated band lines with values 41.5 to 50.5.
    for (int band = 1; band <= 10; ++band) tenBands += "b\t" + std::to_string(40 + band) + ".5\r\n";
    // The level keeps only its leading number as written: 72.4 from "72.4 dB", 81.3 before the
    // comma, and -12.0 without its leading space. A band value that is not a number, such as OVL,
    // is written as 0, and a last band without a line end still counts. A level that is empty,
    // starts with a line end or has no number fails the reading.
    for (const auto& [level, spectrum, line] : std::vector<Case>{
             {"72.4 dB\r\n", tenBands,
              " 46027.5 ,72.4, 41.5 , 42.5 , 43.5 , 44.5 , 45.5 , 46.5 , 47.5 , 48.5 , 49.5 , 50.5 \r\n"},
             {"81.3,dB\r\nOVL", "20\t31.5\r\n25\t33", " 46027.5 ,81.3, 31.5 , 33 \r\n"},
             {" -12.0", "20\tOVL\r\n", " 46027.5 ,-12.0, 0 \r\n"},
             {"", tenBands, ""},
             {"\r\n65.0", tenBands, ""},
             {"dB", tenBands, ""},
         }) {
        SoundFixture f;
        f.startQuietly();
        // The two replies are scripted in order: level first, then spectrum.
        f.analyzer.answerNextRequests({level, spectrum});
        const auto reading = readSound(f.tester, 1, when);
        EXPECT_EQ(reading, line.empty() ? SoundReading::failed : SoundReading::taken) << level;
        // The header stands from the test's first reading, whatever that reading gives.
        EXPECT_EQ(f.fileText("m1.sd"), header + line) << level;
        // A failed reading resets the wideband level to "0.0".
        if (line.empty()) EXPECT_EQ(f.tester.state.instruments.soundLevel[0], "0.0") << level;
    }
}

TEST(SoundReplies, ALineAnEarlierWriteLeftUnendedIsEndedBeforeTheNextRecord) {
    SoundFixture f;
    f.startQuietly();
    // Leaves a record cut off mid-field with no line end, as an interrupted write would.
    std::ofstream(f.installDir.path() / "m1.sd", std::ios::binary) << header << " 46027.49 ,71.";
    f.analyzer.answerNextRequests({"72.4", "20\t30.0\r\n"});
    ASSERT_EQ(readSound(f.tester, 1, when), SoundReading::taken);
    EXPECT_EQ(f.fileText("m1.sd"), std::string(header) + " 46027.49 ,71.\r\n 46027.5 ,72.4, 30 \r\n");
}

TEST(SoundReplies, AReadingTakesAtLeastTwoAndAHalfSecondsAndAHungOneEndsWithinItsTimeOut) {
    SoundFixture f;
    f.startQuietly();
    double start = f.host.clockSeconds();
    ASSERT_EQ(readSound(f.tester, 1, when), SoundReading::taken);
    // A reading that is taken lasts at least 2.5 s on the simulated clock.
    EXPECT_GE(f.host.clockSeconds() - start, 2.5);

    f.analyzer.injectFault(sim::AnalyzerFault::hanging);
    std::filesystem::remove(f.installDir.path() / "m1.sd");  // as at the first reading of a test
    start = f.host.clockSeconds();
    // A hung analyzer gives SoundReading::hung within one answer time-out plus a second. It resets
    // the level to "0.0" and writes the header but no record.
    EXPECT_EQ(readSound(f.tester, 1, when), SoundReading::hung);
    EXPECT_LT(f.host.clockSeconds() - start, analyzerAnswerSeconds + 1);
    EXPECT_EQ(f.tester.state.instruments.soundLevel[0], "0.0");
    EXPECT_EQ(f.fileText("m1.sd"), header);
}

}  // namespace
}  // namespace gt
