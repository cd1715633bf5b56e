// A kill at any file operation of Stop, of the archiving, or of the start-up's own recovery: the
// next start-up puts every file of the test whole into its archive and its network copy, leaves
// no temporary file and no working file of the test behind, lists the test once, and says so.
// The program is killed in a child process (fork, then _exit at the chosen operation, so no
// clean-up of the program runs); the parent starts the program again on what the child left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/text_file.h"
#include "shell/shell_fixture.h"
#include "support/question_answerer.h"
#include "core/record_files.h"
#include "testrun/test_stop.h"

namespace gt {
namespace {

namespace fs = std::filesystem;

constexpr int killedStatus = 41;
constexpr int finishedStatus = 42;

int operationsLeft = 0;

void killAtOperation(const fs::path&) {
    if (--operationsLeft < 0) _exit(killedStatus);
}

// The working files of T17 as the test left them, one backlash pass taken.
const std::map<std::string, std::string> workingFiles{
    {"m1.stp", "T17\r\nsmith\r\n"},
    {"m1.set", "Test name: T17\r\nOperator: smith\r\n"},
    {"m1.ful", fullHeaderLine(true) + "\r\n 46027.5 , 12.00, 0.0010, \r\n 46027.6 , 13.00, 0.0011, \r\n"},
    {"m1.run", " 46027.5 , 12.00, 0.0010\r\n"},
    {"m1.sd", " 46027.5 , 61.2\r\n"},
    {"m1-1.bkl", "backlash pass 1\r\n"},
    {"m1-1.te", "transmission error pass 1\r\n"},
};
const std::map<std::string, std::string> archivedName{
    {"m1.set", "T17.set"}, {"m1.ful", "T17.ful"},     {"m1.run", "T17.run"},
    {"m1.sd", "T17.sd"},   {"m1-1.bkl", "T17-1.bkl"}, {"m1-1.te", "T17-1.te"},
};

struct Installation : testing::ShellFixture {
    Installation() {
        mark("client1.yes");
        mark("client2.yes");
        mark("nosound.yes");
        fs::create_directory(installDir / "net");
        mark("net_store_location.inp", "\"" + (installDir / "net").string() + "\"\r\n");
    }
};

// Runs `step` in a child that is killed before its file operation `k` (counted from 0); true
// when the child reached the end of the step first.
bool runKilledAt(int k, const std::function<void()>& step) {
    const pid_t child = fork();
    if (child == 0) {
        operationsLeft = k;
        watchFileOperations(killAtOperation);
        step();
        _exit(finishedStatus);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "kill at " << k;
    EXPECT_TRUE(WEXITSTATUS(status) == killedStatus || WEXITSTATUS(status) == finishedStatus) << "kill at " << k;
    return WEXITSTATUS(status) == finishedStatus;
}

std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
    return names;
}

// The start-up after the kill, on the folder the child left. It tells of the recovery when there
// was one to make: a kill after the recovery's last step leaves nothing to recover.
void checkRecovered(const fs::path& folder, int k) {
    const bool pending = fileExists(folder / "m1.run") || fileExists(folder / "m1.arc");
    testing::ShellFixture restart;
    restart.tester.state.installation.installDir = folder.string();
    restart.start();
    const std::string at = "kill at operation " + std::to_string(k);

    for (const auto& name : filesUnder(folder)) {
        EXPECT_FALSE(name.ends_with(".tmp")) << at << ": " << name << " left";
        EXPECT_NE(name, "m1.arc") << at;
    }
    const auto read = [&](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto& [working, archived] : archivedName) {
        EXPECT_FALSE(fileExists(folder / working)) << at << ": " << working << " left in the working folder";
        EXPECT_EQ(read(folder / "1-2026/T17" / archived), workingFiles.at(working)) << at << ": " << archived;
        EXPECT_EQ(read(folder / "net" / archived), workingFiles.at(working)) << at << ": net " << archived;
    }
    // The notes written before the kill are in the archive's set-up, and m1.stp stays.
    const std::string setup = read(folder / "m1.stp");
    EXPECT_TRUE(setup.starts_with(workingFiles.at("m1.stp"))) << at;
    EXPECT_EQ(read(folder / "1-2026/T17/T17.stp"), setup) << at;
    EXPECT_EQ(read(folder / "net/T17.stp"), setup) << at;
    EXPECT_TRUE(read(folder / "1-2026/T17/T17.one").starts_with(workingFiles.at("m1.set"))) << at;
    EXPECT_EQ(read(folder / "stp_location.inp"), "\"T17\", \"C:\\gear_tester\\1-2026\\T17\\\"\r\n") << at;

    bool told = false;
    for (const auto& message : *restart.messages)
        told = told || message.text.starts_with("The last test had not been stopped properly.") ||
               message.text.starts_with("The archiving of the last test, T17, had been cut short.");
    EXPECT_EQ(told, pending) << at;
}

void writeWorkingFiles(testing::ShellFixture& fx) {
    for (const auto& [name, bytes] : workingFiles) fx.installDir.write(name, bytes);
}

TEST(ArchiveKillSweep, AKillAtAnyFileOperationOfStopIsRecoveredByTheNextStartUp) {
    int k = 0;
    for (bool finished = false; !finished; ++k) {
        Installation fx;
        fx.start();
        writeWorkingFiles(fx);
        auto& state = fx.tester.state;
        state.testSetup[setupRow::nameAndOperator][0] = "T17";
        state.test.backlashSettings[2] = 2;  // one pass taken
        state.test.phase = TestPhase::running;
        auto asked = testing::answerQuestions(fx.tester, {{"Enter date test was run", "1/5/2026"},
                                                          {"Enter who ran the test", "jones"},
                                                          {"Enter any additional comments", "Pitting."}});
        finished = runKilledAt(k, [&] { stopTest(fx.tester); });
        EXPECT_TRUE(finished || fileExists(fx.installDir / "m1.run") || fileExists(fx.installDir / "m1.arc"))
            << "a kill during Stop leaves what the start-up recovers from";
        checkRecovered(fx.installDir.path(), k);
    }
    EXPECT_GT(k, 20) << "Stop and the archiving make every file operation counted";
}

TEST(ArchiveKillSweep, AKillAtAnyFileOperationOfTheStartUpsRecoveryIsRecoveredByTheNext) {
    int k = 0;
    for (bool finished = false; !finished; ++k) {
        Installation fx;
        writeWorkingFiles(fx);
        finished = runKilledAt(k, [&] { fx.start(); });
        checkRecovered(fx.installDir.path(), k);
    }
    EXPECT_GT(k, 15);
}

}  // namespace
}  // namespace gt
