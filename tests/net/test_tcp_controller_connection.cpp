#include <gtest/gtest.h>

#include <chrono>

#include "core/errors.h"
#include "net/controller_address.h"
#include "net/controller_reply.h"
#include "net/tcp_controller_connection.h"
#include "sim/controller_interpreter.h"
#include "sim/rig_server.h"

namespace gt {
namespace {

TEST(ControllerAddress, IsAHostWithAnOptionalPort) {
    struct Case {
        const char* text;
        const char* host;
        int port;
    };
    for (auto c : {Case{"192.168.0.40", "192.168.0.40", 23}, Case{" 10.0.0.2:5023\r\n", "10.0.0.2", 5023},
                   Case{"dmc4020", "dmc4020", 23}, Case{"[::1]:24", "::1", 24}, Case{"fe80::1", "fe80::1", 23}}) {
        const auto address = parseControllerAddress(c.text);
        EXPECT_EQ(address.host, c.host) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
    }
    for (const char* bad : {"", "   ", ":23", "host:", "host:0", "host:65536", "host:http", "[::1", "[::1]x"})
        EXPECT_THROW(parseControllerAddress(bad), ControllerError) << bad;
}

TEST(ControllerReply, EndsAtThePromptOrTheRefusalWhereALineBegins) {
    EXPECT_FALSE(frameReply("12\r\n", ':'));
    auto data = frameReply("a:b\r\n:rest", ':');
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data, "a:b\r\n");
    EXPECT_EQ(data->length, 6u);
    EXPECT_FALSE(data->refused);
    auto refused = frameReply("?", ':');
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->refused);
    EXPECT_EQ(trimReply(" \t12 \r\n"), "12");
}

// The client against the simulated controller served on loopback, on the wall clock.
class TcpControllerConnectionTest : public ::testing::Test {
protected:
    TcpControllerConnectionTest() {
        server.start();
        client.setTimeouts(1.0, 0.3);
        client.setAddress("127.0.0.1:" + std::to_string(server.port()));
    }
    std::string ask(const std::string& command) { return client.command(command, "\r", ":", true); }

    sim::SimulatedRig rig;
    sim::ControllerInterpreter controller{rig};
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    sim::RigServer server{controller, [this] {
                              return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                          }};
    TcpControllerConnection client;
};

TEST_F(TcpControllerConnectionTest, SendsTheCommandWithItsTerminatorAndReturnsTheReply) {
    EXPECT_EQ(ask("SHX"), "");
    EXPECT_EQ(ask("KPX=?"), "6.0000");
    EXPECT_EQ(client.command("TP", "\r", ":", false), "0, 0\r\n");
    EXPECT_EQ(client.command("TPX", "\n", ":", true), "0");
    EXPECT_EQ(controller.commandsReceived(), (std::vector<std::string>{"SHX", "KPX=?", "TP", "TPX"}));
}

TEST_F(TcpControllerConnectionTest, ARefusalAsksForTheReasonAndRaisesIt) {
    try {
        ask("BGY");
        ADD_FAILURE() << "no error raised";
    } catch (const ControllerError& error) {
        EXPECT_STREQ(error.what(), "The controller refused \"BGY\": 20 Begin not valid with motor off");
    }
    EXPECT_EQ(controller.commandsReceived(), (std::vector<std::string>{"BGY", "TC1"}));
    EXPECT_EQ(ask("TPY"), "0");
}

TEST_F(TcpControllerConnectionTest, ADroppedLinkRaisesAndTheNextCommandConnectsAgain) {
    controller.injectFault(sim::ControllerFault::dropLink);
    EXPECT_THROW(ask("TPX"), ControllerError);
    EXPECT_FALSE(client.connected());
    EXPECT_EQ(ask("TPX"), "0");
}

TEST_F(TcpControllerConnectionTest, NoReplyRaisesAfterTheReplyTimeOut) {
    controller.injectFault(sim::ControllerFault::noReply);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_THROW(ask("TPX"), ControllerError);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    EXPECT_GE(waited, 0.25);
    EXPECT_EQ(ask("MG \"in step\""), "in step");
}

TEST_F(TcpControllerConnectionTest, AServerThatIsGoneCannotBeReached) {
    const int port = server.port();
    server.stop();
    EXPECT_THROW(ask("TPX"), ControllerError);
    TcpControllerConnection other;
    other.setTimeouts(0.5, 0.5);
    EXPECT_THROW(other.setAddress("127.0.0.1:" + std::to_string(port)), ControllerError);
    TcpControllerConnection unaddressed;
    EXPECT_THROW(unaddressed.command("TPX", "\r", ":", true), ControllerError);
}

}  // namespace
}  // namespace gt
