#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/errors.h"
#include "core/trimmed_text.h"
#include "core/virtual_host.h"
#include "net/controller_address.h"
#include "net/controller_reply.h"
#include "net/tcp_controller_connection.h"
#include "sim/controller/controller_interpreter.h"
#include "sim/controller/rig_server.h"
#include "support/misbehaving_controller.h"
#include "support/tester_fixture.h"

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
    EXPECT_EQ(trimmedText(" \t12 \r\n"), "12");
}

// An answer arriving in pieces is looked at once: each call starts where the last one stopped,
// and an end whose line began in an earlier piece is still found.
TEST(ControllerReply, AnAnswerInPiecesIsLookedAtOnce) {
    std::string received = "1, 2\r";
    std::size_t scanned = 0;
    EXPECT_FALSE(frameReply(received, ':', scanned));
    EXPECT_EQ(scanned, received.size());
    received += "\n";
    EXPECT_FALSE(frameReply(received, ':', scanned));
    received += ":x";
    auto framed = frameReply(received, ':', scanned);
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->data, "1, 2\r\n");
    EXPECT_EQ(framed->length, 7u);
}

// The client against the simulated controller served on loopback, on the wall clock. A reply is
// waited for generously, since the server's thread may wait for a core; a test of the time-out
// shortens it for the one command that goes unanswered.
constexpr double generousSeconds = 10;

class TcpControllerConnectionTest : public ::testing::Test {
protected:
    TcpControllerConnectionTest() {
        server.start();
        client.setTimeouts(generousSeconds, generousSeconds);
        client.setAddress("127.0.0.1:" + std::to_string(server.port()));
    }
    std::string ask(const std::string& command) { return client.command(command, "\r", ":", true); }

    sim::SimulatedRig rig;
    sim::ControllerInterpreter controller{rig};
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    sim::RigServer server{
        controller, [this] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }};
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
    client.setTimeouts(generousSeconds, 0.3);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_THROW(ask("TPX"), ControllerError);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    EXPECT_GE(waited, 0.25);
    client.setTimeouts(generousSeconds, generousSeconds);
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

ControllerError failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ControllerError& error) {
        return error;
    }
    ADD_FAILURE() << "no ControllerError raised";
    return ControllerError(ControllerError::Failure::answer, "", "");
}

// Each way of not reaching the controller is raised once, named for the operator's title; only
// an address that cannot be used is the address's fault.
TEST(TcpControllerConnectionFailures, NameWhatFailed) {
    using Failure = ControllerError::Failure;
    TcpControllerConnection refused;
    auto error = failureOf([&] { refused.setAddress(testing::MisbehavingController::addressWithoutListener()); });
    EXPECT_EQ(error.title, "Controller link: connection refused");
    EXPECT_EQ(error.failure, Failure::link);
    TcpControllerConnection unusable;
    error = failureOf([&] { unusable.setAddress("controller:http"); });
    EXPECT_EQ(error.title, "Controller address not usable");
    EXPECT_EQ(error.failure, Failure::address);
}

struct MisbehaviourCase {
    testing::MisbehavingController::Behaviour behaviour;
    const char* title;
    const char* message;  // how the message begins
};

// A controller that misbehaves ends the command within its deadline however it misbehaves:
// silence, an answer that never ends (a stream, or a byte now and then), a closed connection.
// The failure is raised once, the link is closed so that nothing late is taken for the next
// command's answer, and the next command connects again.
TEST(TcpControllerConnectionFailures, AMisbehavingControllerEndsTheCommandWithinItsBounds) {
    using Behaviour = testing::MisbehavingController::Behaviour;
    for (auto c :
         {MisbehaviourCase{Behaviour::stall, "Controller link: no answer within 0.3 s", "No answer from"},
          MisbehaviourCase{Behaviour::trickle, "Controller link: no answer within 0.3 s", "No complete answer from"},
          MisbehaviourCase{Behaviour::stream, "Controller link: reply too long", "The controller at"},
          MisbehaviourCase{Behaviour::closeLink, "Controller link: closed by the controller", "The controller at"},
          // A reset is the controller's closing too: one title and one wording, not "closed"
          // above "lost".
          MisbehaviourCase{Behaviour::resetLink, "Controller link: closed by the controller", "The controller at"}}) {
        testing::MisbehavingController peer(c.behaviour);
        TcpControllerConnection client;
        client.setTimeouts(1.0, 0.3);
        client.setAddress(peer.address());
        const auto error = failureOf([&] { client.command("TPX", "\r", ":", true); });
        EXPECT_EQ(error.title, c.title);
        EXPECT_EQ(error.failure, ControllerError::Failure::link);
        EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
        EXPECT_FALSE(client.connected());
        EXPECT_LT(peer.bytesSent(), testing::MisbehavingController::streamLimit);

        EXPECT_THROW(client.command("TPY", "\r", ":", true), ControllerError);
        EXPECT_EQ(peer.connections(), 2) << c.title;
    }
}

TEST(TcpControllerConnectionFailures, GarbageFramedAsASuccessIsTheReply) {
    testing::MisbehavingController peer(testing::MisbehavingController::Behaviour::garbage);
    TcpControllerConnection client;
    client.setAddress(peer.address());
    EXPECT_EQ(client.command("TVX", "\r", ":", true), "garbage");
}

// In virtual time, a command on a real link takes at least the time it really took, so that a
// loop polling a real controller sees its program time pass; a time-out takes its full time.
TEST(TcpControllerConnectionClock, ACommandTakesItsRealTimeOnTheProgramsClock) {
    testing::MisbehavingController slow([](const std::string& command) {
        std::this_thread::sleep_for(std::chrono::milliseconds(command == "slow" ? 100 : 0));
        return std::string(":");
    });
    VirtualHost host(testing::testStartSerial);
    TcpControllerConnection client(host);
    client.setTimeouts(generousSeconds, generousSeconds);
    client.setAddress(slow.address());
    double before = host.clockSeconds();
    client.command("slow", "\r", ":", true);
    EXPECT_GE(host.clockSeconds() - before, 0.1);

    testing::MisbehavingController silent(testing::MisbehavingController::Behaviour::stall);
    client.setTimeouts(generousSeconds, 0.3);
    client.setAddress(silent.address());
    before = host.clockSeconds();
    EXPECT_THROW(client.command("TSX", "\r", ":", true), ControllerError);
    EXPECT_GE(host.clockSeconds() - before, 0.25);  // the time-out, give or take the clock's grain
}

}  // namespace
}  // namespace gt
