// gear-rig-sim's faults and state for a person testing against it: from its command line, its
// control port and its standard input, as seen by a controller client.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "core/numeric_text.h"
#include "net/tcp_controller_connection.h"
#include "support/rig_sim_process.h"

namespace gt {
namespace {

using testing::LineClient;
using testing::RigSimProcess;

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string lineStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (const auto& line : lines)
        if (line.rfind(start, 0) == 0) return line;
    return {};
}

TEST(GearRigSimControl, FaultsFromEveryChannelActOnTheControllerAndShowInTheState) {
    RigSimProcess rig(GT_RIG_SIM_BINARY, {"--fault", "speed loss", "--control-port", "0", "--stdin"});
    ASSERT_FALSE(rig.address().empty());
    ASSERT_GE(rig.controlPort(), 0) << "gear-rig-sim did not say where it takes control lines";
    TcpControllerConnection controller;
    controller.setAddress(rig.address());
    auto send = [&](const std::string& command) { return controller.command(command, "\r", ":", true); };
    // The X axis's speed once a ramp is over: two readings 50 ms apart alike. The ramps take
    // milliseconds of the rig's clock; the bound is for a busy machine.
    auto settledSpeed = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        double last = numericValue(send("TVX"));
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const double now = numericValue(send("TVX"));
            if (now == last || std::chrono::steady_clock::now() > deadline) return now;
            last = now;
        }
    };

    // The fault of the command line: the driving motor holds 30 % of its jog speed.
    send("SHX");
    send("JGX=10000");
    send("BGX");
    const double jogSpeed = settledSpeed();
    EXPECT_GT(jogSpeed, 1500);
    EXPECT_LT(jogSpeed, 5000);

    // One on standard input: the axis no longer stops.
    rig.writeLine("fault axis never-stops X");
    EXPECT_EQ(rig.readLine(), "ok");
    send("STX");
    EXPECT_GT(settledSpeed(), 1500) << "the axis stopped";

    // One on the control port: the next command is refused.
    LineClient control(rig.controlPort());
    EXPECT_EQ(control.ask("rig fault controller error-reply"), std::vector<std::string>{"ok"});
    EXPECT_THROW(send("TPX"), ControllerError);

    const auto state = control.ask("state");
    ASSERT_FALSE(state.empty());
    EXPECT_EQ(state.back(), "ok");
    EXPECT_NE(lineStarting(state, "time "), "");
    const auto axisX = lineStarting(state, "axis X position ");
    EXPECT_NE(axisX.find(" motion jog motor on"), std::string::npos) << axisX;
    EXPECT_NE(lineStarting(state, "axis Y position "), "");
    EXPECT_TRUE(has(state, "fault speed loss"));
    EXPECT_TRUE(has(state, "fault axis never-stops X"));
    EXPECT_TRUE(has(state, "clients 1"));

    // The same state on standard input; repair ends the lasting faults.
    rig.writeLine("repair");
    EXPECT_EQ(rig.readLine(), "ok");
    rig.writeLine("state");
    std::vector<std::string> repaired;
    for (auto line = rig.readLine(); !line.empty(); line = line == "ok" ? std::string() : rig.readLine())
        repaired.push_back(line);
    EXPECT_EQ(lineStarting(repaired, "fault "), "");
    EXPECT_EQ(repaired.back(), "ok");
}

TEST(GearRigSimControl, WordsItCannotServeAreRefusedWithTheirReason) {
    RigSimProcess rig(GT_RIG_SIM_BINARY, {"--control-port", "0"});
    LineClient control(rig.controlPort());
    for (const auto& [line, reason] : {std::pair{"fault spindle overheat", "not served by gear-rig-sim"},
                                       std::pair{"rig slide to 100", "not served by gear-rig-sim"},
                                       std::pair{"fault motor sideways X", "rig fault motor takes"},
                                       std::pair{"fault modbus silent", "serves no Modbus module (--modbus-port)"},
                                       std::pair{"shake", "knows no command 'shake'"}}) {
        const auto answer = control.ask(line);
        ASSERT_EQ(answer.size(), 1u) << line;
        EXPECT_EQ(answer[0].rfind("error: ", 0), 0u) << answer[0];
        EXPECT_NE(answer[0].find(reason), std::string::npos) << answer[0];
    }
}

// With its Modbus module, "state" gives the signals the module serves, and the module is
// silenced and brought back by words.
TEST(GearRigSimControl, TheModbusModuleIsSilencedAndBroughtBackByItsWords) {
    RigSimProcess rig(GT_RIG_SIM_BINARY, {"--control-port", "0", "--modbus-port", "0"});
    ASSERT_GT(rig.modbusPort(), 0);
    LineClient control(rig.controlPort());
    auto state = control.ask("state");
    EXPECT_EQ(lineStarting(state, "torque X ").substr(0, 9), "torque X ");
    EXPECT_EQ(lineStarting(state, "seal-drag X ").substr(0, 12), "seal-drag X ");
    EXPECT_EQ(lineStarting(state, "temperature mesh ").substr(0, 17), "temperature mesh ");
    EXPECT_FALSE(has(state, "fault modbus silent"));
    for (const auto& [line, silent] :
         {std::pair{"fault modbus silent", true}, std::pair{"repair", false},
          std::pair{"rig fault modbus silent", true}, std::pair{"fault modbus answers", false}}) {
        EXPECT_EQ(control.ask(line).back(), "ok") << line;
        EXPECT_EQ(has(control.ask("state"), "fault modbus silent"), silent) << line;
    }
    const auto refused = control.ask("fault modbus loud");
    EXPECT_NE(refused.back().find("rig fault modbus takes silent or answers"), std::string::npos) << refused.back();
}

}  // namespace
}  // namespace gt
