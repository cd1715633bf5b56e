#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gt::testing {

// gear-tester running headless on an installation folder with an operator script, its output
// going to a log file beside the script. A process still running when this object goes away
// is killed and reaped.
class GearTesterProcess {
public:
    GearTesterProcess(const std::filesystem::path& script, const std::filesystem::path& installDir,
                      std::optional<double> speed, const std::filesystem::path& log,
                      const std::vector<std::string>& moreOptions = {});
    ~GearTesterProcess();
    GearTesterProcess(const GearTesterProcess&) = delete;
    GearTesterProcess& operator=(const GearTesterProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool running();

    // The crash itself: no handler of the program runs.
    void killHard();

    // The exit code once the program has ended by itself; none when it ended by a signal or
    // was still running at the deadline (it is then killed).
    std::optional<int> waitForExit(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

}  // namespace gt::testing
