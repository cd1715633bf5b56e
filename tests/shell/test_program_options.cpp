/*
 * Tests parseProgramOptions, which reads the command line into a ProgramOptions and reports any
 * problem as text in its error field. parse puts a program name in front of the arguments and
 * builds argc and argv from strings kept in words, so the char pointers stay valid during the
 * call. The cases cover the defaults, both ways of giving a value, options left for Qt, and the
 * wording of each error.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/serial_date.h"
#include "shell/program_options.h"

namespace gt {
namespace {

ProgramOptions parse(std::initializer_list<std::string> args) {
    std::vector<std::string> words{"gear-tester"};
    words.insert(words.end(), args);
    std::vector<char*> argv;
    // data() on a non-const string gives the writable char* that argv needs. words owns the
    // characters and lives until the return, so every pointer stays valid during the call.
    for (auto& word : words) argv.push_back(word.data());
    return parseProgramOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(ProgramOptionsTest, NothingGivenMeansTheSimulatedRigOnTheWallClock) {
    auto options = parse({});
    EXPECT_EQ(options.rig, "sim");
    EXPECT_EQ(options.installDir, "");
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.speed, std::nullopt);
    EXPECT_FALSE(options.startSerial);
    EXPECT_EQ(options.error, "");
}

TEST(ProgramOptionsTest, EveryOptionTakesItsValueSeparateOrAfterAnEqualsSign) {
    auto options = parse({"--install-dir", "/srv/rig", "--rig=hardware", "--headless", "--script", "run.gts",
                          "--screenshot=main.png", "--speed", "60", "--start", "2026-01-05T08:00", "--controller",
                          "127.0.0.1:2000"});
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.installDir, "/srv/rig");
    EXPECT_EQ(options.rig, "hardware");
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.script, "run.gts");
    EXPECT_EQ(options.screenshot, "main.png");
    EXPECT_EQ(options.speed, 60);
    ASSERT_TRUE(options.startSerial);
    // The start time is compared as a serial date number, the value serialFromDateTime gives for
    // the same date and time.
    EXPECT_DOUBLE_EQ(*options.startSerial, serialFromDateTime({2026, 1, 5, 8, 0, 0}));
    EXPECT_EQ(options.controllerAddress, "127.0.0.1:2000");
}

// "-platform vnc" and its kin are Qt's: the program lets them pass for Qt to take.
TEST(ProgramOptionsTest, QtsOwnOptionsAreLeftForQt) {
    const auto options = parse({"-platform", "vnc:size=1280x1024", "--rig", "hardware", "-reverse"});
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.rig, "hardware");
    // An option left for Qt is still checked for its value, even though the program then leaves
    // that value for Qt.
    EXPECT_EQ(parse({"-platform"}).error, "the option -platform needs a value");
}

TEST(ProgramOptionsTest, WhatCannotBeUnderstoodIsNamedInTheError) {
    struct Case {
        std::initializer_list<std::string> args;
        const char* error;
    };
    for (const auto& c :
         {Case{{"--rig", "bench"}, "--rig must be sim or hardware, not \"bench\""},
          Case{{"--verbose"}, "unknown option \"--verbose\""}, Case{{"stray"}, "unknown option \"stray\""},
          Case{{"--install-dir"}, "the option --install-dir needs a value"},
          Case{{"--controller="}, "the option --controller needs an address such as 127.0.0.1:2000"},
          Case{{"--speed", "0"}, "--speed must be a number greater than 0, not \"0\""},
          Case{{"--speed", "fast"}, "--speed must be a number greater than 0, not \"fast\""},
          Case{{"--start", "2026-13-05T08:00"},
               "--start must be a date and time such as 2026-01-05T08:00, not \"2026-13-05T08:00\""},
          Case{{"--start", "2026-01-05T8:00"},
               "--start must be a date and time such as 2026-01-05T08:00, not \"2026-01-05T8:00\""}}) {
        // Dates are checked strictly: month 13 and an hour without its leading zero are both
        // refused. A --controller with nothing after the equals sign gets its own message,
        // separate from the one for a missing value.
        EXPECT_EQ(parse(c.args).error, c.error);
    }
}

}  // namespace
}  // namespace gt
