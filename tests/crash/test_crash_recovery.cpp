// The program killed at random moments of a long test, then started again on the same folder:
// every record written before the kill is whole and kept, and the restart archives the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "crash/gear_tester_process.h"
#include "crash/record_file_check.h"
#include "support/temp_dir.h"

namespace gt::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Each round copies its install folder and its restart scripts from here, so every round starts
// from the same files.
const fs::path crashFolder = fs::path(GT_TEST_DATA_DIR) / "crash";

// Program time runs this many times as fast as the wall clock while a test is killed: the
// two-minute seal-torque pause takes 0.6 s, the torque ramp about 0.5 s, a record 0.3 s.
constexpr double killedRunSpeed = 200;
// With aimOfRound cycling on round % 4, rounds 1 to 24 give each of the four aims exactly six
// times.
constexpr int rounds = 24;
// A fixed seed makes the kill delays the same from run to run, so a failing round can be run again
// as it was.
constexpr unsigned seed = 20260105;
// The longest wait for the aimed stage to appear; past it the kill goes ahead from that moment,
// whatever stage the files show.
constexpr auto phaseLimit = std::chrono::seconds(30);
constexpr auto restartLimit = std::chrono::seconds(60);
constexpr auto pollInterval = std::chrono::milliseconds(2);

// Twelve comma-separated names, matching fullFields; checkRecordFile compares the first line of
// m1.ful against this text.
const std::string fullHeader =
    "Date/Time, Encoder Diff(counts), Encoder Diff(in.), Left Torque(in-lb), Left Current(amps), Right "
    "Torque(in-lb), Right Current(amps), IR Temp(deg F), 2nd Temp(deg F), Sound(dB), Total Cycles, Encoder Diff "
    "Change(in.)";
constexpr std::size_t fullFields = 12;
// Five names, matching runFields; it heads m1.run.
const std::string runHeader = "Date/Time, Encoder Diff(in.), Blank, IR Temp(deg F), Sound(dB)";
constexpr std::size_t runFields = 5;

// The stages of a test as its files show them. The ramp leaves its seal-drag line in test1.inp
// when it begins.
enum class Stage { beforeTest, sealPause, torqueRamp, records };

// Used only to word the round report and failure messages; the final return is reached only for a
// value outside the enum.
const char* stageName(Stage stage) {
    switch (stage) {
        case Stage::beforeTest: return "before the test";
        case Stage::sealPause: return "seal-torque pause";
        case Stage::torqueRamp: return "torque ramp";
        case Stage::records: return "records";
    }
    return "?";
}

// Looks for the latest stage's file first, so the latest stage whose file exists wins. The enum
// order matters because runRound compares stages with <.
Stage stageOf(const fs::path& installDir) {
    if (fs::exists(installDir / "m1.run")) return Stage::records;
    if (fs::exists(installDir / "test1.inp") || fs::exists(installDir / "st.inp")) return Stage::torqueRamp;
    if (fs::exists(installDir / "m1.ful")) return Stage::sealPause;
    return Stage::beforeTest;
}

// Where a round means to kill: inside a stage, at a random moment after the stage is seen to
// begin, or at a random moment after the program starts.
struct KillAim {
    std::optional<Stage> stage;
    double earliest;  // wall seconds after the stage (or the program) began
    double latest;
};

// The window for a seal-pause kill, 0.06 to 0.6 s, lies inside the 0.6 s that the two-minute pause
// takes at 200 times speed. Round 5 (5 % 4 = 1) aims at the ramp; round 4 aims at the pause.
KillAim aimOfRound(int round) {
    switch (round % 4) {
        case 0: return {Stage::sealPause, 0.06, 0.6};
        case 1: return {Stage::torqueRamp, 0.0, 0.45};
        case 2: return {Stage::records, 0.0, 2.4};
        default: return {std::nullopt, 0.0, 4.0};
    }
}

// Reads the file in binary so CRLF line ends reach the checks unchanged. An absent file reads as
// an empty string, which is why runRound keeps runExisted separately.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Only the first TEST_NAME is replaced. The script must hold it, since find returning npos makes
// replace throw std::out_of_range.
std::string startScriptFor(const std::string& testName) {
    std::string script = fileBytes(crashFolder / "start_long_test.gts");
    const std::string placeholder = "TEST_NAME";
    script.replace(script.find(placeholder), placeholder.size(), testName);
    return script;
}

// The set-up that start_long_test.gts types, as m1.stp holds it.
std::string setupFileFor(const std::string& testName) {
    // Every entry ends in CRLF, and the test name line comes first, so the result must equal
    // m1.stp byte for byte.
    std::string bytes;
    for (const char* entry :
         {"smith", "32", "32", "8", "8", "20", "20", "steel", "bronze", "4.000", "1000", "100", "1000"})
        bytes += std::string(entry) + "\r\n";
    return testName + "\r\n" + bytes;
}

// Tallies over all rounds for the closing summary; kills is keyed by the stage the files showed
// after the kill, not the stage aimed at.
struct Totals {
    int rounds = 0;
    int recordsChecked = 0;
    int missingRecords = 0;
    int intervalFaults = 0;
    int halfLines = 0;
    std::map<Stage, int> kills;
};

class CrashRecovery : public ::testing::Test {
protected:
    void runRound(int round, std::mt19937& random, Totals& totals);

    // Each round works in its own subfolder of this directory, so files of one kill never reach
    // the next round.
    TempDir work;
};

void CrashRecovery::runRound(int round, std::mt19937& random, Totals& totals) {
    // The round number names the test, for example round 7 gives T7, which then appears in the
    // archive path and stp_location.inp.
    const std::string testName = "T" + std::to_string(round);
    const fs::path roundDir = work / ("round" + std::to_string(round));
    const fs::path installDir = roundDir / "install";
    fs::create_directories(installDir);
    fs::copy(crashFolder / "crash.install", installDir, fs::copy_options::recursive);
    std::ofstream(roundDir / "start.gts", std::ios::binary) << startScriptFor(testName);

    // The kill.
    const KillAim aim = aimOfRound(round);
    // One draw per round, taken in round order from the shared generator, so each round's delay
    // depends only on the seed.
    const double delay = std::uniform_real_distribution<double>(aim.earliest, aim.latest)(random);
    GearTesterProcess killed(roundDir / "start.gts", installDir, killedRunSpeed, roundDir / "killed.log");
    ASSERT_TRUE(killed.started()) << "cannot start " << GT_TESTER_BINARY;
    const auto started = Clock::now();
    auto anchor = started;
    if (aim.stage) {
        // Waits until the files show the aimed stage, the program ends, or phaseLimit passes; an
        // early end is caught by the running check below.
        while (killed.running() && stageOf(installDir) < *aim.stage && Clock::now() - started < phaseLimit)
            std::this_thread::sleep_for(pollInterval);
        anchor = Clock::now();
    }
    // The delay counts from the stage's appearance, or from the start when the round aims at any
    // moment.
    std::this_thread::sleep_until(anchor + std::chrono::duration_cast<Clock::duration>(Seconds(delay)));
    ASSERT_TRUE(killed.running()) << "gear-tester ended before the kill:\n" << fileBytes(roundDir / "killed.log");
    killed.killHard();
    // Wall seconds from start to kill, for the round report only.
    const double killedAfter = Seconds(Clock::now() - started).count();

    // What the kill left.
    const Stage hit = stageOf(installDir);
    const std::string fullBytes = fileBytes(installDir / "m1.ful");
    const std::string runBytes = fileBytes(installDir / "m1.run");
    const std::string setupBytes = fileBytes(installDir / "m1.stp");
    // fileBytes gives an empty string both for an absent and an empty m1.run, so existence is
    // recorded apart to pick the restart script and the archive checks.
    const bool runExisted = fs::exists(installDir / "m1.run");
    const auto full = checkRecordFile(fullBytes, fullHeader, fullFields);
    const auto run = checkRecordFile(runBytes, runHeader, runFields);
    for (const auto& problem : full.problems) ADD_FAILURE() << "m1.ful: " << problem;
    for (const auto& problem : run.problems) ADD_FAILURE() << "m1.run: " << problem;
    // The kill may come before m1.stp is written, so it is checked only when present.
    if (fs::exists(installDir / "m1.stp")) {
        EXPECT_EQ(setupBytes, setupFileFor(testName)) << "m1.stp";
    }
    // The first reading under test torque opens m1.run; when the kill came before its m1.run
    // record, it can only be the last of m1.ful.
    std::optional<std::string> firstUnderTorque;
    // firstUnderTorque marks the reading after the torque ramp, across which intervalProblems
    // allows the longer gap.
    if (!run.dates.empty())
        firstUnderTorque = run.dates.front();
    else if (hit == Stage::records && !full.dates.empty())
        firstUnderTorque = full.dates.back();
    const auto fullGaps = intervalProblems(full.dates, firstUnderTorque);
    // m1.run starts after the ramp, so no longer gap is allowed anywhere in it.
    const auto runGaps = intervalProblems(run.dates, std::nullopt);
    for (const auto& problem : fullGaps) ADD_FAILURE() << "m1.ful: " << problem;
    for (const auto& problem : runGaps) ADD_FAILURE() << "m1.run: " << problem;
    const auto missing = readingsMissingFromOneFile(full.dates, run.dates);
    for (const auto& reading : missing) ADD_FAILURE() << reading;
    // The event log: whole lines only, and every phase the files show already written.
    const std::string logBytes = fileBytes(installDir / "m1.log");
    for (const auto& problem : eventLogProblems(logBytes)) ADD_FAILURE() << "m1.log: " << problem;
    // Once records are being written, both phase lines must already be whole in the log.
    if (hit == Stage::records) {
        EXPECT_NE(logBytes.find("\tphase\tSeal-torque pause\r\n"), std::string::npos) << logBytes;
        EXPECT_NE(logBytes.find("\tphase\tApplying torque\r\n"), std::string::npos) << logBytes;
    }

    // The restart.
    const std::string recovery = runExisted            ? "recover_at_startup.gts"
                                 : !full.dates.empty() ? "recover_at_start.gts"
                                                       : "startup_without_warning.gts";
    // No speed is given, so the restart runs at normal speed. A present m1.run picks
    // recover_at_startup, records only in m1.ful pick recover_at_start, and otherwise
    // startup_without_warning is used.
    GearTesterProcess restarted(crashFolder / recovery, installDir, std::nullopt, roundDir / "restart.log");
    ASSERT_TRUE(restarted.started());
    // The restart must exit with code 0 within restartLimit; its log is shown on failure.
    EXPECT_EQ(restarted.waitForExit(restartLimit), 0) << recovery << ":\n" << fileBytes(roundDir / "restart.log");

    const fs::path archive = installDir / "1-2026" / testName;
    // An archive is expected only when the kill left at least one record; it must keep each file
    // exactly as the kill left it.
    if (runExisted || !full.dates.empty()) {
        EXPECT_EQ(fileBytes(archive / (testName + ".ful")), fullBytes) << "archived m1.ful";
        EXPECT_EQ(fileBytes(archive / (testName + ".stp")), setupBytes) << "archived m1.stp";
        if (runExisted) {
            EXPECT_EQ(fileBytes(archive / (testName + ".run")), runBytes) << "archived m1.run";
        }
        // What the log held at the kill is kept, and the restart's own lines follow it.
        if (!logBytes.empty()) {
            const std::string archivedLog = fileBytes(archive / (testName + ".log"));
            // Only the log's head is compared, since the restart appends its own lines after it.
            EXPECT_EQ(archivedLog.substr(0, logBytes.size()), logBytes) << "archived m1.log";
            EXPECT_NE(archivedLog.find("\ttest\tArchived in C:\\gear_tester\\1-2026\\" + testName), std::string::npos)
                << archivedLog;
        }
        EXPECT_FALSE(fs::exists(installDir / "m1.run"));
        const std::string listed = fileBytes(installDir / "stp_location.inp");
        // For round 3 the expected line is "T3", "C:\gear_tester\1-2026\T3\" followed by CRLF.
        EXPECT_EQ(listed, "\"" + testName + "\", \"C:\\gear_tester\\1-2026\\" + testName + "\\\"\r\n")
            << "stp_location.inp";
    } else {
        EXPECT_FALSE(fs::exists(installDir / "1-2026")) << "an archive without a record";
        EXPECT_FALSE(fs::exists(installDir / "stp_location.inp"));
    }

    // Counts only the dates each check parsed; lines reported as problems are not included.
    const int records = static_cast<int>(full.dates.size() + run.dates.size());
    std::cout << "round " << round << ": aimed at " << (aim.stage ? stageName(*aim.stage) : "any moment") << ", killed "
              << killedAfter << " s after the start, in the " << stageName(hit) << "; m1.ful " << full.dates.size()
              << " records, m1.run " << (runExisted ? std::to_string(run.dates.size()) : "absent") << "; restart "
              << recovery << std::endl;
    ++totals.rounds;
    totals.recordsChecked += records;
    totals.missingRecords += static_cast<int>(missing.size());
    totals.intervalFaults += static_cast<int>(fullGaps.size() + runGaps.size());
    // Relies on checkRecordFile wording half-line problems so that they begin with "half".
    totals.halfLines += static_cast<int>(std::count_if(full.problems.begin(), full.problems.end(),
                                                       [](const std::string& p) { return p.starts_with("half"); }) +
                                         std::count_if(run.problems.begin(), run.problems.end(),
                                                       [](const std::string& p) { return p.starts_with("half"); }));
    ++totals.kills[hit];
}

TEST_F(CrashRecovery, EveryKillLeavesWholeRecordsAndTheRestartArchivesThem) {
    // A single generator serves all rounds in order, so a round's delay depends on how many draws
    // the rounds before it took.
    std::mt19937 random(seed);
    Totals totals;
    for (int round = 1; round <= rounds; ++round) {
        // The trace names the round on every failure; an ASSERT inside runRound ends that round
        // only, and the loop goes on.
        SCOPED_TRACE("round " + std::to_string(round));
        runRound(round, random, totals);
    }
    std::cout << "seed " << seed << ": " << totals.rounds << " rounds, " << totals.recordsChecked
              << " records checked, " << totals.missingRecords << " missing from one file, " << totals.intervalFaults
              << " records not one interval after the one before, " << totals.halfLines
              << " half lines; kills before the test " << totals.kills[Stage::beforeTest] << ", in the pause "
              << totals.kills[Stage::sealPause] << ", in the ramp " << totals.kills[Stage::torqueRamp]
              << ", among the records " << totals.kills[Stage::records] << std::endl;
    EXPECT_EQ(totals.rounds, rounds);
    // The pause, the ramp and the records must each have caught at least one kill; a kill before
    // the test is not required.
    for (Stage stage : {Stage::sealPause, Stage::torqueRamp, Stage::records})
        EXPECT_GT(totals.kills[stage], 0) << "no kill in the " << stageName(stage);
}

}  // namespace
}  // namespace gt::testing
