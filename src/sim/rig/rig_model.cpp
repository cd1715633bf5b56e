#include "sim/rig/rig_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gt::sim {

namespace {

// Friction brings a free pair to rest at about this rate.
constexpr double coastDeceleration = 8000;  // counts/s^2
// While anything ramps or searches, the rig advances in steps no longer than this.
constexpr double settlingStep = 0.002;
// The teeth's usual wear rate: at 100 in-lb and 1000 RPM, 40 counts (about the usual limit of
// 0.125 in. on a 32-tooth Dp-8 gear, 4096 counts a revolution) in 200 hours.
constexpr double usualWearRate = 40.0 / (100 * 1000 * 60 * 200);
constexpr double runAwayWearFactor = 1000;
// A probe's torque below this does not overcome the bearings' friction: the gear stays where it is.
constexpr double probeFrictionTorque = 1;  // in-lb
// The largest torque that probes the free play. A larger one is a running load (or a zero-gain
// motor commanded far from its zero-torque voltage), which the holding servo makes up for.
constexpr double probeTorqueLimit = 25;  // in-lb
// How stiffly an axis under control holds against a torque, per unit of its proportional gain:
// at the backlash hold gain of 30, 7 in-lb gives way by a count.
constexpr double holdStiffnessPerGain = 7.0 / 30;  // in-lb per count

std::int32_t wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

SimulatedRig::SimulatedRig(unsigned seed) : noise_(seed), wearRate_(usualWearRate) {
    // The rig's amplifiers are the ones the factory torque calibration was taken on: their
    // command and their torque monitor share one line, with no torque at about 2.46 V. Which
    // controller link commands them makes no difference to them.
    amplifiers_[axisX] = {81.0944, 199.4922 / 81.0944};
    amplifiers_[axisY] = {-83.47692, 206.647 / 83.47692};
}

void SimulatedRig::advanceTo(double seconds) {
    if (!started_) {
        started_ = true;
        time_ = seconds;
        return;
    }
    while (seconds > time_) {
        const double dt = settling() ? std::min(settlingStep, seconds - time_) : seconds - time_;
        step(dt);
        time_ += dt;
    }
}

bool SimulatedRig::settling() const {
    for (const auto& a : axes_) {
        if (a.indexSearching) return true;
        if (a.motion.profile() == AxisMotion::Profile::position || a.motion.profile() == AxisMotion::Profile::stopping)
            return true;
    }
    return !isClosedLoop(axisX) && !isClosedLoop(axisY) && axes_[axisX].velocity != 0;
}

double SimulatedRig::ratio(int from) const {
    const int to = 1 - from;
    return teeth_[to] > 0 ? static_cast<double>(teeth_[from]) / teeth_[to] : 0.0;
}

void SimulatedRig::step(double seconds) {
    std::array<double, 2> moved{};
    for (int i = 0; i < 2; ++i) moved[i] = axes_[i].motion.advance(seconds);
    const bool controlX = isClosedLoop(axisX), controlY = isClosedLoop(axisY);
    if (controlX && controlY) {
        meshMaster_ = -1;
        for (int i = 0; i < 2; ++i) {
            const double before = axes_[i].position;
            axes_[i].position += moved[i];
            axes_[i].velocity = axes_[i].motion.velocity();
            checkIndex(i, before);
        }
        return;
    }
    const int master = controlY ? axisY : axisX;
    const int follower = 1 - master;
    meshMaster_ = master;
    const double before = axes_[master].position;
    double masterMoved = moved[master];
    if (controlX || controlY) {
        const double share = speedShare(master);
        masterMoved *= share;
        axes_[master].position += masterMoved;
        axes_[master].velocity = axes_[master].motion.velocity() * share;
    } else {
        coast(seconds, masterMoved);
    }
    checkIndex(master, before);
    const double carried = ratio(master) * masterMoved;
    axes_[follower].position += carried - std::copysign(wearOver(masterMoved, follower), carried);
    axes_[follower].velocity = ratio(master) * axes_[master].velocity;
    settleFreePlay();
}

// One axis holds under control, the other is powered at zero gains: its offset torque pushes its
// gear against one flank or the other of the free play. Under a probe's torque the holding axis
// gives way a little, carrying the pushing gear with it; a running load (the brake) keeps the
// flank it pushes against with the give its servo makes up for. Without a push the holding axis
// springs back and the gear stays where it is in the free play.
void SimulatedRig::settleFreePlay() {
    int held = -1;
    for (int i : {axisX, axisY})
        if (isClosedLoop(i) && givesTorque(1 - i) && !isClosedLoop(1 - i)) held = i;
    double lash = lash_, deflection = 0;
    if (held >= 0) {
        const int pushing = 1 - held;
        const double torque = offsetTorque(pushing);
        if (std::fabs(torque) > probeFrictionTorque) {
            // The play is counted as the left gear's lead on the right one.
            const bool leftLeads = pushing == axisX ? torque > 0 : torque < 0;
            lash = leftLeads ? freePlay(toothInMesh()) : 0;
            // The torque of the pushing gear reaches the holding gear by the teeth ratio.
            if (std::fabs(torque) <= probeTorqueLimit)
                deflection = std::round(torque * ratio(held) / (holdStiffnessPerGain * axes_[held].kp));
        }
    }
    const int holding = held >= 0 ? held : axisY;
    const int pushing = 1 - holding;
    const double giveWay = deflection - deflection_;
    // The left gear takes its lead by turning forward, the right one by turning back, by the ratio.
    const double lead = lash - lash_;
    axes_[holding].position += giveWay;
    axes_[pushing].position += ratio(holding) * giveWay;
    if (pushing == axisX)
        axes_[axisX].position += lead;
    else
        axes_[axisY].position -= lead * ratio(axisX);
    lash_ = lash;
    deflection_ = deflection;
}

void SimulatedRig::setFreePlay(double counts) {
    freePlay_ = counts;
    toothFreePlay_.clear();
}

void SimulatedRig::setToothFreePlay(int tooth, double counts) {
    const int teeth = teeth_[axisY];
    if (tooth < 1 || tooth > teeth) return;
    toothFreePlay_.resize(teeth, freePlay_);
    toothFreePlay_[tooth - 1] = counts;
}

double SimulatedRig::freePlay(int tooth) const {
    if (tooth >= 1 && tooth <= static_cast<int>(toothFreePlay_.size())) return toothFreePlay_[tooth - 1];
    return freePlay_;
}

int SimulatedRig::toothInMesh() const {
    const int teeth = teeth_[axisY];
    if (teeth <= 0) return 1;
    const double pitch = countsPerRevolution_ / teeth;
    const auto backwards = static_cast<long long>(std::floor(-axes_[axisY].position / pitch + 0.5));
    return static_cast<int>(((backwards % teeth) + teeth) % teeth) + 1;
}

double SimulatedRig::speedShare(int index) const {
    return axes_[index].motion.profile() == AxisMotion::Profile::position ? 1.0 : driveSpeedShare_;
}

// Constant torque over a step (it changes only by commands, between steps), so the wear of a
// step of any length is its rate times torque times revolutions.
double SimulatedRig::wearOver(double masterMoved, int follower) {
    const double wear = wearRate_ * std::fabs(motorTorque(follower)) * std::fabs(masterMoved) / countsPerRevolution_;
    wearCounts_ += wear;
    return wear;
}

void SimulatedRig::runAwayWear() { wearRate_ = usualWearRate * runAwayWearFactor; }

bool SimulatedRig::wearRunsAway() const { return wearRate_ > usualWearRate; }

void SimulatedRig::repair() {
    amplifierDead_ = {};
    ignoresStops_ = {};
    driveSpeedShare_ = 1;
    wearRate_ = usualWearRate;
}

void SimulatedRig::coast(double seconds, double& movedX) {
    auto& x = axes_[axisX];
    const double v = x.velocity;
    const double toRest = std::fabs(v) / coastDeceleration;
    const double t = std::min(seconds, toRest);
    const double a = v > 0 ? -coastDeceleration : coastDeceleration;
    movedX = v * t + 0.5 * a * t * t;
    x.velocity = t >= toRest ? 0.0 : v + a * t;
    x.position += movedX;
}

void SimulatedRig::checkIndex(int index, double before) {
    auto& a = axes_[index];
    if (!a.indexSearching) return;
    const double after = a.position;
    const double crossedBelow = std::floor(std::max(before, after) / countsPerRevolution_) * countsPerRevolution_;
    if (crossedBelow <= std::min(before, after) || crossedBelow > std::max(before, after)) return;
    // The index pulse: the search ends there and the counter reads 0 at the index.
    a.position = crossedBelow;
    a.velocity = 0;
    a.motion.halt();
    a.indexSearching = false;
    a.counterOffset = -std::llround(crossedBelow);
}

bool SimulatedRig::begin(int index) {
    auto& a = axes_[index];
    if (!a.motorOn) return false;
    if (a.indexSearchArmed) {
        a.indexSearchArmed = false;
        a.indexSearching = true;
        a.motion.jog(a.speed < 0 ? -a.homingSpeed : a.homingSpeed, a.acceleration, a.deceleration);
    } else if (a.moveMode) {
        a.motion.move(a.pendingMove, a.speed, a.acceleration, a.deceleration);
        a.moveMode = false;
    } else {
        a.motion.jog(a.speed, a.acceleration, a.deceleration);
    }
    return true;
}

bool SimulatedRig::incrementPosition(int index, double counts) {
    auto& a = axes_[index];
    if (!a.motorOn) return false;
    a.indexSearchArmed = false;
    a.motion.move(counts, a.speed, a.acceleration, a.deceleration);
    return true;
}

void SimulatedRig::stop(int index) {
    if (ignoresStops_[index]) return;
    auto& a = axes_[index];
    a.indexSearching = false;
    a.motion.stop(a.deceleration);
}

void SimulatedRig::motorOff(int index) {
    auto& a = axes_[index];
    a.motorOn = false;
    a.indexSearching = false;
    a.motion.halt();
}

void SimulatedRig::servoHere(int index) {
    auto& a = axes_[index];
    a.motorOn = true;
    a.indexSearching = false;
    a.motion.halt();
    a.velocity = 0;
}

void SimulatedRig::armIndexSearch(int index) { axes_[index].indexSearchArmed = true; }

void SimulatedRig::definePosition(int index, std::int32_t value) {
    axes_[index].counterOffset = value - std::llround(axes_[index].position);
}

void SimulatedRig::defineAuxPosition(int index, std::int32_t value) {
    const double aux = axes_[index].position * auxCountsPerRevolution_ / countsPerRevolution_;
    axes_[index].auxCounterOffset = value - std::llround(aux);
}

void SimulatedRig::setOutput(int bit, bool on) {
    if (bit >= 1 && bit < static_cast<int>(outputs_.size())) outputs_[bit] = on;
}

bool SimulatedRig::output(int bit) const {
    return bit >= 1 && bit < static_cast<int>(outputs_.size()) && outputs_[bit];
}

void SimulatedRig::reset() {
    for (auto& a : axes_) {
        AxisState fresh;
        fresh.position = a.position;
        fresh.velocity = a.velocity;
        fresh.counterOffset = -std::llround(a.position);
        fresh.auxCounterOffset = -std::llround(a.position * auxCountsPerRevolution_ / countsPerRevolution_);
        a = fresh;
    }
    outputs_.fill(false);
}

double SimulatedRig::transmissionError() {
    const int master = meshMaster_;
    if (master < 0) return 0;
    // Angles taken within one turn first: after hundreds of hours they run to billions of radians,
    // where the sine is slow.
    auto turnAngle = [](double turns) { return 2 * std::numbers::pi * (turns - std::floor(turns)); };
    const double mesh = turnAngle(teeth_[master] * axes_[master].position / countsPerRevolution_);
    const double followerAngle = turnAngle(axes_[1 - master].position / countsPerRevolution_);
    const double noise = teNoise_ > 0 ? std::normal_distribution<double>(0.0, teNoise_)(noise_) : 0.0;
    const double error = teAmplitude_ * std::sin(mesh) + 0.3 * teAmplitude_ * std::sin(2 * mesh + 0.7) +
                         teRunout_ * std::sin(followerAngle) + noise;
    // The error is the rolling mesh's: a pair at rest shows what it showed when it stopped, so a
    // probe that moves the gears within their free play reads the play alone.
    if (axes_[master].velocity == 0) return restingError_;
    restingError_ = error;
    return error;
}

void SimulatedRig::ratchet(int teeth) {
    const int follower = meshMaster_ >= 0 ? 1 - meshMaster_ : axisY;
    if (teeth_[follower] <= 0) return;
    auto& a = axes_[follower];
    const double slip = teeth * countsPerRevolution_ / teeth_[follower];
    a.position += a.velocity > 0 ? -slip : slip;
}

std::int32_t SimulatedRig::positionCounter(int index) {
    const double error = index == 1 - meshMaster_ ? transmissionError() : 0.0;
    return wrap32(std::llround(axes_[index].position + error) + axes_[index].counterOffset);
}

std::int32_t SimulatedRig::auxCounter(int index) {
    const double scale = auxCountsPerRevolution_ / countsPerRevolution_;
    const double error = index == 1 - meshMaster_ ? transmissionError() * scale : 0.0;
    return wrap32(std::llround(axes_[index].position * scale + error) + axes_[index].auxCounterOffset);
}

double SimulatedRig::velocityCounts(int index) const { return axes_[index].velocity; }

bool SimulatedRig::isClosedLoop(int index) const { return givesTorque(index) && axes_[index].kp != 0; }

bool SimulatedRig::givesTorque(int index) const { return axes_[index].motorOn && !amplifierDead_[index]; }

double SimulatedRig::speedRpm(int index) const { return axes_[index].velocity * 60 / countsPerRevolution_; }

double SimulatedRig::offsetTorque(int index) const {
    if (!givesTorque(index)) return 0;
    return amplifiers_[index].inLbPerVolt * (axes_[index].offsetVolts - amplifiers_[index].zeroTorqueVolts);
}

// Loads, for the acquisition unit's signals.
double SimulatedRig::motorTorque(int index) const {
    if (!givesTorque(index)) return 0;
    if (!isClosedLoop(index)) return offsetTorque(index);
    const int other = 1 - index;
    if (isClosedLoop(other)) return heldLoad_[index];
    const double carried = offsetTorque(other) * ratio(index);
    if (axes_[index].velocity == 0) return carried + heldLoad_[index];
    // The losses are the driving motor's to make up, whichever way the power flows.
    return (carried >= 0 ? carried / meshEfficiency_ : carried * meshEfficiency_) + heldLoad_[index];
}

void SimulatedRig::setGearTeeth(int left, int right) { teeth_ = {left, right}; }

void SimulatedRig::setCountsPerRevolution(double motor, double auxiliary) {
    countsPerRevolution_ = motor;
    auxCountsPerRevolution_ = auxiliary;
}

void SimulatedRig::setTransmissionError(double meshCounts, double noiseCounts, double runoutCounts) {
    teAmplitude_ = meshCounts;
    teNoise_ = noiseCounts;
    teRunout_ = runoutCounts;
}

}  // namespace gt::sim
