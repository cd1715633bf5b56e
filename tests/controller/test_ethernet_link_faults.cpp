#include <gtest/gtest.h>

#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "controller/read_back.h"
#include "controller/rig_fixture.h"
#include "core/errors.h"
#include "sim/controller/served_connection.h"

namespace gt {
namespace {

using testing::Link;
using testing::RigFixture;

// Operations over the real TCP client against the simulated controller served on loopback: a
// failing command ends the operation with ControllerError for its caller, nothing swallows it,
// and the link serves the next operation (the commands that bring the machine to a safe stop).
class EthernetLinkFaults : public ::testing::Test {
protected:
    // Replies are waited for generously (the server's thread may wait for a core); the test of
    // the time-out shortens it for the command that goes unanswered.
    EthernetLinkFaults() { served().client().setTimeouts(generousSeconds, generousSeconds); }
    static constexpr double generousSeconds = 10;
    sim::ServedConnection& served() { return static_cast<sim::ServedConnection&>(*fx.rigDevices->connection); }
    RigFixture fx{Link::ethernetTcp};
};

TEST_F(EthernetLinkFaults, ADroppedLinkEndsTheOperationAndTheNextOneReconnects) {
    fx.controller().injectFault(sim::ControllerFault::dropLink, "SB2");
    EXPECT_THROW(setDriveMode(fx.tester, "x"), ControllerError);
    EXPECT_EQ(fx.sent().back(), "SB2");
    EXPECT_FALSE(served().client().connected());

    fx.controller().clearLog();
    setDriveMode(fx.tester, "off");
    EXPECT_EQ(fx.sent().back(), "OFY=2.4755");
}

TEST_F(EthernetLinkFaults, AnErrorReplyCarriesTheControllersReason) {
    fx.controller().injectFault(sim::ControllerFault::errorReply, "TPY");
    double x = 1, y = 1;
    try {
        readPositions(fx.tester, x, y);
        ADD_FAILURE() << "no error raised";
    } catch (const ControllerError& error) {
        EXPECT_STREQ(error.what(), "The controller refused \"TPY\": 30 Error reply on demand");
    }
    EXPECT_EQ(x, 0);  // read before the failure
    EXPECT_EQ(fx.sent(), (std::vector<std::string>{"TPX", "TPY", "TC1"}));
    readPositions(fx.tester, x, y);  // the link itself is fine
}

TEST_F(EthernetLinkFaults, AMissingReplyTimesOutAndTheNextCommandIsAnsweredInStep) {
    fx.controller().injectFault(sim::ControllerFault::noReply, "BGX");
    setDriveMode(fx.tester, "x");
    served().client().setTimeouts(generousSeconds, 0.2);
    EXPECT_THROW(beginMotion(fx.tester, "X"), ControllerError);
    served().client().setTimeouts(generousSeconds, generousSeconds);
    double speed = 1;
    readSpeedRpm(fx.tester, "X", speed);
    EXPECT_EQ(speed, 0);
    EXPECT_EQ(fx.tester.state.controller.controllerReply, "0");
}

}  // namespace
}  // namespace gt
