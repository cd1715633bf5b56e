#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <random>
#include <vector>

#include "sim/rig/axis_motion.h"

namespace gt::sim {

constexpr int axisX = 0;  // left spindle, driving gear in a test
constexpr int axisY = 1;  // right spindle, braking gear in a test

// Torque that a motor's amplifier gives for a command voltage: in-lb per volt around the
// voltage at which the motor gives no torque.
struct AmplifierLine {
    double inLbPerVolt = 0;
    double zeroTorqueVolts = 0;
};

// What the controller holds for one axis, and where the axis physically is.
struct AxisState {
    AxisMotion motion;  // the controller's reference profile
    bool motorOn = false;
    double kp = 6, kd = 64, ki = 0;
    double offsetVolts = 0;
    double acceleration = 256000, deceleration = 256000;  // counts/s^2
    double speed = 25000;                                 // jog speed (signed) and slew speed of moves, counts/s
    double homingSpeed = 256;                             // index search speed, counts/s
    double pendingMove = 0;                               // a relative move waiting for its begin
    bool moveMode = false;                                // begin starts the pending move rather than a jog
    bool indexSearchArmed = false;
    bool indexSearching = false;
    int encoderConfig = 0;

    double position = 0;                // physical, motor encoder counts, not wrapped
    double velocity = 0;                // physical, counts/s
    std::int64_t counterOffset = 0;     // position counter = position + offset, 32-bit wrapped
    std::int64_t auxCounterOffset = 0;  // the same for the auxiliary encoder
};

// The physical rig behind the simulated controller and the other simulated devices: two
// spindles in mesh, each with a servo motor, a motor encoder and an auxiliary encoder. It moves
// only when advanced to a time (seconds on any monotonic clock, the host's in the program).
//
// How the pair moves: an axis under closed-loop control (motor on, proportional gain not zero)
// follows its reference profile; the other spindle is carried by the mesh at the teeth ratio,
// with a small transmission error on its encoder. With both under control each follows its own
// profile; with neither, the pair coasts to rest.
//
// The teeth wear as they carry the brake's torque: the carried gear falls back against its
// motion by the wear, which grows with the torque and the revolutions of the driving gear
// (Archard's rule), and shows in both of its counters.
//
// Other simulated devices read the rig through speedRpm, offsetTorque, isClosedLoop and the
// axis state; they extend it by adding their own quantities (loads, temperatures, wear) here.
// Every access from another thread than the one that advances it holds mutex().
class SimulatedRig {
public:
    explicit SimulatedRig(unsigned seed = 1);

    std::mutex& mutex() { return mutex_; }

    // Moves everything on to `seconds`; an earlier time is ignored.
    void advanceTo(double seconds);
    double time() const { return time_; }

    AxisState& axis(int index) { return axes_[index]; }
    const AxisState& axis(int index) const { return axes_[index]; }

    // Controller actions.
    bool begin(int index);  // false when the motor is off
    bool incrementPosition(int index, double counts);
    void stop(int index);
    void motorOff(int index);
    void servoHere(int index);
    void armIndexSearch(int index);
    void definePosition(int index, std::int32_t value);
    void defineAuxPosition(int index, std::int32_t value);
    void setOutput(int bit, bool on);
    bool output(int bit) const;
    void reset();

    // Controller readings.
    std::int32_t positionCounter(int index);  // TP
    std::int32_t auxCounter(int index);       // TD
    double velocityCounts(int index) const;   // TV, counts/s
    bool inMotion(int index) const { return axes_[index].motion.inMotion(); }

    // Physical quantities for the other simulated devices.
    bool isClosedLoop(int index) const;
    bool givesTorque(int index) const;  // powered, with a working amplifier
    double speedRpm(int index) const;
    double offsetTorque(int index) const;  // in-lb from the offset voltage; 0 without torque

    // Loads, for the acquisition unit's signals: the torque each motor really applies, in-lb in
    // the sense of its amplifier line. A powered motor without gains gives its offset torque; a
    // motor under control gives what carries the other motor's offset torque through the mesh
    // at the teeth ratio, with the mesh's losses while the pair turns; a motor that is off or whose
    // amplifier is dead, none.
    double motorTorque(int index) const;
    // A known torque hung on a spindle (a calibration arm and weights), in-lb in the sense of
    // that motor's amplifier line: a motor under control holds it and shows it on its monitor.
    void setHeldLoad(int index, double inLb) { heldLoad_[index] = inLb; }
    void setMeshEfficiency(double efficiency) { meshEfficiency_ = efficiency; }
    double meshEfficiency() const { return meshEfficiency_; }

    // Faults on demand. A dead amplifier gives no torque whatever its command, so its axis
    // cannot follow its profile either; an axis that ignores stops keeps its motion until its
    // motor is switched off; a ratchet slips the carried gear by whole teeth at once, held
    // back against its motion by its load.
    void setAmplifierDead(int index, bool dead) { amplifierDead_[index] = dead; }
    void ignoreStops(int index) { ignoresStops_[index] = true; }
    void ratchet(int teeth);
    // A driving motor that cannot hold (or overruns) its speed: under control, its spindle runs
    // its jogs and their stops at `share` of the profile's speed; position moves still end on
    // their target.
    void setDriveSpeedShare(double share) { driveSpeedShare_ = share; }
    // Wear a thousand times faster than the teeth's usual rate.
    void runAwayWear();
    // The faults above mended, as a service engineer leaves the rig (the wear already done and
    // the slips stay).
    void repair();
    // The lasting faults above, as gear-rig-sim's state shows them.
    bool amplifierDead(int index) const { return amplifierDead_[index]; }
    bool ignoresStops(int index) const { return ignoresStops_[index]; }
    double driveSpeedShare() const { return driveSpeedShare_; }
    bool wearRunsAway() const;

    // The carried gear's lag from wear, in its encoder counts.
    double wearCounts() const { return wearCounts_; }

    // The free play of the mesh, in left motor encoder counts, for every tooth of the right gear
    // or for one of them (numbered from 1, the tooth in mesh at power-on, in the order the teeth
    // come into mesh as the right gear turns backwards). A probe finds it: one axis holding under
    // control while the other, powered at zero gains, pushes its gear from flank to flank with its
    // offset torque.
    void setFreePlay(double counts);
    void setToothFreePlay(int tooth, double counts);
    double freePlay(int tooth) const;
    int toothInMesh() const;  // of the right gear, numbered as above

    // Rig construction. The follower's encoder error: a tooth-mesh harmonic of
    // `meshCounts`, a once-per-revolution runout of its gear and noise.
    void setGearTeeth(int left, int right);
    void setCountsPerRevolution(double motor, double auxiliary);
    void setTransmissionError(double meshCounts, double noiseCounts, double runoutCounts = 0);
    AmplifierLine& amplifier(int index) { return amplifiers_[index]; }
    int gearTeeth(int index) const { return teeth_[index]; }
    double countsPerRevolution() const { return countsPerRevolution_; }

private:
    void step(double seconds);
    void coast(double seconds, double& movedX);
    void checkIndex(int index, double before);
    bool settling() const;
    double ratio(int from) const;  // follower counts per master count
    double transmissionError();
    double speedShare(int index) const;
    // Wear while the driving gear turns through `masterMoved` counts under the brake's torque.
    double wearOver(double masterMoved, int follower);
    void settleFreePlay();

    std::mutex mutex_;
    std::array<AxisState, 2> axes_{};
    std::array<AmplifierLine, 2> amplifiers_{};
    std::array<bool, 17> outputs_{};  // [1..16]
    std::array<int, 2> teeth_{30, 30};
    double countsPerRevolution_ = 4096;
    double auxCountsPerRevolution_ = 324000;
    double teAmplitude_ = 3.0;
    double teRunout_ = 1.5;
    double teNoise_ = 0.4;
    std::array<bool, 2> amplifierDead_{};
    std::array<bool, 2> ignoresStops_{};
    std::array<double, 2> heldLoad_{};
    int meshMaster_ = -1;  // the axis that carries the other, or -1
    double time_ = 0;
    bool started_ = false;
    std::mt19937 noise_;
    double meshEfficiency_ = 0.98;  // loads
    double driveSpeedShare_ = 1;
    double wearRate_;  // counts per in-lb of brake torque and revolution of the driving gear
    double wearCounts_ = 0;
    std::vector<double> toothFreePlay_;  // [tooth - 1]; empty: every tooth has freePlay_
    double freePlay_ = 12;
    double lash_ = 0;          // the left gear's lead in the free play, its counts from the back flank
    double deflection_ = 0;    // the holding axis's give under the probe, its counts
    double restingError_ = 0;  // the transmission error the follower showed when the mesh last rolled
};

}  // namespace gt::sim
