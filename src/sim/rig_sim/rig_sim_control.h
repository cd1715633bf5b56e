#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/acquisition/modbus_server.h"
#include "sim/simulated_devices.h"

namespace gt::sim {

// What a person testing against gear-rig-sim says to the rig behind its controller, one line at
// a time (its command line's --fault, its control port, its standard input):
//   [rig] WORDS...  a script's "rig" step that acts on the controller's side of the rig;
//                   answered "ok", or "error: WHY"
//   state           the rig now, one item a line (see rigStateLines), then "ok"
// Only the controller is served, so the steps that act on the other simulated devices (the
// acquisition unit and its signals, the sound analyzer, the center-distance slide) are refused.
class RigSimControl {
public:
    // `clock` is the rig time now, in seconds; `clients` counts the controller's clients.
    RigSimControl(SimulatedRigDevices& rig, std::function<double()> clock, std::function<int()> clients);

    // The answer to one line, every line of it ended by "\n".
    std::string answer(std::string_view line);
    // A script's rig step (the words after "rig"): an error text, empty when done.
    std::string rigStep(std::string_view words);
    // The rig's Modbus module, when served: "fault modbus silent" silences it, "repair" and
    // "fault modbus answers" make it answer again, and "state" adds the signals it serves.
    void serveModbus(ModbusServer* server) { modbus_ = server; }

private:
    std::string modbusStep(const std::vector<std::string>& words);
    std::string modbusStateLines();

    ModbusServer* modbus_ = nullptr;
    SimulatedRigDevices& rig_;
    std::function<double()> clock_;
    std::function<int()> clients_;
};

// The rig at `seconds` (the caller holds the rig's mutex), one item a line:
//   time SECONDS
//   axis X|Y position COUNTS speed COUNTS/S motion none|jog|position|stopping motor on|off
//   fault WORDS     one line for each lasting fault, in the words that inject it
//   clients N
// The one-shot faults (controller, recording) are not shown: they are spent on the command
// they meet.
std::vector<std::string> rigStateLines(SimulatedRig& rig, double seconds, int clients);

}  // namespace gt::sim
