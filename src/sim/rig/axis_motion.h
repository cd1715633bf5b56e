#pragma once

namespace gt::sim {

// The motion profile that the controller generates for one axis: the reference that a servoed
// motor follows. Jogs and position moves ramp at the axis's acceleration and deceleration;
// a stop ramps down at the deceleration. Time steps may be long (a jog at constant speed for
// hours is one step): every phase is integrated exactly.
class AxisMotion {
public:
    enum class Profile { none, jog, position, stopping };

    Profile profile() const { return profile_; }
    bool inMotion() const { return profile_ != Profile::none; }
    double velocity() const { return velocity_; }  // counts/s of the reference

    // Starts or retunes a jog toward `velocity` counts/s.
    void jog(double velocity, double acceleration, double deceleration);
    // Starts a move of `distance` counts at `speed` counts/s.
    void move(double distance, double speed, double acceleration, double deceleration);
    // Ramps down to rest at `deceleration`.
    void stop(double deceleration);
    // Ends the profile at once: servo-here, motor off, reset.
    void halt();

    // Advances the profile by `seconds` and returns the distance the reference moved (counts).
    double advance(double seconds);

private:
    double advanceJog(double seconds, double& moved);
    double advanceMove(double seconds, double& moved);
    double advanceStop(double seconds, double& moved);
    // Constant acceleration for `seconds`.
    void ramp(double acceleration, double seconds, double& moved);

    Profile profile_ = Profile::none;
    double velocity_ = 0;
    double targetVelocity_ = 0;
    double remaining_ = 0;  // position moves: counts still to go, signed
    double speed_ = 0;
    double acceleration_ = 0;
    double deceleration_ = 0;
};

}  // namespace gt::sim
