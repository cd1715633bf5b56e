// The controller watchdog's program in gear-rig-sim running as a process of its own: a lost
// link or a silent heartbeat stops the axes and switches the motors off on the rig's own clock;
// disarmed, neither does anything.
#include <gtest/gtest.h>

#include <string>

#include "controller/controller_watchdog.h"
#include "support/controller_probe.h"
#include "support/rig_sim_process.h"

namespace gt {
namespace {

using namespace std::chrono_literals;
using testing::ControllerProbe;
using testing::RigSimProcess;

// The program's side of the link: the watchdog downloaded, started and the axes jogging.
void downloadAndJog(ControllerProbe& program) {
    program.ask("DL");
    for (std::string_view line : watchdogProgram) program.ask(std::string(line));
    program.ask("\\");
    for (const char* command : {"HB=TIME;WA=0", "XQ #WDOG,0", "SH", "JG 5000,-5000", "BG"}) program.ask(command);
}

TEST(WatchdogOverTcp, ALinkClosedWhileArmedStopsTheMachine) {
    RigSimProcess rig(GT_RIG_SIM_BINARY);
    ASSERT_FALSE(rig.address().empty());
    ControllerProbe program(rig.address());
    ControllerProbe check(rig.address());
    downloadAndJog(program);
    program.ask("HB=TIME;WA=1");
    ASSERT_TRUE(check.machineRunning());

    program.close();
    // The heartbeat kept fresh while waiting: only the closed link can stop the machine, however
    // long a busy machine makes the wait.
    EXPECT_TRUE(ControllerProbe::within(15s, [&] {
        check.ask("HB=TIME");
        return check.machineOff();
    }));
    EXPECT_EQ(std::stod(check.ask("MG WA")), 0);
}

TEST(WatchdogOverTcp, ASilentHeartbeatStopsTheMachineAfterTwoSeconds) {
    RigSimProcess rig(GT_RIG_SIM_BINARY);
    ASSERT_FALSE(rig.address().empty());
    ControllerProbe program(rig.address());
    downloadAndJog(program);
    program.ask("HB=TIME;WA=1");
    const auto armed = std::chrono::steady_clock::now();
    EXPECT_TRUE(ControllerProbe::within(15s, [&] { return program.machineOff(); }));
    // Not before the 2 s are up (the program looks every 50 ms, then decelerates for 250 ms).
    EXPECT_GE(std::chrono::steady_clock::now() - armed, 2s);
}

TEST(WatchdogOverTcp, DisarmedItLeavesTheMachineAlone) {
    RigSimProcess rig(GT_RIG_SIM_BINARY);
    ASSERT_FALSE(rig.address().empty());
    ControllerProbe program(rig.address());
    ControllerProbe check(rig.address());
    downloadAndJog(program);
    program.ask("HB=TIME;WA=1");
    program.ask("WA=0");
    program.close();
    // Past both the heartbeat's 2 s and the lost link, the axes still run.
    EXPECT_FALSE(ControllerProbe::within(2500ms, [&] { return !check.machineRunning(); }));
}

}  // namespace
}  // namespace gt
