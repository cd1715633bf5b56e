/*
 * Starts the tester binary headless with posix_spawn, sending its output to a log, and follows it
 * with waitpid. Once waitpid has reported the child, reaped_ is set and status_ holds how it
 * ended, so no later call waits on it again. killHard and the destructor send SIGKILL to a child
 * not yet reaped, and waitForExit polls every 2 ms up to a deadline.
 */
#include "crash/gear_tester_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace gt::testing {

namespace {

constexpr auto pollInterval = std::chrono::milliseconds(2);

}  // namespace

GearTesterProcess::GearTesterProcess(const std::filesystem::path& script, const std::filesystem::path& installDir,
                                     std::optional<double> speed, const std::filesystem::path& log,
                                     const std::vector<std::string>& moreOptions) {
    // The start time is fixed, so the dates the program writes are the same on every run.
    std::vector<std::string> words = {GT_TESTER_BINARY, "--headless",        "--script", script.string(),
                                      "--install-dir",  installDir.string(), "--start",  "2026-01-05T08:00"};
    if (speed) {
        words.push_back("--speed");
        words.push_back(std::to_string(*speed));
    }
    words.insert(words.end(), moreOptions.begin(), moreOptions.end());
    std::vector<char*> argv;
    // The pointers point into words, which must stay alive and unchanged until posix_spawn has
    // copied them.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The log is opened on standard output in append mode, and standard error is duplicated onto
    // it, so both streams go to one file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // When the spawn fails, pid_ stays -1, started() is false, and the other methods do nothing.
    if (posix_spawn(&pid, GT_TESTER_BINARY, &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

GearTesterProcess::~GearTesterProcess() {
    if (started() && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
}

bool GearTesterProcess::running() {
    if (!started() || reaped_) return false;
    // WNOHANG returns at once, and the pid comes back only once the child has ended.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

void GearTesterProcess::killHard() {
    // running() also reaps a child that has already ended, so only a live child gets the signal.
    if (!running()) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    reaped_ = true;
}

std::optional<int> GearTesterProcess::waitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(pollInterval);
    if (running()) {
        killHard();
        return std::nullopt;
    }
    // A child ended by a signal has no exit code to report.
    if (!started() || !WIFEXITED(status_)) return std::nullopt;
    return WEXITSTATUS(status_);
}

}  // namespace gt::testing
