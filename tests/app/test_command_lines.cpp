// Both programs' command lines, run as processes: what answers where, with which exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gear_tester_version.h"

namespace gt {
namespace {

// The child's exit status, or -1 when it did not exit normally, with everything it wrote to each
// stream.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program as a child process with its output captured in two files. These files sit in
// one fixed folder and are truncated on every call, so calls must not overlap.
Outcome run(const std::string& program, const std::vector<std::string>& arguments) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "command_lines";
    std::filesystem::create_directories(folder);
    const auto out = folder / "out", err = folder / "err";
    const pid_t pid = ::fork();
    // Only the child takes this branch: it points its standard output and error at the files
    // before replacing itself with the program.
    if (pid == 0) {
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // execv needs non-const char pointers into the words, which stay alive until the process
        // is replaced. The list is ended by a null pointer, and the program's own path serves as
        // argv[0].
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        // Reached only when execv fails to start the program. _exit leaves at once without running
        // the test process's exit handlers or flushing its copied buffers a second time.
        _exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The files are read only after waitpid, once the child has finished writing them.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(out), contents(err)};
}

enum class Stream { out, err };

struct Case {
    const char* program;
    std::vector<std::string> arguments;
    int exitCode;
    // The expected text only needs to appear somewhere in this stream, while the other stream must
    // stay completely empty.
    Stream stream;  // where the answer goes; the other stream stays empty
    std::string text;
};

TEST(CommandLines, HelpAndVersionAnswerOnStandardOutputAndMistakesOnStandardErrorWithStatusTwo) {
    const std::string version = GEAR_TESTER_VERSION;
    const std::string notThere = (std::filesystem::path(::testing::TempDir()) / "no-such-script.gts").string();
    const std::string installDir = (std::filesystem::path(::testing::TempDir()) / "command_lines_install").string();
    const char* tester = GT_TESTER_BINARY;
    const char* rigSim = GT_RIG_SIM_BINARY;
    // Status 0 goes with help and version, 2 with a wrong command line, and 1 with a failure found
    // while running, such as a folder that cannot be used, no records of a test, or a log that
    // cannot be opened.
    const std::vector<Case> cases = {
        {tester, {"--help"}, 0, Stream::out, "usage: gear-tester [--install-dir DIR]"},
        {tester, {"--rig", "sim", "--help"}, 0, Stream::out, "--version          prints the program's version"},
        {tester, {"--version"}, 0, Stream::out, "gear-tester " + version + "\n"},
        {tester, {"--version=1"}, 2, Stream::err, "the option --version takes no value"},
        {tester, {"--bogus"}, 2, Stream::err, "gear-tester: unknown option \"--bogus\"\nTry 'gear-tester --help'"},
        {tester, {"--speed"}, 2, Stream::err, "the option --speed needs a value"},
        {tester, {"--headless"}, 2, Stream::err, "--headless needs --script FILE"},
        {tester, {"--script", "run.gts"}, 2, Stream::err, "--script FILE runs only with --headless"},
        {tester, {"--start", "2026-01-05T08:00"}, 2, Stream::err, "--start sets the clock of a --headless"},
        {tester, {"--headless", "--script", notThere, "--install-dir", installDir}, 2, Stream::err, notThere},
        {tester, {"--install-dir", "/proc/gear-tester"}, 1, Stream::err, "gear-tester: "},
        {tester, {"export", "--help"}, 0, Stream::out, "usage: gear-tester export TEST --csv FILE"},
        {tester, {"export", "T17"}, 2, Stream::err, "gear-tester export: give one of --csv FILE or --hdf5 FILE"},
        {tester,
         {"export", "T17", "--csv", "t.csv", "--install-dir", installDir},
         1,
         Stream::err,
         "gear-tester: no records of the test T17 in "},
        {rigSim, {"--help"}, 0, Stream::out, "usage: gear-rig-sim --port N"},
        {rigSim, {"--version"}, 0, Stream::out, "gear-rig-sim " + version + "\n"},
        {rigSim, {}, 2, Stream::err, "gear-rig-sim: --port N is needed\nTry 'gear-rig-sim --help'"},
        {rigSim, {"--port", "65536"}, 2, Stream::err, "--port must be a port number from 0 to 65535, not \"65536\""},
        {rigSim, {"--port", "0", "--control-port=x"}, 2, Stream::err, "--control-port must be a port number"},
        {rigSim, {"--port", "0", "--fault"}, 2, Stream::err, "the option --fault needs a value"},
        {rigSim, {"--port", "0", "--fault", "motor sideways X"}, 2, Stream::err, "rig fault motor takes"},
        {rigSim, {"--port", "0", "--fault", "analyzer dying"}, 2, Stream::err, "is not served by gear-rig-sim"},
        {rigSim, {"--port", "0", "--log", "/proc/no/log"}, 1, Stream::err, "cannot open /proc/no/log"},
    };
    for (const auto& c : cases) {
        std::string shown = c.program;
        // The command as it would be typed, shown with any failure so the failing case can be
        // found.
        for (const auto& argument : c.arguments) shown += " " + argument;
        const auto outcome = run(c.program, c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << shown;
        const auto& answer = c.stream == Stream::out ? outcome.out : outcome.err;
        const auto& other = c.stream == Stream::out ? outcome.err : outcome.out;
        // The answer is matched with find, so the expected text is a fragment of the output and
        // can ignore whatever follows it.
        EXPECT_NE(answer.find(c.text), std::string::npos) << shown << "\nsaid: " << answer;
        EXPECT_EQ(other, "") << shown;
    }
}

}  // namespace
}  // namespace gt
