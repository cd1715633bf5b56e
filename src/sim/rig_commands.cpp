#include "sim/rig_commands.h"

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>

#include "core/numeric_text.h"

namespace gt::sim {

namespace {

using Words = std::vector<std::string>;
using Command = std::function<std::string(RigUnderScript&, const Words&)>;

std::string gearTeeth(RigUnderScript& rig, const Words& w) {
    if (w.size() != 3) return "rig teeth takes the teeth of the left and the right gear";
    int left = static_cast<int>(numericValue(w[1]));
    int right = static_cast<int>(numericValue(w[2]));
    if (left <= 0 || right <= 0) return "rig teeth: the numbers of teeth must be positive";
    std::lock_guard lock(rig.controller.rig().mutex());
    rig.controller.rig().setGearTeeth(left, right);
    return {};
}

std::string controllerFault(RigUnderScript& rig, const Words& w) {
    static const std::map<std::string, ControllerFault> faults = {{"error-reply", ControllerFault::errorReply},
                                                                   {"no-reply", ControllerFault::noReply},
                                                                   {"drop-link", ControllerFault::dropLink}};
    if (w.size() < 3 || !faults.count(w[2]))
        return "rig fault controller takes error-reply, no-reply or drop-link [COMMAND]";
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
            if (w.size() > 4)
                rig.acquisition.failNextCall(w[3], static_cast<std::int32_t>(numericValue(w[4])));
            else
                rig.acquisition.failNextCall(w[3]);
        } catch (const std::invalid_argument&) {
            return "rig fault acquisition call: no driver call is named " + w[3];
        }
    } else {
        return "rig fault acquisition takes no-scans, stall, disconnect or call NAME [CODE]";
    }
    return {};
}

std::string fault(RigUnderScript& rig, const Words& w) {
    if (w.size() >= 2 && w[1] == "controller") return controllerFault(rig, w);
    if (w.size() >= 2 && w[1] == "acquisition") return acquisitionFault(rig, w);
    return "rig fault takes controller or acquisition";
}

}  // namespace

std::string runRigCommand(RigUnderScript rig, const Words& words) {
    static const std::map<std::string, Command> commands = {{"teeth", gearTeeth}, {"fault", fault}};
    if (words.empty() || !commands.count(words[0]))
        return "the simulated rig knows no command '" + (words.empty() ? std::string() : words[0]) + "'";
    return commands.at(words[0])(rig, words);
}

}  // namespace gt::sim
