#include <gtest/gtest.h>

#include <stdexcept>

#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "controller/read_back.h"
#include "instruments/center_distance.h"
#include "shell/shell_fixture.h"
#include "shell/unhandled_errors.h"
#include "ui/main_window_state.h"

namespace gt {
namespace {

using testing::ShellFixture;

struct PhaseCase {
    const char* name;
    TestPhase phase;
    bool machineStopped;  // the error handler stops the rig
    bool menusIdle;       // Start and the other commands are given back
    TestPhase phaseAfter;
};
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

// An error nobody handled, raised by a top-level event while the rig turns under the given test
// phase: whether the machine is stopped is decided by the phase alone, whatever the timers say.
class SafeStop : public ::testing::TestWithParam<PhaseCase>, public ShellFixture {
protected:
    double speedRpm() {
        double speed = 0;
        readSpeedRpm(tester, "X", speed);
        return speed;
    }

    void SetUp() override {
        host.onUnhandledError = [this](const std::exception& error) { reportUnhandledError(tester, error); };
        start();
        setDriveMode(tester, "X");
        setJogSpeed(tester, "X", "500");
        beginMotion(tester, "X");
        host.elapse(1);
        ASSERT_GT(speedRpm(), 100) << "the rig turns before the fault";
    }
};

TEST_P(SafeStop, IsDecidedByThePhase) {
    const auto& param = GetParam();
    auto& form = *windows.find("mainmnu");
    tester.state.test.phase = param.phase;
    tester.timers.readTimer.setEnabled(true);
    tester.timers.sealTorqueTimer.setEnabled(true);
    setMenusEnabled(tester, false, machineMayMove(param.phase), true);
    showActionStatus(tester, "Applying the test torque.");

    host.dispatch([] { throw std::runtime_error("link lost"); });

    // Stopped and switched off, the spindles coast to rest.
    const auto& axes = rig.devices.rig;
    EXPECT_EQ(!axes.axis(0).motorOn && !axes.axis(1).motorOn, param.machineStopped);
    host.elapse(60);
    EXPECT_EQ(speedRpm() == 0, param.machineStopped);
    EXPECT_EQ(!tester.timers.readTimer.enabled() && !tester.timers.sealTorqueTimer.enabled(), param.machineStopped);
    EXPECT_EQ(tester.state.test.abortRequested, param.machineStopped);
    EXPECT_EQ(tester.state.test.phase, param.phaseAfter);
    EXPECT_EQ(form("mnus").enabled, param.menusIdle);
    EXPECT_TRUE(form("mnue").enabled) << "Exit must stay usable";
    EXPECT_EQ(form("mnustp").enabled, !param.menusIdle) << "Stop is offered once a test has started";

    ASSERT_FALSE(messages->empty());
    const auto& shown = messages->back();
    EXPECT_EQ(shown.title, "ERROR!");
    // The error's words end their sentence before the next line, so that they still read as two
    // sentences where the line break is lost.
    EXPECT_NE(shown.text.find("link lost."), std::string::npos) << shown.text;
    EXPECT_EQ(shown.text.find("motors switched off") != std::string::npos, param.machineStopped);
    // What the status panel said the program was doing is over once the machine is stopped.
    EXPECT_EQ(form("action_stat").visible, !param.machineStopped);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPhase, SafeStop,
    ::testing::Values(PhaseCase{"Idle", TestPhase::idle, false, true, TestPhase::idle},
                      PhaseCase{"SetUp", TestPhase::setUp, false, true, TestPhase::idle},
                      PhaseCase{"SealTorquePause", TestPhase::sealTorquePause, true, false, TestPhase::halted},
                      PhaseCase{"TorqueRamp", TestPhase::torqueRamp, true, false, TestPhase::halted},
                      PhaseCase{"Running", TestPhase::running, true, false, TestPhase::halted},
                      PhaseCase{"BacklashPass", TestPhase::backlashPass, true, false, TestPhase::halted},
                      PhaseCase{"Stopping", TestPhase::stopping, true, false, TestPhase::halted},
                      PhaseCase{"Halted", TestPhase::halted, false, false, TestPhase::halted}),
    [](const auto& info) { return std::string(info.param.name); });

// A board call that fails while a test runs no longer ends the program with the motors turning:
// the reading goes up to the top-level handler, which stops the machine and says why.
using EncoderDuringATest = SafeStop;
TEST_F(EncoderDuringATest, AFailingBoardCallStopsTheMachine) {
    tester.state.test.phase = TestPhase::running;
    rig.devices.digitalIo.failNextCall("dIn");
    host.dispatch([this] {
        double position = 0;
        readCenterDistance(tester, position);
    });
    const auto& axes = rig.devices.rig;
    EXPECT_TRUE(!axes.axis(0).motorOn && !axes.axis(1).motorOn);
    EXPECT_EQ(tester.state.test.phase, TestPhase::halted);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_NE(messages->back().text.find("The linear encoder could not be read."), std::string::npos);
    EXPECT_NE(messages->back().text.find("motors switched off"), std::string::npos);
}

}  // namespace
}  // namespace gt
