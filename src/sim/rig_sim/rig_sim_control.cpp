/*
 * Turns control lines into rig steps or a state report for the simulated rig behind gear-rig-sim.
 * answer splits off "state", strips a leading "rig" and hands the rest to rigStep. rigStep refuses
 * steps for devices this program does not serve and handles the Modbus fault itself. Any other
 * step advances the rig to the clock's time and then runs through runRigCommand. The rig's mutex
 * is held while the rig advances and while its state and signals are read.
 */
#include "sim/rig_sim/rig_sim_control.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>

#include "sim/rig/rig_commands.h"

namespace gt::sim {

namespace {

std::vector<std::string> wordsOf(std::string_view line) {
    // Splits on whitespace, so runs of spaces and tabs give no empty words.
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The device that a rig step acts on when gear-rig-sim does not serve it; empty when it does.
std::string deviceNotServed(const std::vector<std::string>& words) {
    static const std::map<std::string, std::string> steps = {{"monitor", "the torque monitors of the acquisition unit"},
                                                             {"seals", "the shaft seals' drag on the signals"},
                                                             {"slide", "the center-distance slide"}};
    static const std::map<std::string, std::string> faults = {{"acquisition", "the acquisition unit"},
                                                              {"spindle", "the spindle temperatures"},
                                                              {"analyzer", "the sound analyzer"},
                                                              {"encoder", "the center-distance slide's encoder"}};
    if (words.empty()) return {};
    // The first word is looked up among the steps first; only "fault" with a second word is
    // checked against the fault table, so "fault" alone passes on.
    if (auto step = steps.find(words[0]); step != steps.end()) return step->second;
    if (words[0] == "fault" && words.size() > 1)
        if (auto fault = faults.find(words[1]); fault != faults.end()) return fault->second;
    return {};
}

const char* motionName(AxisMotion::Profile profile) {
    switch (profile) {
        case AxisMotion::Profile::jog: return "jog";
        case AxisMotion::Profile::position: return "position";
        case AxisMotion::Profile::stopping: return "stopping";
        // Profile::none and any value outside the listed enumerators both give "none".
        case AxisMotion::Profile::none: break;
    }
    return "none";
}

}  // namespace

RigSimControl::RigSimControl(SimulatedRigDevices& rig, std::function<double()> clock, std::function<int()> clients)
    : rig_(rig), clock_(std::move(clock)), clients_(std::move(clients)) {}

std::string RigSimControl::rigStep(std::string_view line) {
    const auto words = wordsOf(line);
    // words[1] is read only for "fault", and deviceNotServed matches a fault only when a second
    // word exists.
    if (const auto device = deviceNotServed(words); !device.empty())
        return "rig " + words[0] + (words[0] == "fault" ? " " + words[1] : std::string()) +
               " is not served by gear-rig-sim: it acts on " + device +
               ", which only gear-tester's own simulated rig (--rig sim) has";
    // The Modbus fault is handled before the rig is advanced, as runRigCommand's fault table has
    // no "modbus" entry.
    if (words.size() > 1 && words[0] == "fault" && words[1] == "modbus") return modbusStep(words);
    // "repair" also makes a silenced Modbus module answer again, then goes on to the rig's own
    // repair.
    if (modbus_ && !words.empty() && words[0] == "repair") modbus_->setSilent(false);
    {
        // A fault takes effect from now: the rig first moves on to now as it was.
        std::lock_guard lock(rig_.rig.mutex());
        rig_.rig.advanceTo(clock_());
    }
    // The lock above is released before this call, as the handlers take the rig's mutex
    // themselves.
    return runRigCommand(
        {rig_.controller, rig_.acquisition, rig_.analogSignals, rig_.analyzer, rig_.slide, rig_.digitalIo}, words);
}

std::string RigSimControl::modbusStep(const std::vector<std::string>& words) {
    if (!modbus_) return "rig fault modbus: gear-rig-sim serves no Modbus module (--modbus-port)";
    if (words.size() != 3 || (words[2] != "silent" && words[2] != "answers"))
        return "rig fault modbus takes silent or answers";
    modbus_->setSilent(words[2] == "silent");
    return {};
}

std::string RigSimControl::answer(std::string_view line) {
    const auto words = wordsOf(line);
    if (words.empty()) return {};
    // Only a lone "state" is a report; "state X" goes to rigStep as a step.
    if (words.size() == 1 && words[0] == "state") {
        std::string text;
        {
            std::lock_guard lock(rig_.rig.mutex());
            // rigStateLines advances and reads the rig, so it runs inside the lock, as it requires
            // of its caller.
            for (const auto& item : rigStateLines(rig_.rig, clock_(), clients_())) text += item + "\n";
        }
        // The Modbus lines are built after the lock is released because modbusStateLines takes the
        // same mutex.
        if (modbus_) text += modbusStateLines();
        return text + "ok\n";
    }
    // Drops the text up to and including the first "rig", so "  rig fault motor no-torque X"
    // becomes " fault motor no-torque X"; since words[0] is "rig", that first match is the leading
    // word.
    if (words[0] == "rig") line.remove_prefix(line.find("rig") + 3);
    const auto error = rigStep(line);
    // An empty error means "ok\n"; otherwise the reason follows "error: ".
    return error.empty() ? "ok\n" : "error: " + error + "\n";
}

// What the Modbus module serves, noise-free: the motors' torques and the seals' drag on them as
// the monitors carry it (in-lb), and the temperatures (°C) of the mesh (the infrared probe's),
// the second thermocouple and the spindle.
std::string RigSimControl::modbusStateLines() {
    char text[200];
    const auto& signals = rig_.analogSignals;
    {
        std::lock_guard lock(rig_.rig.mutex());
        // The text holds at most 199 characters; snprintf cuts anything longer.
        std::snprintf(text, sizeof text,
                      "torque X %.2f Y %.2f\nseal-drag X %.2f Y %.2f\ntemperature mesh %.2f second %.2f spindle %.2f\n",
                      signals.motorTorque(0), signals.motorTorque(1), signals.sealDragTorque(0),
                      signals.sealDragTorque(1), signals.meshCelsius(), signals.secondCelsius(),
                      signals.spindleCelsius());
    }
    return std::string(text) + (modbus_->silent() ? "fault modbus silent\n" : "");
}

std::vector<std::string> rigStateLines(SimulatedRig& rig, double seconds, int clients) {
    // Advancing first makes the position and speed those at `seconds`.
    rig.advanceTo(seconds);
    char time[40];
    std::snprintf(time, sizeof time, "time %.3f", rig.time());
    std::vector<std::string> lines{time};
    for (int index : {axisX, axisY}) {
        const auto& axis = rig.axis(index);
        lines.push_back(std::string("axis ") + (index == axisX ? "X" : "Y") + " position " +
                        std::to_string(rig.positionCounter(index)) + " speed " +
                        std::to_string(std::lround(rig.velocityCounts(index))) + " motion " +
                        motionName(axis.motion.profile()) + " motor " + (axis.motorOn ? "on" : "off"));
    }
    for (int index : {axisX, axisY}) {
        const std::string letter = index == axisX ? "X" : "Y";
        if (rig.amplifierDead(index)) lines.push_back("fault motor no-torque " + letter);
        if (rig.ignoresStops(index)) lines.push_back("fault axis never-stops " + letter);
    }
    // The share is compared exactly with 1; 0.3 gives "fault speed loss" and 1.7 "fault speed
    // over".
    if (rig.driveSpeedShare() != 1)
        lines.push_back(rig.driveSpeedShare() < 1 ? "fault speed loss" : "fault speed over");
    if (rig.wearRunsAway()) lines.push_back("fault wear run-away");
    lines.push_back("clients " + std::to_string(clients));
    return lines;
}

}  // namespace gt::sim
