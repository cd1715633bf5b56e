/*
 * Dispatches a script's "rig" step by its first word, and a "rig fault" step by its second, to
 * handlers that check the word count and values and then act on the simulated controller, its rig,
 * the acquisition unit, the analog signals or the slide. Each handler receives the whole word
 * list, so a fault handler reads its kind from words[2]. Every handler returns an empty string
 * when done and a usage text otherwise, and a refused step changes nothing. Changes to the
 * controller's rig and signals are made while holding the rig's mutex.
 */
#include "sim/rig_commands.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "core/numeric_text.h"
#include "sim/slide_commands.h"

namespace gt::sim {

namespace {

using Words = std::vector<std::string>;
using Command = std::function<std::string(RigUnderScript&, const Words&)>;

// A whole number of a script's words within [low, high]; none for anything else.
std::optional<int> wholeNumber(const std::string& word, int low, int high) {
    // The negated range test also refuses NaN, and the floor test refuses fractions: with low 1,
    // "0" and "3.5" both give none. The cast is then exact because the value is whole and inside
    // [low, high].
    const double value = numericValue(word);
    if (!(value >= low && value <= high) || value != std::floor(value)) return std::nullopt;
    return static_cast<int>(value);
}

std::string gearTeeth(RigUnderScript& rig, const Words& w) {
    // w is {"teeth", LEFT, RIGHT}; "teeth 17 23" gives the left gear 17 teeth and the right gear
    // 23.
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

std::string controllerFault(RigUnderScript& rig, const Words& w) {
    static const std::map<std::string, ControllerFault> faults = {{"error-reply", ControllerFault::errorReply},
                                                                  {"no-reply", ControllerFault::noReply},
                                                                  {"drop-link", ControllerFault::dropLink}};
    // The size check comes first, so w[2] exists for the lookup; words after w[3] are not read.
    if (w.size() < 3 || !faults.count(w[2]))
        return "rig fault controller takes error-reply, no-reply or drop-link [COMMAND]";
    // Without a fourth word the fault is injected with an empty command name.
    rig.controller.injectFault(faults.at(w[2]), w.size() > 3 ? w[3] : std::string{});
    return {};
}

std::string acquisitionFault(RigUnderScript& rig, const Words& w) {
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

// The axis letter of a script's word; none for anything else.
std::optional<int> axisLetter(const Words& w, std::size_t at) {
    // The letter must be the last word, at index `at`, and uppercase: "x" or a trailing extra word
    // gives none.
    if (w.size() != at + 1) return std::nullopt;
    if (w[at] == "X") return axisX;
    if (w[at] == "Y") return axisY;
    return std::nullopt;
}

std::string motorFault(RigUnderScript& rig, const Words& w) {
    const auto axis = axisLetter(w, 3);
    // axisLetter succeeding means w has exactly four words, so reading w[2] here is in range.
    if (!axis || (w[2] != "no-torque" && w[2] != "torque-back"))
        return "rig fault motor takes no-torque or torque-back, then X or Y";
    std::lock_guard lock(rig.controller.rig().mutex());
    // "no-torque" marks the amplifier dead; "torque-back" clears it.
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
    rig.controller.rig().ratchet(slippedTeeth);
    return {};
}

std::string spindleFault(RigUnderScript& rig, const Words& w) {
    if (w.size() != 3 || w[2] != "overheat") return "rig fault spindle takes overheat";
    std::lock_guard lock(rig.controller.rig().mutex());
    // The spindle's signals also change under the rig's mutex.
    rig.signals.overheatSpindle();
    return {};
}

std::string speedFault(RigUnderScript& rig, const Words& w) {
    // Well outside the half to one and a half times the set speed that a test runs on with.
    static const std::map<std::string, double> shares = {{"loss", 0.3}, {"over", 1.7}};
    if (w.size() != 3 || !shares.count(w[2])) return "rig fault speed takes loss or over";
    std::lock_guard lock(rig.controller.rig().mutex());
    // "loss" runs the drive at 0.3 of its set speed and "over" at 1.7; rigStateLines reports any
    // share other than 1 as one of these two faults.
    rig.controller.rig().setDriveSpeedShare(shares.at(w[2]));
    return {};
}

std::string wearFault(RigUnderScript& rig, const Words& w) {
    if (w.size() != 3 || w[2] != "run-away") return "rig fault wear takes run-away";
    std::lock_guard lock(rig.controller.rig().mutex());
    rig.controller.rig().runAwayWear();
    return {};
}

std::string repair(RigUnderScript& rig, const Words& w) {
    if (w.size() != 1) return "rig repair takes no words";
    std::lock_guard lock(rig.controller.rig().mutex());
    // repair() and coolSpindle() run under one hold of the mutex, so a reader holding it sees both
    // changes or neither.
    rig.controller.rig().repair();
    rig.signals.coolSpindle();
    return {};
}

std::string slide(RigUnderScript& rig, const Words& w) { return moveSlide(rig.slide, w); }

// The encoder fault acts on the slide and the digital I/O board rather than on the controller.
std::string slideEncoderFault(RigUnderScript& rig, const Words& w) { return encoderFault(rig.slide, rig.digitalIo, w); }

std::string fault(RigUnderScript& rig, const Words& w) {
    static const std::map<std::string, Command> faults = {{"controller", controllerFault},
                                                          {"acquisition", acquisitionFault},
                                                          {"recording", recordingFault},
                                                          {"motor", motorFault},
                                                          {"axis", axisFault},
                                                          {"ratchet", ratchetFault},
                                                          {"spindle", spindleFault},
                                                          {"speed", speedFault},
                                                          {"wear", wearFault},
                                                          {"encoder", slideEncoderFault}};
    // Handlers get the full word list, so w[1] names the fault group and w[2] onward belong to the
    // handler.
    if (w.size() < 2 || !faults.count(w[1]))
        return "rig fault takes controller, acquisition, recording, motor, axis, ratchet, spindle, speed, wear or "
               "encoder";
    return faults.at(w[1])(rig, w);
}

}  // namespace

std::string runRigCommand(RigUnderScript rig, const Words& words) {
    static const std::map<std::string, Command> commands = {
        {"teeth", gearTeeth}, {"fault", fault}, {"repair", repair}, {"slide", slide}};
    // An empty word list yields the message with an empty command name.
    if (words.empty() || !commands.count(words[0]))
        return "the simulated rig knows no command '" + (words.empty() ? std::string() : words[0]) + "'";
    // Passing the whole list means each handler sees its own command word at w[0].
    return commands.at(words[0])(rig, words);
}

}  // namespace gt::sim
