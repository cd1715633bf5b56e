/*
 * Keeps the rig and the recording in step, resets the controller's own state, and reads the
 * operands that expressions and recording sample. moveTo gives the arrays two callbacks: one steps
 * the rig to each sample time they need, the other reads an operand. It then brings the rig the
 * rest of the way. readOperand picks a reading from the shape of the name; isOperand checks the
 * same shapes without reading anything.
 */
#include "sim/controller/controller_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace gt::sim {

void ControllerContext::moveTo(double seconds) {
    // The rig is stepped to each sample time before that sample's operands are read, so every
    // sample sees the rig as it stood at that moment.
    arrays.advanceTo(
        seconds, [this](double t) { rig.advanceTo(t); },
        [this](const std::string& operand) { return readOperand(*this, operand); });
    rig.advanceTo(seconds);
}

void ControllerContext::reset() {
    rig.reset();
    arrays.clear();
    variableFormat = {};
    program.clear();
    // TIME counts again from the moment of the reset.
    powerUpTime = now;
}

int switchStatus(const SimulatedRig& rig, int axis) {
    // The two limit-switch bits are always set (8 + 4 = 12). A moving axis with its motor on
    // therefore reads 12 + 128 = 140, and a stopped axis with its motor off reads 12 + 32 = 44.
    int status = 8 + 4;
    if (!rig.axis(axis).motorOn) status += 32;
    if (rig.inMotion(axis)) status += 128;
    return status;
}

bool isOperand(const std::string& name) {
    if (name == "TIME" || name == "_RC") return true;
    static constexpr std::array<std::string_view, 5> axisOperands{"TP", "TD", "TV", "TS", "OF"};
    return name.size() == 4 && name[0] == '_' && (name[3] == 'X' || name[3] == 'Y') &&
           std::find(axisOperands.begin(), axisOperands.end(), std::string_view(name).substr(1, 2)) !=
               axisOperands.end();
}

double readOperand(ControllerContext& controller, const std::string& name) {
    // TIME counts whole servo samples since power-up: 0.0125 s after power-up, 0.0125 / 0.001 =
    // 12.5 floors to 12.
    if (name == "TIME")
        return std::floor((controller.rig.time() - controller.powerUpTime) / ControllerContext::samplePeriod);
    if (name == "_RC") return controller.arrays.recording() ? 1 : 0;
    if (name.size() == 4 && name[0] == '_' && (name[3] == 'X' || name[3] == 'Y')) {
        const int axis = name[3] == 'X' ? axisX : axisY;
        const std::string what = name.substr(1, 2);
        auto& rig = controller.rig;
        if (what == "TP") return rig.positionCounter(axis);
        if (what == "TD") return rig.auxCounter(axis);
        if (what == "TV") return std::round(rig.velocityCounts(axis));
        if (what == "TS") return switchStatus(rig, axis);
        if (what == "OF") return rig.axis(axis).offsetVolts;
    }
    throw rejection::badArgument();
}

}  // namespace gt::sim
