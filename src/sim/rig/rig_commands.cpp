/*
 * Runs one operator-script "rig" step. The first word picks a handler from a static table, and
 * "fault" picks again on the second word. Each handler checks its word count and values, returns
 * usage text when they do not fit and returns empty text when it has acted. Handlers that change
 * the rig model or its signals hold the model's mutex. Controller, acquisition and analyzer faults
 * are passed on without taking it here.
 */
#include "sim/rig/rig_commands.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "core/numeric_text.h"
#include "sim/rig/slide_commands.h"

namespace gt::sim {

namespace {

using Words = std::vector<std::string>;
using Command = std::function<std::string(RigUnderScript&, const Words&)>;

// A whole number of a script's words within [low, high]; none for anything else.
std::optional<int> wholeNumber(const std::string& word, int low, int high) {
    const double value = numericValue(word);
    // The negated range test also rejects NaN, since every comparison with NaN is false; the floor
    // test rejects fractions such as 2.5.
    if (!(value >= low && value <= high) || value != std::floor(value)) return std::nullopt;
    // The value lies within int bounds, so the cast is defined.
    return static_cast<int>(value);
}

std::string gearTeeth(RigUnderScript& rig, const Words& w) {
    // w[0] is the command word, so three words are the command and two tooth counts.
    if (w.size() != 3) return "rig teeth takes the teeth of the left and the right gear";
    constexpr int mostTeeth = 1000;
    const auto left = wholeNumber(w[1], 1, mostTeeth);
    const auto right = wholeNumber(w[2], 1, mostTeeth);
    if (!left || !right)
        return "rig teeth: the numbers of teeth must be whole numbers from 1 to " + std::to_string(mostTeeth);
    std::lock_guard lock(rig.controller.rig().mutex());
    rig.controller.rig().setGearTeeth(*left, *right);
    return {};
}

// "free-play COUNTS" for every tooth of the right gear, "free-play tooth N COUNTS" for one.
std::string freePlay(RigUnderScript& rig, const Words& w) {
    constexpr int mostCounts = 100000;
    auto& model = rig.controller.rig();
    std::lock_guard lock(model.mutex());
    if (w.size() == 2) {
        const auto counts = wholeNumber(w[1], 0, mostCounts);
        if (!counts) return "rig free-play: the counts must be a whole number from 0 to " + std::to_string(mostCounts);
        // Setting one value for all teeth also drops any per-tooth values set before.
        model.setFreePlay(*counts);
        return {};
    }
    if (w.size() == 4 && w[1] == "tooth") {
        // The tooth's upper bound is the right gear's current tooth count, read under the lock.
        const auto tooth = wholeNumber(w[2], 1, model.gearTeeth(axisY));
        const auto counts = wholeNumber(w[3], 0, mostCounts);
        if (!tooth || !counts)
            return "rig free-play tooth: a tooth of the right gear (1 to " + std::to_string(model.gearTeeth(axisY)) +
                   ") and whole counts from 0 to " + std::to_string(mostCounts);
        model.setToothFreePlay(*tooth, *counts);
        return {};
    }
    return "rig free-play takes COUNTS, or tooth N COUNTS";
}

std::string controllerFault(RigUnderScript& rig, const Words& w) {
    // Built once; after the count check, at() cannot throw.
    static const std::map<std::string, ControllerFault> faults = {{"error-reply", ControllerFault::errorReply},
                                                                  {"no-reply", ControllerFault::noReply},
                                                                  {"drop-link", ControllerFault::dropLink}};
    if (w.size() < 3 || !faults.count(w[2]))
        return "rig fault controller takes error-reply, no-reply or drop-link [COMMAND]";
    // An optional fourth word names the command the fault applies to; when it is absent an empty
    // string is passed.
    rig.controller.injectFault(faults.at(w[2]), w.size() > 3 ? w[3] : std::string{});
    return {};
}

std::string acquisitionFault(RigUnderScript& rig, const Words& w) {
    // A missing word becomes empty and falls through to the usage text.
    const std::string what = w.size() > 2 ? w[2] : "";
    if (what == "no-scans") {
        rig.acquisition.deliverNoScans();
    } else if (what == "stall") {
        rig.acquisition.stallNextTransfer();
    } else if (what == "disconnect") {
        rig.acquisition.setDisconnected(true);
    } else if (what == "call" && w.size() >= 4) {
        try {
            if (w.size() > 4) {
                // The bounds span all of int32, so any accepted code fits the driver's code type.
                const auto code = wholeNumber(w[4], std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max());
                if (!code) return "rig fault acquisition call: the code must be a whole number that fits 32 bits";
                rig.acquisition.failNextCall(w[3], *code);
            } else {
                rig.acquisition.failNextCall(w[3]);
            }
        } catch (const std::invalid_argument&) {
            return "rig fault acquisition call: no driver call is named " + w[3];
        }
    } else {
        return "rig fault acquisition takes no-scans, stall, disconnect or call NAME [CODE]";
    }
    return {};
}

std::string recordingFault(RigUnderScript& rig, const Words& w) {
    static const std::map<std::string, RecordingFault> faults = {{"never-ends", RecordingFault::neverEnds},
                                                                 {"short-upload", RecordingFault::shortUpload}};
    if (w.size() != 3 || !faults.count(w[2])) return "rig fault recording takes never-ends or short-upload";
    rig.controller.injectFault(faults.at(w[2]));
    return {};
}

// The axis of an axis letter; none for anything else.
std::optional<int> axisNamed(const std::string& word) {
    // Only the capital letters are accepted.
    if (word == "X") return axisX;
    if (word == "Y") return axisY;
    return std::nullopt;
}

// The axis letter that is a script's last word; none for anything else.
std::optional<int> axisLetter(const Words& w, std::size_t at) {
    // The letter must be the last word at index `at`. With `at` = 3, the step is exactly "fault
    // motor KIND AXIS".
    if (w.size() != at + 1) return std::nullopt;
    return axisNamed(w[at]);
}

std::string motorFault(RigUnderScript& rig, const Words& w) {
    const auto axis = axisLetter(w, 3);
    // A missing axis short-circuits the test before w[2] is read, so a short step never indexes
    // past the words.
    if (!axis || (w[2] != "no-torque" && w[2] != "torque-back"))
        return "rig fault motor takes no-torque or torque-back, then X or Y";
    std::lock_guard lock(rig.controller.rig().mutex());
    // "no-torque" marks the amplifier dead; "torque-back" clears that.
    rig.controller.rig().setAmplifierDead(*axis, w[2] == "no-torque");
    return {};
}

std::string axisFault(RigUnderScript& rig, const Words& w) {
    const auto axis = axisLetter(w, 3);
    if (!axis || w[2] != "never-stops") return "rig fault axis takes never-stops, then X or Y";
    std::lock_guard lock(rig.controller.rig().mutex());
    rig.controller.rig().ignoreStops(*axis);
    return {};
}

std::string ratchetFault(RigUnderScript& rig, const Words& w) {
    if (w.size() != 2) return "rig fault ratchet takes nothing more";
    // More than the two teeth at which the program stops a test.
    constexpr int slippedTeeth = 3;
    std::lock_guard lock(rig.controller.rig().mutex());
    // In the rig model, the follower slips by teeth × counts per revolution / its own tooth count,
    // against its velocity: 3 teeth of a 32-tooth gear at 4096 counts is 384 counts.
    rig.controller.rig().ratchet(slippedTeeth);
    return {};
}

std::string spindleFault(RigUnderScript& rig, const Words& w) {
    if (w.size() != 3 || w[2] != "overheat") return "rig fault spindle takes overheat";
    std::lock_guard lock(rig.controller.rig().mutex());
    rig.signals.overheatSpindle();
    return {};
}

std::string speedFault(RigUnderScript& rig, const Words& w) {
    // Well outside the half to one and a half times the set speed that a test runs on with.
    static const std::map<std::string, double> shares = {{"loss", 0.3}, {"over", 1.7}};
    if (w.size() != 3 || !shares.count(w[2])) return "rig fault speed takes loss or over";
    std::lock_guard lock(rig.controller.rig().mutex());
    // In the rig model, this share scales the driving axis's jog and stop speeds, not position
    // moves.
    rig.controller.rig().setDriveSpeedShare(shares.at(w[2]));
    return {};
}

std::string wearFault(RigUnderScript& rig, const Words& w) {
    if (w.size() != 3 || w[2] != "run-away") return "rig fault wear takes run-away";
    std::lock_guard lock(rig.controller.rig().mutex());
    // Multiplies the usual wear rate by 1000 until a repair.
    rig.controller.rig().runAwayWear();
    return {};
}

std::string analyzerFault(RigUnderScript& rig, const Words& w) {
    static const std::map<std::string, AnalyzerFault> faults = {{"absent", AnalyzerFault::absent},
                                                                {"refusing", AnalyzerFault::refusing},
                                                                {"hanging", AnalyzerFault::hanging},
                                                                {"dying", AnalyzerFault::dying},
                                                                {"malformed", AnalyzerFault::malformed}};
    if (w.size() != 3 || !faults.count(w[2]))
        return "rig fault analyzer takes absent, refusing, hanging, dying or malformed";
    rig.analyzer.injectFault(faults.at(w[2]));
    return {};
}

std::string repair(RigUnderScript& rig, const Words& w) {
    if (w.size() != 1) return "rig repair takes no words";
    std::lock_guard lock(rig.controller.rig().mutex());
    // The model's repair clears dead amplifiers, ignored stops, the speed share and the wear rate;
    // teeth, free play and held loads stay as set.
    rig.controller.rig().repair();
    rig.signals.coolSpindle();
    rig.analyzer.repair();
    return {};
}

// "rig load X back 50": the operator's arm and weights on a spindle, pulling toward the back or
// the front of the machine. The left motor's line counts toward the back as positive, the right
// motor's toward the front.
std::string heldLoad(RigUnderScript& rig, const Words& w) {
    const auto axis = w.size() >= 3 ? axisNamed(w[1]) : std::nullopt;
    const bool off = w.size() == 3 && w[2] == "off";
    const bool directed = w.size() == 4 && (w[2] == "back" || w[2] == "front") && isNumberText(w[3]);
    // A negative torque is rejected; only the back or front word sets its sign.
    if (!axis || !(off || directed) || (directed && numericValue(w[3]) < 0))
        return "rig load takes X or Y, then back or front and a torque in in-lb, or off";
    double torque = off ? 0 : numericValue(w[3]);
    // "X back 50" keeps +50, "Y back 50" becomes -50 and "X front 50" becomes -50, matching the
    // two motors' opposite line directions.
    if (directed && (w[2] == "back") != (*axis == axisX)) torque = -torque;
    std::lock_guard lock(rig.controller.rig().mutex());
    rig.controller.rig().setHeldLoad(*axis, torque);
    return {};
}

// "rig monitor Y -80 200": the motor's torque monitor follows in-lb = -80 x volts + 200 from now on.
std::string monitorLine(RigUnderScript& rig, const Words& w) {
    // When there are not exactly four words the axis is empty, which short-circuits the test
    // before w[2] and w[3] are read.
    const auto axis = w.size() == 4 ? axisNamed(w[1]) : std::nullopt;
    if (!axis || !isNumberText(w[2]) || !isNumberText(w[3]) || numericValue(w[2]) == 0)
        return "rig monitor takes X or Y, then the slope (in-lb per volt, not 0) and the intercept (in-lb)";
    std::lock_guard lock(rig.controller.rig().mutex());
    // Stored as {slope, intercept} for that axis; later samples of its monitor use this line.
    rig.signals.settings().torqueMonitor[*axis] = {numericValue(w[2]), numericValue(w[3])};
    return {};
}

std::string seals(RigUnderScript& rig, const Words& w) {
    if (w.size() != 2 || (w[1] != "cold" && w[1] != "warm")) return "rig seals takes cold or warm";
    std::lock_guard lock(rig.controller.rig().mutex());
    if (w[1] == "cold")
        rig.signals.coolSeals();
    else
        rig.signals.warmSeals();
    return {};
}

// All the words are handed on to the slide's own parser.
std::string slide(RigUnderScript& rig, const Words& w) { return moveSlide(rig.slide, w); }

std::string slideEncoderFault(RigUnderScript& rig, const Words& w) { return encoderFault(rig.slide, rig.digitalIo, w); }

std::string fault(RigUnderScript& rig, const Words& w) {
    // Each handler gets the full words, with "fault" still at w[0] and the device at w[1].
    static const std::map<std::string, Command> faults = {{"controller", controllerFault},
                                                          {"acquisition", acquisitionFault},
                                                          {"recording", recordingFault},
                                                          {"motor", motorFault},
                                                          {"axis", axisFault},
                                                          {"ratchet", ratchetFault},
                                                          {"spindle", spindleFault},
                                                          {"speed", speedFault},
                                                          {"wear", wearFault},
                                                          {"analyzer", analyzerFault},
                                                          {"encoder", slideEncoderFault}};
    if (w.size() < 2 || !faults.count(w[1]))
        return "rig fault takes controller, acquisition, recording, motor, axis, ratchet, spindle, speed, wear, "
               "analyzer "
               "or encoder";
    return faults.at(w[1])(rig, w);
}

}  // namespace

// `rig` is copied by value, but it holds references, so the handlers act on the caller's devices.
std::string runRigCommand(RigUnderScript rig, const Words& words) {
    static const std::map<std::string, Command> commands = {
        {"teeth", gearTeeth}, {"free-play", freePlay},  {"fault", fault}, {"repair", repair},
        {"load", heldLoad},   {"monitor", monitorLine}, {"seals", seals}, {"slide", slide}};
    // An empty step gives the message with an empty quoted name.
    if (words.empty() || !commands.count(words[0]))
        return "the simulated rig knows no command '" + (words.empty() ? std::string() : words[0]) + "'";
    return commands.at(words[0])(rig, words);
}

}  // namespace gt::sim
