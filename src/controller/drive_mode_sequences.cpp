/*
 * Turns a drive-mode name into the steps setDriveMode carries out. Each link has its own table of
 * rows; driveModeSequence picks the row, falling back to "X" for an unknown name, and expand turns
 * each item into a command or into a wait for an axis at rest. Placeholders are filled from the
 * installation options and the torque calibration at the moment of the call. The zero-torque
 * offset is the calibration line solved for zero torque and formatted for the link;
 * zeroTorqueMismatch gives the torque that the offset as actually sent leaves.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string_view>

#include "controller/drive_modes.h"
#include "core/format_mask.h"
#include "core/numeric_text.h"

namespace gt {

std::string pciOffsetText(double volts) {
    const std::string text = formatNumber(volts, "##.####");
    // The mask writes 0 V as a lone "."; the controller is sent the number it stands for.
    const bool digit = std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    // Any value other than zero keeps the mask's text.
    return digit ? text : "0";
}

namespace {

using Row = std::vector<std::string_view>;

// PCI link. KPX=hold and KPY=hold carry `backlashDat1`; OFX=z0 / OFY=z1 the zero-torque offsets.
const std::map<std::string_view, Row> pciModes{
    {"OFF", {"STX", "STY", "MOX", "MOY", "CB1", "CB2", "CB3", "CB4", "OFX=z0", "OFY=z1"}},
    {"BOTH",
     {"CE2,2", "SB1", "SB2", "SB3", "SB4", "AC25000", "DC25000", "ACY=25000", "DCY=25000", "KPX=.375", "KDX=64",
      "KPY=.375", "KDY=64", "SH"}},
    {"X",
     {"CE2,2", "SB1", "SB2", "SB3", "SB4", "AC25000", "DC25000", "KPX=.375", "KDX=64", "KPY=0", "KDY=0", "KIY=0",
      "OFY=z1", "SH"}},
    {"Y",
     {"CE2,2", "SB1", "SB2", "SB3", "SB4", "ACY=25000", "DCY=25000", "KPY=.375", "KDY=64", "KPX=0", "KDX=0", "KIX=0",
      "OFX=z0", "SH"}},
    {"SEAL_X", {"CE2,2", "SB1", "SB2", "SB3", "SB4", "AC25000", "DC25000", "KPX=.375", "KDX=64", "SHX"}},
    {"SEAL_Y", {"CE2,2", "SB1", "SB2", "SB3", "SB4", "ACY=25000", "DCY=25000", "KPY=.375", "KDY=64", "SHY"}},
    {"TM_X", {"SB1", "SB2", "KPX=0", "KDX=0", "KIX=0", "OFX=z0"}},
    {"TM_Y", {"SB3", "SB4", "KPY=0", "KDY=0", "KIY=0", "OFY=z1"}},
    {"TORQ_X", {"SB1", "SB2", "SB3", "SB4", "KPX=hold", "KDX=64", "KPY=0", "KDY=0", "KIY=0", "OFY=z1", "SH"}},
    {"TORQ_Y", {"SB1", "SB2", "SB3", "SB4", "KPY=hold", "KDY=64", "KPX=0", "KDX=0", "KIX=0", "OFX=z0", "SH"}},
};

// Ethernet link, after "MG TIME". [CE] is the encoder configuration, left out with either
// amplifier option; KPX=P / KDX=D the closed-loop gains; OFX=z0 / OFY=z1 the zero-torque
// offsets; hold X / hold Y the holding gains of the torque modes; wait X / wait Y the wait for
// the axis at rest.
const std::map<std::string_view, Row> ethernetModes{
    {"OFF", {"STX", "STY", "wait X", "MOX", "wait Y", "MOY", "CB1", "CB2", "CB3", "CB4", "OFX=z0", "OFY=z1"}},
    {"BOTH",
     {"[CE]", "SB1", "SB2", "SB3", "SB4", "AC25000", "DC25000", "ACY=25000", "DCY=25000", "KPX=P", "KDX=D", "KPY=P",
      "KDY=D", "SH"}},
    {"X",
     {"[CE]", "SB1", "SB2", "SB3", "SB4", "AC25000", "DC25000", "KPX=P", "KDX=D", "KPY=0", "KDY=0", "KIY=0", "OFY=z1",
      "SH"}},
    {"Y",
     {"[CE]", "SB1", "SB2", "SB3", "SB4", "ACY=25000", "DCY=25000", "KPY=P", "KDY=D", "KPX=0", "KDX=0", "KIX=0",
      "OFX=z0", "SH"}},
    {"SEAL_X", {"[CE]", "SB1", "SB2", "SB3", "SB4", "AC25000", "DC25000", "KPX=P", "KDX=D", "SHX"}},
    {"SEAL_Y", {"[CE]", "SB1", "SB2", "SB3", "SB4", "ACY=25000", "DCY=25000", "KPY=P", "KDY=D", "SHY"}},
    {"TM_X", {"SB1", "SB2", "KPX=0", "KDX=0", "KIX=0", "OFX=z0"}},
    {"TM_Y", {"SB3", "SB4", "KPY=0", "KDY=0", "KIY=0", "OFY=z1"}},
    {"TORQ_X", {"SB1", "SB2", "SB3", "SB4", "hold X", "KPY=0", "KDY=0", "KIY=0", "OFY=z1", "SH"}},
    {"TORQ_Y", {"SB1", "SB2", "SB3", "SB4", "hold Y", "KPX=0", "KDX=0", "KIX=0", "OFX=z0", "SH"}},
    {"XMO", {"[CE]", "SB1", "SB2", "SB3", "SB4", "AC25000", "DC25000", "KPY=P", "KDY=D", "SHY", "MOX"}},
    {"YMO", {"[CE]", "SB1", "SB2", "SB3", "SB4", "AC25000", "DC25000", "KPX=P", "KDX=D", "SHX", "MOY"}},
};

std::string decimalText(double value) { return shortestNumber(value); }

void expand(const TesterState& state, std::string_view item, std::vector<DriveStep>& steps) {
    const auto& options = state.installation;
    // glentekAmps chooses the fixed gains: 6 for P and 64 for D with it, 70 and 600 without; the
    // Ethernet hold modes use 6 and 64 or backlashDat1 and 600.
    const bool glentek = options.glentekAmps;
    auto command = [&](std::string text) { steps.push_back({DriveStep::Kind::command, std::move(text)}); };
    if (item == "[CE]") {
        // With either amplifier option the encoder configuration is left out altogether.
        if (!glentek && !options.vs1sdOption) command("CE2,2");
    } else if (item == "wait X" || item == "wait Y") {
        // substr(5) of "wait X" is "X", the axis the wait step names.
        steps.push_back({DriveStep::Kind::waitAtRest, std::string(item.substr(5))});
    } else if (item == "hold X" || item == "hold Y") {
        const std::string axis(item.substr(5));
        // Without glentekAmps, "hold X" becomes "KPX=" followed by backlashDat1 in its shortest
        // form, then "KDX=600".
        command("KP" + axis + "=" + (glentek ? std::string("6") : decimalText(options.backlashDat1)));
        command("KD" + axis + "=" + (glentek ? "64" : "600"));
    } else if (item.ends_with("=P")) {
        // substr(0, 4) keeps the "KPX=" prefix, so "KPX=P" becomes "KPX=6" or "KPX=70".
        command(std::string(item.substr(0, 4)) + (glentek ? "6" : "70"));
    } else if (item.ends_with("=D")) {
        command(std::string(item.substr(0, 4)) + (glentek ? "64" : "600"));
    } else if (item == "OFX=z0" || item == "OFY=z1") {
        // "OFX=z0" takes motor 0's offset and "OFY=z1" motor 1's.
        command(std::string(item.substr(0, 4)) + zeroTorqueOffsetText(state, item == "OFX=z0" ? 0 : 1));
    } else if (item.ends_with("=hold")) {
        command(std::string(item.substr(0, 4)) + decimalText(options.backlashDat1));
    } else {
        // Every other item is sent exactly as written in the table.
        command(std::string(item));
    }
}

double zeroTorqueCommandVolts(const TesterState& state, int motor) {
    const double slope = state.calibration.torqueSlope[motor];
    // This solves torque = intercept + slope * volts for zero torque; for example, intercept 0.2
    // and slope -4 give 0.05 V.
    const double volts = (0 - state.calibration.torqueIntercept[motor]) / slope;
    // A calibration without slope has no zero-torque voltage, and one beyond the amplifiers'
    // range is no calibration: 0 V is sent rather than such a number, and the start of a test
    // says what it brakes with (zeroTorqueMismatch).
    if (slope == 0 || !std::isfinite(volts) || std::fabs(volts) > offsetVoltsLimit) return 0;
    return volts;
}

}  // namespace

std::string zeroTorqueOffsetText(const TesterState& state, int motor) {
    const double volts = zeroTorqueCommandVolts(state, motor);
    // On Ethernet the "0.0000" mask turns 0.05 into "0.0500"; the PCI link uses pciOffsetText.
    return state.installation.ethernetController ? formatNumber(volts, "0.0000") : pciOffsetText(volts);
}

std::string zeroTorqueCommand(const TesterState& state, const std::string& axis) {
    // Any axis name other than "Y" maps to motor 0.
    const int motor = axis == "Y" ? 1 : 0;
    return "OF" + axis + "=" + zeroTorqueOffsetText(state, motor);
}

double zeroTorqueMismatch(const TesterState& state, int motor) {
    const auto& calibration = state.calibration;
    // Reading back the sent text takes in the mask's rounding and the 0 V fallback; the result is
    // the torque the calibration predicts at that voltage, 0 when the offset is exact.
    const double sent = numericValue(zeroTorqueOffsetText(state, motor));
    return calibration.torqueIntercept[motor] + calibration.torqueSlope[motor] * sent;
}

std::vector<DriveStep> driveModeSequence(const TesterState& state, const std::string& mode) {
    const auto& table = state.installation.ethernetController ? ethernetModes : pciModes;
    auto row = table.find(mode);
    // An unknown name gets the "X" row; XMO and YMO exist only on the Ethernet table, so on PCI
    // they also get "X".
    if (row == table.end()) row = table.find("X");
    std::vector<DriveStep> steps;
    for (const auto item : row->second) expand(state, item, steps);
    return steps;
}

}  // namespace gt
