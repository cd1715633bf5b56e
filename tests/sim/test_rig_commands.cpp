/*
 * Drives the operator script's rig commands through runRigCommand, which takes the simulated
 * devices and a list of words and returns an empty string on success or a message naming the form
 * it expects. The fixture builds one set of SimulatedRigDevices on a VirtualHost, and run hands it
 * the controller, acquisition, analog signals, analyzer, slide and digital I/O on each call. One
 * test checks the messages for malformed commands; the others check what an accepted command
 * changes: torque monitor volts, controller replies, acquisition and board call results, and the
 * slide's position and encoder count.
 */
#include <gtest/gtest.h>

#include "core/virtual_host.h"
#include "sim/acquisition/simulated_acquisition.h"
#include "sim/rig/rig_commands.h"
#include "sim/rig/rig_signals.h"
#include "sim/simulated_devices.h"

namespace gt::sim {
namespace {

struct RigCommands : ::testing::Test {
    VirtualHost host{46027.5};
    SimulatedRigDevices devices{host, {}};
    // A shorter name for the devices' acquisition, the same object run passes on.
    SimulatedAcquisition& acquisition = devices.acquisition;

    std::string run(const std::vector<std::string>& words) {
        return runRigCommand({devices.controller, acquisition, devices.analogSignals, devices.analyzer, devices.slide,
                              devices.digitalIo},
                             words);
    }
};

TEST_F(RigCommands, WrongCommandsSayWhatIsExpected) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // Each row is refused with its message: teeth must be whole numbers from 1 to 1000, so 0, 3e9
    // and 30.5 fail, and word lists that are too short, too long or hold an unknown word get the
    // full form back.
    for (const auto& [words, error] : std::vector<Case>{
             {{"shove", "0.4"}, "the simulated rig knows no command 'shove'"},
             {{"teeth", "32"}, "rig teeth takes the teeth of the left and the right gear"},
             {{"teeth", "0", "32"}, "rig teeth: the numbers of teeth must be whole numbers from 1 to 1000"},
             {{"teeth", "3e9", "o"}, "rig teeth: the numbers of teeth must be whole numbers from 1 to 1000"},
             {{"teeth", "30", "30.5"}, "rig teeth: the numbers of teeth must be whole numbers from 1 to 1000"},
             {{"fault", "smoke"},
              "rig fault takes controller, acquisition, recording, motor, axis, ratchet, spindle, speed, wear, "
              "analyzer "
              "or encoder"},
             {{"fault", "recording", "slow"}, "rig fault recording takes never-ends or short-upload"},
             {{"fault", "motor", "no-torque", "Z"}, "rig fault motor takes no-torque or torque-back, then X or Y"},
             {{"fault", "motor", "no-torque"}, "rig fault motor takes no-torque or torque-back, then X or Y"},
             {{"fault", "axis", "never-stops"}, "rig fault axis takes never-stops, then X or Y"},
             {{"fault", "ratchet", "3"}, "rig fault ratchet takes nothing more"},
             {{"fault", "spindle", "smoke"}, "rig fault spindle takes overheat"},
             {{"fault", "speed"}, "rig fault speed takes loss or over"},
             {{"fault", "speed", "loss", "X"}, "rig fault speed takes loss or over"},
             {{"fault", "wear", "fast"}, "rig fault wear takes run-away"},
             {{"fault", "analyzer", "deaf"}, "rig fault analyzer takes absent, refusing, hanging, dying or malformed"},
             {{"fault", "controller", "smoke"},
              "rig fault controller takes error-reply, no-reply or drop-link [COMMAND]"},
             {{"fault", "acquisition", "call", "explode"},
              "rig fault acquisition call: no driver call is named explode"},
             {{"fault", "acquisition", "call", "open", "3e9"},
              "rig fault acquisition call: the code must be a whole number that fits 32 bits"},
             {{"load", "Y", "up", "50"}, "rig load takes X or Y, then back or front and a torque in in-lb, or off"},
             {{"load", "Y", "back", "-50"}, "rig load takes X or Y, then back or front and a torque in in-lb, or off"},
             {{"load", "Z", "off"}, "rig load takes X or Y, then back or front and a torque in in-lb, or off"},
             {{"monitor", "X", "0", "200"},
              "rig monitor takes X or Y, then the slope (in-lb per volt, not 0) and the intercept (in-lb)"},
             {{"seals", "hot"}, "rig seals takes cold or warm"},
             {{"slide", "to"}, "rig slide takes to or by, a distance, and mm (the default) or in"},
             {{"slide", "by", "-3", "cm"}, "rig slide takes to or by, a distance, and mm (the default) or in"},
             {{"slide", "to", "far"}, "rig slide takes to or by, a distance, and mm (the default) or in"},
             {{"fault", "encoder", "lost"}, "rig fault encoder takes not-initialized or call NAME [CODE]"},
             {{"fault", "encoder", "call", "dRead"},
              "rig fault encoder call: no board call is named dRead (dConfigPort, dOut or dIn)"},
             {{"fault", "encoder", "call", "dIn", "2.5"}, "rig fault encoder call: the code must be a whole number"},
         })
        EXPECT_EQ(run(words), error);
}

// A held load shows on a motor under control through the monitor line the script gives it; the
// left line counts toward the back as positive, the right one toward the front.
TEST_F(RigCommands, KnownLoadsShowThroughTheMonitorLine) {
    auto& rig = devices.rig;
    auto& signals = devices.analogSignals;
    // Loads show only on a motor under control, so both axes are servoed before any load is set.
    for (int axis : {axisX, axisY}) rig.servoHere(axis);
    // Worked line for Y with slope -80 and intercept 200: volts are (torque - 200) / -80, a back
    // load of 40 counts as -40 on the right line and gives 3 V, a front load of 40 gives 2 V, and
    // no load gives 2.5 V; the left axis keeps the monitor line the devices were built with.
    ASSERT_EQ(run({"monitor", "Y", "-80", "200"}), "");
    ASSERT_EQ(run({"load", "X", "back", "50"}), "");
    ASSERT_EQ(run({"load", "Y", "back", "40"}), "");
    EXPECT_NEAR(signals.torqueMonitorVolts(axisX), (50 + 199.4922) / 81.0944, 1e-9);
    EXPECT_NEAR(signals.torqueMonitorVolts(axisY), (-40 - 200) / -80.0, 1e-9);
    ASSERT_EQ(run({"load", "Y", "front", "40"}), "");
    EXPECT_NEAR(signals.torqueMonitorVolts(axisY), (40 - 200) / -80.0, 1e-9);
    ASSERT_EQ(run({"load", "Y", "off"}), "");
    EXPECT_NEAR(signals.torqueMonitorVolts(axisY), 2.5, 1e-9);
}

TEST_F(RigCommands, ControllerFaultsMeetTheNamedCommand) {
    // The error-reply fault names TPX, so only TPX answers "?" while TPY still answers.
    ASSERT_EQ(run({"fault", "controller", "error-reply", "TPX"}), "");
    EXPECT_NE(devices.controller.execute("TPY", 0).text, "?");
    EXPECT_EQ(devices.controller.execute("TPX", 0).text, "?");
    // Named without a command, drop-link meets TPY, the next command sent, whose response is
    // marked as a dropped link instead of carrying text.
    ASSERT_EQ(run({"fault", "controller", "drop-link"}), "");
    EXPECT_EQ(devices.controller.execute("TPY", 0).kind, ControllerResponse::Kind::linkDropped);
}

TEST_F(RigCommands, AcquisitionFaultsFailTheNamedCall) {
    // The first open after the fault returns -1 and the second succeeds, so the fault fails a
    // single call.
    ASSERT_EQ(run({"fault", "acquisition", "call", "open", "-7"}), "");
    EXPECT_EQ(acquisition.open(SimulatedAcquisition::unitName), -1);
    EXPECT_GE(acquisition.open(SimulatedAcquisition::unitName), 0);
}

// The slide is moved in millimetres or inches; its encoder finds its position on the reference
// mark, forgets it on the fault, and fails the named board call once.
TEST_F(RigCommands, TheSlideMovesAndItsEncoderFailsOnDemand) {
    auto& slide = devices.slide;
    // Moving 3 mm from the start leaves the encoder count at 0; going to 4 in sets it to 101600,
    // that is 101.6 mm at 1000 counts per mm, as the 99 mm move giving 99000 confirms.
    ASSERT_EQ(run({"slide", "by", "3"}), "");
    EXPECT_DOUBLE_EQ(slide.positionMm(), CenterDistanceSlide::startMm + 3);
    EXPECT_EQ(slide.encoderCount(), 0u);
    ASSERT_EQ(run({"slide", "to", "4", "in"}), "");
    EXPECT_EQ(slide.encoderCount(), 101600u);
    // The not-initialized fault drops the count to 0, and the next move restores it.
    ASSERT_EQ(run({"fault", "encoder", "not-initialized"}), "");
    EXPECT_EQ(slide.encoderCount(), 0u);
    ASSERT_EQ(run({"slide", "to", "99"}), "");
    EXPECT_EQ(slide.encoderCount(), 99000u);

    // The fault makes the first dIn return 7; the next dIn returns wrongDirection instead, so the
    // fault met one call.
    ASSERT_EQ(run({"fault", "encoder", "call", "dIn", "7"}), "");
    std::uint16_t value = 0;
    EXPECT_EQ(devices.digitalIo.dIn(1, digitalIoPort::firstPortA, value), 7);
    EXPECT_EQ(devices.digitalIo.dIn(1, digitalIoPort::firstPortA, value), digitalIoResult::wrongDirection);
}

}  // namespace
}  // namespace gt::sim
