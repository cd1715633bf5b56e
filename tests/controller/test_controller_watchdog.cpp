// The controller-side watchdog on the simulated Ethernet controller: the downloaded program stops
// the machine when the heartbeat falls silent while armed, and leaves it alone once disarmed.
#include <gtest/gtest.h>

#include <string>

#include "controller/controller_channel.h"
#include "controller/controller_watchdog.h"
#include "core/errors.h"
#include "rig_fixture.h"
#include "support/message_answerer.h"

namespace gt {
namespace {

using testing::Link;
using testing::RigFixture;

// Sets the installation's watchdog flag, without which loading sends nothing, as the marker test
// below shows.
struct WatchdogFixture : RigFixture {
    WatchdogFixture() : RigFixture(Link::ethernet) { tester.state.installation.controllerWatchdog = true; }

    // Puts both axes in motion, so a stop by the controller's program shows in bothAxesRunning and
    // bothAxesOff.
    void jogBothAxes() {
        for (const char* command : {"SH", "JG 5000,-5000", "BG"}) sendCommand(tester, command);
    }
    // Program time passes in steps of the heartbeat timer, each tick tended or not.
    void run(double seconds, bool tended) {
        // Each step moves the host clock by one timer tick; a tended step then sends the
        // heartbeat, an untended one leaves the controller unheard.
        for (double t = 0; t < seconds; t += watchdogTickMs / 1000.0) {
            host.elapse(watchdogTickMs / 1000.0);
            if (tended) tendControllerWatchdog(tester);
        }
        // The simulated controller is brought to the host's time once, after all ticks, with the
        // host's now() scaled by 86400 to the controller's seconds.
        controller().advance(host.now() * 86400.0);
    }
    bool bothAxesRunning() { return rig().inMotion(0) && rig().inMotion(1) && rig().axis(0).motorOn; }
    bool bothAxesOff() {
        return !rig().inMotion(0) && !rig().inMotion(1) && !rig().axis(0).motorOn && !rig().axis(1).motorOn;
    }
};

// Timeline: 10 s tended keeps the axes running; 1 s of silence is still under 2 s; 1.5 s more
// makes 2.5 s of silence, so both axes stop and their motors go off.
TEST(ControllerWatchdog, StopsTheMachineWhenTheHeartbeatFallsSilentWhileArmed) {
    WatchdogFixture fx;
    loadControllerWatchdog(fx.tester);
    ASSERT_TRUE(fx.tester.state.controller.watchdogLoaded);
    EXPECT_TRUE(fx.tester.timers.watchdogTimer.enabled());
    fx.jogBothAxes();

    // A running test phase is what the heartbeat is tied to; the idle phase in the disarm test
    // makes the next tick send "WA=0".
    fx.tester.state.test.phase = TestPhase::running;
    fx.run(10, true);
    EXPECT_TRUE(fx.bothAxesRunning()) << "a heartbeat every second keeps the watchdog quiet";
    EXPECT_EQ(fx.controller().commandsReceived().back(), "HB=TIME;MG WA");

    fx.run(1, false);
    EXPECT_TRUE(fx.bothAxesRunning()) << "silence short of 2 s";
    fx.run(1.5, false);
    EXPECT_TRUE(fx.bothAxesOff());
}

// Both ways must end with "WA=0" as the last command; after it the axes run on for 10 s, with no
// heartbeat at all in the exit case.
TEST(ControllerWatchdog, DisarmedByTheEndOfTheTestAndByExit) {
    for (const bool atExit : {false, true}) {
        WatchdogFixture fx;
        loadControllerWatchdog(fx.tester);
        fx.jogBothAxes();
        fx.tester.state.test.phase = TestPhase::running;
        fx.run(3, true);
        if (atExit) {
            // At exit the disarm is sent at once and the heartbeat timer is stopped, rather than
            // waiting for a tick.
            disarmControllerWatchdogAtExit(fx.tester);
            EXPECT_FALSE(fx.tester.timers.watchdogTimer.enabled());
        } else {
            fx.tester.state.test.phase = TestPhase::idle;
            fx.run(0.25, true);
        }
        EXPECT_EQ(fx.controller().commandsReceived().back(), "WA=0") << atExit;
        fx.run(10, !atExit);
        EXPECT_TRUE(fx.bothAxesRunning()) << "a disarmed watchdog leaves the axes alone, exit " << atExit;
    }
}

// A heartbeat that gets no reply throws ControllerError from the tick that sends it.
TEST(ControllerWatchdog, AFailingHeartbeatIsAControllerFault) {
    WatchdogFixture fx;
    loadControllerWatchdog(fx.tester);
    fx.tester.state.test.phase = TestPhase::running;
    fx.run(1, true);
    fx.controller().injectFault(sim::ControllerFault::noReply, "HB=TIME;MG WA");
    EXPECT_THROW(fx.run(1.5, true), ControllerError);
}

TEST(ControllerWatchdog, AHeartbeatAfterTheControllerStoppedTheMachineRaises) {
    WatchdogFixture fx;
    loadControllerWatchdog(fx.tester);
    fx.jogBothAxes();
    fx.tester.state.test.phase = TestPhase::running;
    fx.run(1, true);
    // A link lost and made again between two beats, unseen by the program's client.
    fx.controller().linkLost(fx.host.now() * 86400.0);
    // Advancing the controller half a second past the loss, with no host tick, lets its program
    // stop both axes before the next beat.
    fx.controller().advance(fx.host.now() * 86400.0 + 0.5);
    EXPECT_TRUE(fx.bothAxesOff());
    try {
        fx.run(1.5, true);
        ADD_FAILURE() << "the heartbeat must tell that the watchdog stopped the machine";
    } catch (const ControllerError& error) {
        EXPECT_EQ(error.title, "Controller watchdog");
    }
    // After the error the watchdog is no longer taken as armed.
    EXPECT_FALSE(fx.tester.state.controller.watchdogArmed);
}

// Without the installation flag, loading and tending send nothing and leave the timer off.
TEST(ControllerWatchdog, WithoutTheMarkerNothingIsSent) {
    RigFixture fx(Link::ethernet);
    loadControllerWatchdog(fx.tester);
    fx.tester.state.test.phase = TestPhase::running;
    tendControllerWatchdog(fx.tester);
    EXPECT_TRUE(fx.sent().empty());
    EXPECT_FALSE(fx.tester.timers.watchdogTimer.enabled());
}

// On PCI the watchdog is refused outright; on Ethernet a refused "DL" fails the download. Either
// way one message is shown, the timer stays off and no heartbeat follows.
TEST(ControllerWatchdog, LeftOffAndSaidSoWhenItCannotBeLoaded) {
    struct Case {
        Link link;
        const char* refusedCommand;  // the download's command the controller refuses, if any
        const char* told;
    };
    for (const auto& c : {Case{Link::pci, nullptr, "needs the Ethernet controller"},
                          Case{Link::ethernet, "DL", "could not be downloaded"}}) {
        RigFixture fx(c.link);
        fx.tester.state.installation.controllerWatchdog = true;
        if (c.refusedCommand) fx.controller().injectFault(sim::ControllerFault::errorReply, c.refusedCommand);
        const auto messages = testing::answerEveryMessage(fx.tester);
        loadControllerWatchdog(fx.tester);
        ASSERT_EQ(messages->size(), 1u) << c.told;
        EXPECT_NE(messages->front().text.find(c.told), std::string::npos) << messages->front().text;
        EXPECT_FALSE(fx.tester.timers.watchdogTimer.enabled());
        fx.tester.state.test.phase = TestPhase::running;
        // Counted after loading, so only what the tend call sends is compared.
        const auto sentBefore = fx.sent().size();
        tendControllerWatchdog(fx.tester);
        EXPECT_EQ(fx.sent().size(), sentBefore) << "no heartbeat for a watchdog that is not there";
    }
}

}  // namespace
}  // namespace gt
