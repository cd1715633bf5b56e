/*
 * Integrates one axis's reference profile in closed form. jog, move and stop only set the profile
 * and its rates; advance then walks a time step through the profile's phases. Each phase handler
 * uses as much of the step as its phase lasts, adds the distance covered to `moved` and returns
 * the time left, so one long step can span ramp, cruise and brake. halt ends any profile and
 * zeroes the velocity and the remaining distance.
 */
#include "sim/rig/axis_motion.h"

#include <algorithm>
#include <cmath>

namespace gt::sim {

namespace {
// Times and speeds below this count as zero, so rounding leftovers neither start another phase nor
// leave a ramp a hair short of its goal.
constexpr double tiny = 1e-9;
// Zero counts as positive, so a zero velocity or distance still has a direction.
double sign(double value) { return value < 0 ? -1.0 : 1.0; }
}  // namespace

void AxisMotion::jog(double velocity, double acceleration, double deceleration) {
    profile_ = Profile::jog;
    targetVelocity_ = velocity;
    // Rates are held at 1 count/s² or more, because the phase handlers divide by them to find how
    // long a ramp lasts.
    acceleration_ = std::max(acceleration, 1.0);
    deceleration_ = std::max(deceleration, 1.0);
}

void AxisMotion::move(double distance, double speed, double acceleration, double deceleration) {
    profile_ = Profile::position;
    remaining_ = distance;
    // Only the magnitude is kept: the sign of `distance` gives the direction of the move.
    speed_ = std::max(std::fabs(speed), 1.0);
    acceleration_ = std::max(acceleration, 1.0);
    deceleration_ = std::max(deceleration, 1.0);
}

void AxisMotion::stop(double deceleration) {
    // Stopping an idle axis leaves it idle, so it never enters the stopping phase at zero
    // velocity.
    if (profile_ == Profile::none) return;
    profile_ = Profile::stopping;
    deceleration_ = std::max(deceleration, 1.0);
}

void AxisMotion::halt() {
    profile_ = Profile::none;
    velocity_ = 0;
    remaining_ = 0;
}

void AxisMotion::ramp(double acceleration, double seconds, double& moved) {
    // Exact distance under constant acceleration, v t + a t²/2: v = 100, a = 1000, t = 0.1 gives
    // 10 + 5 = 15 counts.
    moved += velocity_ * seconds + 0.5 * acceleration * seconds * seconds;
    velocity_ += acceleration * seconds;
}

double AxisMotion::advance(double seconds) {
    double moved = 0;
    // Each handler returns the time it did not use. The cap of 16 phases bounds the loop when a
    // handler keeps handing back nearly all of the step.
    for (int phase = 0; seconds > tiny && profile_ != Profile::none && phase < 16; ++phase) {
        switch (profile_) {
            case Profile::jog: seconds = advanceJog(seconds, moved); break;
            case Profile::position: seconds = advanceMove(seconds, moved); break;
            case Profile::stopping: seconds = advanceStop(seconds, moved); break;
            case Profile::none: break;
        }
    }
    // Time left over after the cap is spent cruising at the jog's current velocity.
    if (profile_ == Profile::jog && seconds > tiny) moved += velocity_ * seconds;
    return moved;
}

double AxisMotion::advanceJog(double seconds, double& moved) {
    const double change = targetVelocity_ - velocity_;
    if (std::fabs(change) < tiny) {
        velocity_ = targetVelocity_;
        moved += velocity_ * seconds;
        return 0;
    }
    // Speeding up away from rest uses the acceleration, slowing toward it the deceleration.
    const bool speedingUp = velocity_ * change >= 0;
    const double rate = speedingUp ? acceleration_ : deceleration_;
    // Through zero: the deceleration takes the reference to rest first.
    const double goal = (velocity_ != 0 && !speedingUp && targetVelocity_ * velocity_ < 0) ? 0.0 : targetVelocity_;
    const double needed = std::fabs(goal - velocity_) / rate;
    const double step = std::min(seconds, needed);
    ramp(sign(goal - velocity_) * rate, step, moved);
    // Landing exactly on the goal stops rounding from leaving a tiny velocity gap for another
    // phase.
    if (step >= needed) velocity_ = goal;
    return seconds - step;
}

double AxisMotion::advanceMove(double seconds, double& moved) {
    const double direction = sign(remaining_);
    const double distance = std::fabs(remaining_);
    const double speed = velocity_ * direction;  // along the move
    // Within half a count and under 1 count/s, the rest of the move is taken at once. No time is
    // used, and the loop ends because the profile is now none.
    if (distance < 0.5 && std::fabs(velocity_) < 1.0) {
        moved += remaining_;
        halt();
        return seconds;
    }
    // `moved` and `remaining_` share a sign, so subtracting the step's travel brings `remaining_`
    // toward zero.
    auto travel = [&](double acceleration, double step) {
        const double before = moved;
        ramp(acceleration, step, moved);
        remaining_ -= moved - before;
    };
    // Here the velocity points against the move, so the deceleration, signed along the move,
    // brings it to rest first.
    if (speed < 0) {  // moving the wrong way: come to rest first
        const double step = std::min(seconds, -speed / deceleration_);
        travel(direction * deceleration_, step);
        return seconds - step;
    }
    // Distance to rest at the deceleration, v²/(2d): v = 1000, d = 5000 gives 100 counts.
    const double stopping = speed * speed / (2 * deceleration_);
    double toBrake = 0;
    if (speed < speed_ - tiny) {
        // distance - (v t + a t^2 / 2) = (v + a t)^2 / (2 d): when accelerating must give way to braking
        const double a = acceleration_, d = deceleration_;
        // Expanding the right side gives qa t² + qb t + qc = 0; the positive root is how long
        // acceleration may last. A negative discriminant is clamped to 0.
        const double qa = a / 2 + a * a / (2 * d), qb = speed + speed * a / d, qc = stopping - distance;
        toBrake = (-qb + std::sqrt(std::max(0.0, qb * qb - 4 * qa * qc))) / (2 * qa);
    }
    // Brake once the stopping distance reaches what is left, or when no acceleration time is left.
    if (stopping >= distance - tiny || (speed < speed_ - tiny && toBrake <= tiny)) {
        // Decelerate so as to come to rest exactly on the target.
        const double needed = speed > tiny ? 2 * distance / speed : 0;
        if (seconds >= needed) {
            moved += remaining_;
            halt();
            return seconds - needed;
        }
        // The rate v²/(2D) puts rest exactly on the target, so it may differ from the configured
        // deceleration.
        travel(-direction * (speed * speed) / (2 * distance), seconds);
        return 0;
    }
    if (speed < speed_ - tiny) {
        // Accelerate until the slew speed or until the remaining distance calls for braking.
        const double toSlew = (speed_ - speed) / acceleration_;
        const double step = std::min({seconds, toSlew, toBrake});
        travel(direction * acceleration_, step);
        // The exact comparison holds because `step` is a copy of `toSlew` when that time was the
        // limit.
        if (step == toSlew) velocity_ = direction * speed_;
        return seconds - step;
    }
    // Time at slew speed before braking must begin.
    const double cruise = (distance - stopping) / speed;
    const double step = std::min(seconds, cruise);
    travel(0, step);
    return seconds - step;
}

double AxisMotion::advanceStop(double seconds, double& moved) {
    // Time to rest; a full stop covers v·t/2 over it.
    const double needed = std::fabs(velocity_) / deceleration_;
    if (seconds >= needed) {
        moved += velocity_ * needed / 2;
        halt();
        return seconds - needed;
    }
    // The step ends before rest: ramp for all of it toward zero.
    ramp(-sign(velocity_) * deceleration_, seconds, moved);
    return 0;
}

}  // namespace gt::sim
