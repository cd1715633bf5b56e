// gear-tester killed in the middle of a test on a controller of its own process (gear-rig-sim):
// the controller watchdog that the program downloaded stops the axes and switches the motors off
// and brings both spindles to rest within 2 s, as the controller itself answers over TCP.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/errors.h"
#include "crash/gear_tester_process.h"
#include "support/controller_probe.h"
#include "support/rig_sim_process.h"
#include "support/temp_dir.h"

namespace gt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ControllerProbe;

const fs::path crashFolder = fs::path(GT_TEST_DATA_DIR) / "crash";

// The watchdog armed, as the controller's variable WA says; refused while it is not downloaded.
// The simulated controller keeps one download for all its connections, so a question asked
// while gear-tester downloads is taken as a program line and answered with no figure.
bool armed(ControllerProbe& probe) {
    try {
        const std::string answer = probe.ask("MG WA");
        return answer.find_first_of("0123456789") != std::string::npos && std::stod(answer) == 1;
    } catch (const ControllerError&) {
        return false;
    }
}

TEST(WatchdogKill, TheControllerStopsTheMachineWhenTheProgramIsKilled) {
    testing::RigSimProcess rig(GT_RIG_SIM_BINARY);
    ASSERT_FALSE(rig.address().empty());
    testing::TempDir work;
    const fs::path installDir = work.path() / "install";
    fs::copy(crashFolder / "watchdog.install", installDir, fs::copy_options::recursive);

    testing::GearTesterProcess tester(crashFolder / "watchdog_test.gts", installDir, 1, work.path() / "tester.log",
                                      {"--controller", rig.address()});
    ASSERT_TRUE(tester.started());
    ControllerProbe probe(rig.address());
    ASSERT_TRUE(ControllerProbe::within(120s, [&] { return armed(probe) || !tester.running(); }));
    ASSERT_TRUE(tester.running()) << "gear-tester ended before its test ran; see " << work.path() / "tester.log";
    ASSERT_TRUE(ControllerProbe::within(30s, [&] { return probe.anyAxisMoving(); }));
    // At the test's speed, 1000 RPM (4096 counts a revolution), once the seal-torque pause of
    // dflt-m5.inp (2 min) and the torque ramp are over.
    constexpr int testSpeedCounts = 4096 * 1000 / 60;
    ASSERT_TRUE(ControllerProbe::within(300s, [&] {
        int x = 0, y = 0;
        return std::sscanf(probe.ask("TV").c_str(), "%d, %d", &x, &y) == 2 && std::abs(x) >= 0.99 * testSpeedCounts;
    })) << "the test never ran at its speed; see " << work.path() / "tester.log";
    tester.killHard();
    const auto killed = std::chrono::steady_clock::now();
    const bool atRest = ControllerProbe::within(15s, [&] { return probe.machineAtRest(); });
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    // The figure, for whoever follows the stop's timing (the probe asks every 20 ms).
    ::testing::Test::RecordProperty("seconds_to_rest", std::to_string(seconds));
    std::cout << "both axes at rest with their motors off " << seconds << " s after the kill\n";
    EXPECT_TRUE(atRest);
    EXPECT_LT(seconds, 2.0) << "the spindles coasted instead of being stopped";
}

}  // namespace
}  // namespace gt
