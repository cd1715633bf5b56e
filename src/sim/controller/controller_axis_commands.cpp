/*
 * Handles the axis parameter, motion and read-back commands, each taking the argument text and
 * returning the reply data. Parameter commands go through assign: it parses the fields, checks
 * every value against the Parameter's inclusive range before setting any, then sets or reads each
 * field in order through the Parameter's get and set functions on SimulatedRig. Motion commands
 * act on the axes parseAxes names, and the tell commands join one value per axis.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "sim/controller/controller_arguments.h"
#include "sim/controller/controller_command_table.h"

namespace gt::sim::commands {

namespace {

// A parameter with a null get refuses queries with badArgument.
struct Parameter {
    double low;
    double high;
    bool counts;  // answered as whole counts, else with four decimals
    double (*get)(SimulatedRig&, int);
    void (*set)(SimulatedRig&, int, double);
};

std::string joinValues(const std::string& all, const std::string& next) {
    return all.empty() ? next : all + ", " + next;
}

// All values are checked first, so "KP 6,2000" changes neither axis, since 2000 is above 1023.875.
std::string assign(ControllerContext& controller, std::string_view arguments, const Parameter& p) {
    std::string answer;
    const auto fields = parseAssignments(arguments);
    for (const auto& field : fields)
        if (!field.query && (field.value < p.low || field.value > p.high)) throw rejection::outOfRange();
    for (const auto& field : fields) {
        if (field.query) {
            if (!p.get) throw rejection::badArgument();
            const double value = p.get(controller.rig, field.axis);
            // Answers are joined in field order: "AC ?,?" gives X's value, a comma and a space,
            // then Y's.
            answer = joinValues(answer, p.counts ? formatCounts(value) : formatFraction(value));
        } else {
            p.set(controller.rig, field.axis, field.value);
        }
    }
    return answer;
}

// getField and setField read and write one double member of AxisState through a member pointer, so
// plain can build a Parameter for any stored field.
template <double AxisState::*field>
double getField(SimulatedRig& rig, int axis) {
    return rig.axis(axis).*field;
}
template <double AxisState::*field>
void setField(SimulatedRig& rig, int axis, double value) {
    rig.axis(axis).*field = value;
}
template <double AxisState::*field>
constexpr Parameter plain(double low, double high, bool counts) {
    return {low, high, counts, getField<field>, setField<field>};
}

constexpr double maxSpeed = 22000000;
constexpr double maxRate = 1073740800;

// value maps an axis to its text; when no axis is named, both are told, X first.
std::string tell(std::string_view arguments, auto value) {
    std::string answer;
    for (int axis : parseAxes(arguments)) answer = joinValues(answer, value(axis));
    return answer;
}

}  // namespace

std::string acceleration(ControllerContext& c, std::string_view a) {
    return assign(c, a, plain<&AxisState::acceleration>(1024, maxRate, true));
}
std::string deceleration(ControllerContext& c, std::string_view a) {
    return assign(c, a, plain<&AxisState::deceleration>(1024, maxRate, true));
}
std::string homingSpeed(ControllerContext& c, std::string_view a) {
    return assign(c, a, plain<&AxisState::homingSpeed>(1, maxSpeed, true));
}
std::string proportionalGain(ControllerContext& c, std::string_view a) {
    return assign(c, a, plain<&AxisState::kp>(0, 1023.875, false));
}
std::string derivativeGain(ControllerContext& c, std::string_view a) {
    return assign(c, a, plain<&AxisState::kd>(0, 4095.875, false));
}
std::string integralGain(ControllerContext& c, std::string_view a) {
    return assign(c, a, plain<&AxisState::ki>(0, 255.999, false));
}
std::string offset(ControllerContext& c, std::string_view a) {
    return assign(c, a, plain<&AxisState::offsetVolts>(-9.9988, 9.9988, false));
}

std::string speed(ControllerContext& c, std::string_view a) {
    // SP sets only the size and keeps the sign of the stored speed, which JG shares: after "JG
    // -5000", "SP 2000" leaves the speed at -2000.
    return assign(c, a, {0, maxSpeed, true, getField<&AxisState::speed>, [](SimulatedRig& rig, int axis, double v) {
                             rig.axis(axis).speed = std::copysign(v, rig.axis(axis).speed);
                         }});
}

std::string jog(ControllerContext& c, std::string_view a) {
    return assign(c, a,
                  {-maxSpeed, maxSpeed, true, getField<&AxisState::speed>, [](SimulatedRig& rig, int axis, double v) {
                       auto& state = rig.axis(axis);
                       state.speed = v;
                       // Clearing moveMode makes the next begin jog rather than move.
                       state.moveMode = false;
                       // A new jog speed takes effect on a running jog at once.
                       if (state.motion.profile() == AxisMotion::Profile::jog && !state.indexSearching)
                           state.motion.jog(v, state.acceleration, state.deceleration);
                   }});
}

std::string relativeMove(ControllerContext& c, std::string_view a) {
    return assign(c, a,
                  {-2147483647.0, 2147483647.0, true, getField<&AxisState::pendingMove>,
                   [](SimulatedRig& rig, int axis, double v) {
                       // Counts are rounded, so "PR 100.6" stores 101, and moveMode makes the next
                       // begin run the move.
                       rig.axis(axis).pendingMove = std::round(v);
                       rig.axis(axis).moveMode = true;
                   }});
}

std::string incrementPosition(ControllerContext& c, std::string_view a) {
    // Each field is checked and acted on before the next is read, so "IP 10,20" can move X and
    // then throw for Y. Queries are refused.
    for (const auto& field : parseAssignments(a)) {
        if (field.query) throw rejection::badArgument();
        if (std::fabs(field.value) > 2147483647.0) throw rejection::outOfRange();
        if (c.rig.inMotion(field.axis)) throw rejection::notWhileMoving();
        // A false return from the rig is reported as motor off.
        if (!c.rig.incrementPosition(field.axis, std::round(field.value))) throw rejection::motorOff();
    }
    return {};
}

std::string definePosition(ControllerContext& c, std::string_view a) {
    // Range checks keep the value inside int32, and the cast truncates fractions toward zero; a
    // query answers the rig's counter itself.
    return assign(
        c, a,
        {-2147483648.0, 2147483647.0, true,
         [](SimulatedRig& rig, int axis) { return double(rig.positionCounter(axis)); },
         [](SimulatedRig& rig, int axis, double v) { rig.definePosition(axis, static_cast<std::int32_t>(v)); }});
}

std::string defineAuxPosition(ControllerContext& c, std::string_view a) {
    // The same as DP, for the auxiliary encoder counter.
    return assign(
        c, a,
        {-2147483648.0, 2147483647.0, true, [](SimulatedRig& rig, int axis) { return double(rig.auxCounter(axis)); },
         [](SimulatedRig& rig, int axis, double v) { rig.defineAuxPosition(axis, static_cast<std::int32_t>(v)); }});
}

std::string begin(ControllerContext& c, std::string_view a) {
    const auto axes = parseAxes(a);
    // Every named axis is checked first, so with Y's motor off, "BG" starts neither axis.
    for (int axis : axes)
        if (!c.rig.axis(axis).motorOn) throw rejection::motorOff();
    for (int axis : axes) c.rig.begin(axis);
    return {};
}

std::string stop(ControllerContext& c, std::string_view a) {
    // Stop, motor off, servo here and index search act on each named axis with no checks of their
    // own.
    for (int axis : parseAxes(a)) c.rig.stop(axis);
    return {};
}

std::string motorOff(ControllerContext& c, std::string_view a) {
    for (int axis : parseAxes(a)) c.rig.motorOff(axis);
    return {};
}

std::string servoHere(ControllerContext& c, std::string_view a) {
    for (int axis : parseAxes(a)) c.rig.servoHere(axis);
    return {};
}

std::string findIndex(ControllerContext& c, std::string_view a) {
    // FI only arms the search; the next begin runs it.
    for (int axis : parseAxes(a)) c.rig.armIndexSearch(axis);
    return {};
}

std::string tellPosition(ControllerContext& c, std::string_view a) {
    return tell(a, [&](int axis) { return formatCounts(c.rig.positionCounter(axis)); });
}

std::string tellDualEncoder(ControllerContext& c, std::string_view a) {
    return tell(a, [&](int axis) { return formatCounts(c.rig.auxCounter(axis)); });
}

std::string tellVelocity(ControllerContext& c, std::string_view a) {
    return tell(a, [&](int axis) { return formatCounts(c.rig.velocityCounts(axis)); });
}

std::string tellSwitches(ControllerContext& c, std::string_view a) {
    // Each status byte is answered as a decimal number, one per axis.
    return tell(a, [&](int axis) { return std::to_string(switchStatus(c.rig, axis)); });
}

}  // namespace gt::sim::commands
