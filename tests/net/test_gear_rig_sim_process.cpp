// The program's Ethernet link against the gear-rig-sim program running as a process of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <string>

#include "controller/controller_channel.h"
#include "controller/read_back.h"
#include "core/errors.h"
#include "net/tcp_controller_connection.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

// gear-rig-sim on a free loopback port, stopped when the test ends.
class RigSimProcess {
public:
    RigSimProcess() {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execl(GT_RIG_SIM_BINARY, GT_RIG_SIM_BINARY, "--port", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* output = fdopen(out[0], "r");
        char line[200] = {};
        // "gear-rig-sim listening on 127.0.0.1:PORT"
        if (output && std::fgets(line, sizeof line, output)) {
            std::string text(line);
            auto colon = text.rfind(':');
            if (colon != std::string::npos) address_ = "127.0.0.1:" + std::to_string(std::stoi(text.substr(colon + 1)));
        }
        if (output) std::fclose(output);
    }
    ~RigSimProcess() { stop(); }

    const std::string& address() const { return address_; }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string address_;
};

TEST(GearRigSimProcess, ServesTheProgramsEthernetLinkUntilItGoesAway) {
    RigSimProcess rig;
    ASSERT_FALSE(rig.address().empty()) << "gear-rig-sim did not say where it listens";

    testing::TesterFixture fx;
    TcpControllerConnection link;
    fx.devices.controllerConnection = &link;
    fx.tester.state.installation.ethernetController = true;
    fx.tester.state.installation.countsPerRevolution = 4096;
    fx.installDir.write("ethernet.yes", rig.address() + "\r\n");

    openController(fx.tester);
    EXPECT_EQ(fx.tester.state.controller.ethernetErrorText, "");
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

    rig.stop();
    EXPECT_THROW(sendCommand(fx.tester, "TPX"), ControllerError);
}

}  // namespace
}  // namespace gt
