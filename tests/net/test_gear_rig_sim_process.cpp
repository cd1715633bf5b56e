// The program's Ethernet link against the gear-rig-sim program running as a process of its own.
#include <gtest/gtest.h>

#include <string>

#include "controller/controller_channel.h"
#include "controller/read_back.h"
#include "core/errors.h"
#include "net/rig_sim_process.h"
#include "net/tcp_controller_connection.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

using testing::RigSimProcess;

TEST(GearRigSimProcess, ServesTheProgramsEthernetLinkUntilItGoesAway) {
    RigSimProcess rig;
    // An empty address means the simulator never reported where it listens, so nothing after this
    // could connect.
    ASSERT_FALSE(rig.address().empty()) << "gear-rig-sim did not say where it listens";

    testing::TesterFixture fx;
    TcpControllerConnection link;
    fx.devices.controllerConnection = &link;
    fx.tester.state.installation.ethernetController = true;
    fx.tester.state.installation.countsPerRevolution = 4096;
    // The address is written as one line of the install file, with a CRLF ending.
    fx.installDir.write("ethernet.yes", rig.address() + "\r\n");

    openController(fx.tester);
    EXPECT_EQ(fx.tester.state.controller.ethernetErrorText, "");
    // x and y start at 1, so the zero checks show that readPositions wrote both.
    double x = 1, y = 1;
    readPositions(fx.tester, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    try {
        sendCommand(fx.tester, "XQ #NOPE");
        ADD_FAILURE() << "a refused command must raise";
    } catch (const ControllerError& error) {
        EXPECT_NE(std::string(error.what()), "");
    }

    // With the process stopped, the next command has nothing to reach and must raise
    // ControllerError.
    rig.stop();
    EXPECT_THROW(sendCommand(fx.tester, "TPX"), ControllerError);
}

}  // namespace
}  // namespace gt
