#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace gt {

// Options of the installation, read from its marker files at start-up.
struct InstallationOptions {
    std::string installDir;
    std::string programTitle;
    bool ethernetController = false;
    bool controllerWatchdog = false;  // watchdog.yes: only with the Ethernet controller
    bool vs1sdOption = false;
    bool glentekAmps = false;
    double glentekValue = 0;
    double backlashProbeTorque = 0;  // in-lb
    bool client1Option = false;
    bool client2Option = false;
    bool noHardwareMode = false;
    bool workshopOption = false;
    bool noController = false;
    bool noCenterDistanceScale = false;
    bool auxEncoders = false;
    bool backlashOption = false;
    bool ampSplit = false;
    std::array<double, 2> ampSplitA{};
    std::array<double, 2> ampSplitB{};
    bool alarmOption = false;
    double alarmValue = 0;  // °F
    double backlashDat1 = 0;
    double backlashDat2 = 0;  // s
    bool raytekProbe = false;
    double raytekLow = 0;
    double raytekScale = 0;
    bool raytekKType = false;
    bool soundEnabled = false;
    bool efficiencyEnabled = false;
    bool sealsOn = false;
    bool graphsMenuManaged = false;
    double irSenseResistorOhms = 0;
    double rawDumpMinSeconds = 0;
    double countsPerRevolution = 0;
    std::array<int, 6> plotColor{};  // [1..5]
    std::array<std::string, 6> plotColorName{};
    // Aids for long tests, each off unless its file is in the installation.
    bool wearForecastOption = false;     // wear_forecast.yes
    double calibrationAgeLimitDays = 0;  // calib_age.yes; 0: the calibrations' age is not checked
    bool diskBudgetOption = false;       // disk_budget.yes
    std::string telemetryTopicPrefix;    // mqtt.inp's; empty: no remote telemetry
};

// The installation's default settings.
struct DefaultSettings {
    bool metricUnits = false;
    double sealTorqueDelayMinutes = 0;
    double centerDistanceTolerance = 0;  // in.
    double recordIntervalMinutes = 0;
    double wearFailureLimit = 0;  // in.
    bool secondThermocouple = false;
    double micSerialNumber = 0;
    double soundWeighting = 0;  // 0 flat, 1 A, 2 B, 3 C
};

// Calibration constants and the state of the calibration windows. Index 0 is the left motor
// (axis X), 1 the right motor (axis Y).
struct Calibration {
    std::array<double, 2> torqueSlope{};      // in-lb per V
    std::array<double, 2> torqueIntercept{};  // in-lb
    std::array<double, 2> sealTorqueSlope{};  // V per RPM
    std::array<double, 2> sealTorqueIntercept{};
    std::array<double, 2> activeSealSlope{};
    std::array<double, 2> activeSealIntercept{};
    double tempScaleFactor = 0;
    double tempOffset = 0;
    double ampsPerVolt = 0;
    double centerDistanceZero = 0;  // in.; 0: not determined
    std::string calibrationAxis;
    bool speedRunEnd = false;
    double speedStepStart = 0;
    std::array<int, 2> sealReadingIndex{};
};

// Where the test stands. The top-level error handler decides from it whether the machine may be
// moving and must be brought to a safe stop.
enum class TestPhase {
    idle,             // no test: the machine is still
    setUp,            // the set-up window is open; nothing moves yet
    sealTorquePause,  // the drive motor turns while the seals run in
    torqueRamp,       // the brake torque is being raised to the test torque
    running,          // the reading cycle runs
    backlashPass,     // a backlash measurement interrupts the test
    stopping,         // Stop is bringing the test to its end
    halted,           // a fault stopped the machine; the operator ends the test with Stop
};

// True in every phase in which a motor may be turning or holding torque.
constexpr bool machineMayMove(TestPhase phase) {
    return phase != TestPhase::idle && phase != TestPhase::setUp && phase != TestPhase::halted;
}

// The running test.
struct RunningTest {
    TestPhase phase = TestPhase::idle;
    // A timer's step that is waiting inside its own wait: a tick arriving meanwhile must not
    // start a second one.
    bool readingInProgress = false;
    bool rampStepInProgress = false;
    std::string driveAxis;
    std::string brakeAxis;
    bool abortRequested = false;
    double sealPauseMinutes = 0;
    double sealPauseEnd = 0;  // serial day number: the end the operator was told
    // The seal-torque pause ended while a reading was under way: the reading's end starts the ramp.
    bool rampWaitsForReading = false;
    double targetTorque = 0;     // in-lb
    double testEndTime = 0;      // serial day number
    double lastReadingTime = 0;  // s since midnight
    double startTime = 0;        // serial day number the test proper began
    double readingTakenAt = 0;   // serial day number of the readings shown; 0: none
    // Why a stop condition or a fault halted the test, and when: the banner's large type.
    std::string haltReason;
    double haltTime = 0;    // serial day number
    int rampStep = 0;       // the torque ramp's step under way, from 1
    double rampTorque = 0;  // in-lb, the brake torque of the ramp's latest step
    // Stop chosen while a reading or a capture was under way: carried out as it ends.
    bool stopRequested = false;
    double wearLimit = 0;  // in.
    double countsPerTooth = 0;
    std::array<double, 6> cycleTracker{};  // [1..5]
    int failedCapturesInARow = 0;
    std::array<float, 4> backlashSettings{};
    bool tshootLogging = false;
    bool eventLogFailed = false;  // the event log could not be written: told once, then left
    // The Backlash window's number of teeth to check, kept apart from the test name of testSetup.
    std::string teethToCheck;
    // The sound analyzer's trouble during this test: a failed reading is told once, and an
    // analyzer that hung is not asked again until the next test.
    struct SoundTrouble {
        bool failureTold = false;
        bool analyzerHung = false;
    } sound;
};

// The columns of recentReadings.
namespace readingColumn {
constexpr int leftTorque = 0;
constexpr int leftCurrent = 1;
constexpr int rightTorque = 2;
constexpr int rightCurrent = 3;
constexpr int irTemperature = 4;
constexpr int secondTemperature = 5;
constexpr int encoderDifference = 6;  // counts
constexpr int torqueCalibration = 7;  // the torque calibration's and the seal run's left motor
constexpr int sealRightMotor = 8;     // the seal run's right motor
}  // namespace readingColumn

// The latest readings of a test and what is derived from them.
struct Readings {
    static constexpr int sumsRow = 10;  // the column sums of rows 0 to 9
    // Rows 0 to 9: the last ten readings, oldest first; row sumsRow: the column sums.
    std::array<std::array<double, 9>, 11> recentReadings{};
    int recentReadingIndex = 0;

    // The rolling averages of a test start again from the next reading.
    void startAveragesAfresh() {
        recentReadingIndex = -1;
        for (int column = 0; column <= readingColumn::encoderDifference; ++column) recentReadings[sumsRow][column] = 0;
    }

    double wearBaseline = 0;
    double currentWear = 0;
    double efficiencyPercent = 0;

    // The wear of the test's latest records, oldest first, for the wear forecast.
    struct WearPoint {
        double hours = 0;  // since the serial day 0
        double wear = 0;   // in.
    };
    std::deque<WearPoint> wearHistory;
    std::optional<double> hoursToWearLimit;  // the forecast of the latest record
};

// Flags by which the program's windows report their buttons to the operation waiting for them.
struct DialogFlags {
    bool dialogDone = false;       // a modal window's Done, Start, Save or Finished button
    bool dialogCancelled = false;  // a modal window's Cancel or Quit button
    bool answerOk = false;         // Ok of the question window and of the chooser
    bool answerCancel = false;     // Cancel of the question window and of the chooser
    bool messageOk = false;        // Ok of the message window
    int messageAnswer = 0;         // 0 Ok, 2 Cancel, 4 Retry, 6 Yes, 7 No
};

// The link to the motion controller.
struct ControllerLink {
    std::int32_t controllerHandle = 0;
    std::string controllerReply;
    std::string controllerReplyBuffer;
    std::string ethernetErrorText;
    bool ethernetAnswered = false;  // the Ethernet controller answered a command during this run
    // The watchdog program in the controller (watchdog.yes): downloaded at start-up, armed while
    // the machine may move.
    bool watchdogLoaded = false;
    bool watchdogArmed = false;
    double watchdogBeatTime = 0;  // serial day number of the last heartbeat
    double wrapState = 0;
    double wrapPrevious = 0;
    double wrapCount = 0;
    double rawDumpTime = 0;
    double rawDumpCount = 0;
};

// The acquisition unit, the center-distance encoder and the sound analyzer.
struct Instruments {
    int daqHandle = 0;
    int daqLastError = 0;
    int daqErrorTrap = 0;
    std::array<double, 7> instrumentReading{};
    std::vector<float> acquisitionBuffer;
    int scanLength = 0;
    double motorSignalVolts = 0;  // the averaged torque voltage of the last motor signal reading
    int leftSpeedAtReading = 0;   // RPM
    int rightSpeedAtReading = 0;  // RPM
    double dioBoardNumber = 0;
    std::array<std::string, 32> soundBandName{};
    std::array<std::string, 32> soundLevel{};
    std::int32_t soundLevelLink = 0;     // the analyzer's level link (every command goes here)
    std::int32_t soundSpectrumLink = 0;  // the analyzer's spectrum link
};

// The live plot and the saved graphs.
struct Plots {
    // plotState: [plotWidth] the plot's width in records, [recordsPlotted], then the three
    // curves' previous heights from [previousHeight] and current heights from [currentHeight]
    // (wear, the second trace, temperature).
    static constexpr int plotWidth = 0;
    static constexpr int recordsPlotted = 1;
    static constexpr int previousHeight = 2;
    static constexpr int currentHeight = 5;
    std::array<double, 8> plotState{};
    std::array<std::string, 6> plotScaleLabel{};
    // Where the three curves' polylines stand in pic2's display list (-1: not drawn).
    std::array<int, 3> traceLine{-1, -1, -1};
    std::vector<double> graphTime;                   // [1..n], every record of the run file
    std::array<std::vector<double>, 5> graphColumn;  // [1..4][1..n]
    bool graphClosing = false;
    int graphChildWindow = -1;  // the charting library's window in the graph window gg
    int graphsShown = 0;        // counts graph windows, so a click wait knows its own from a newer one
    // What a printout of the saved graph shown says above it (the date printed is added then).
    std::vector<std::string> graphHeading;
};

// The rows of testSetup, and what their two columns hold.
namespace setupRow {
constexpr int nameAndOperator = 0;  // test name, operator
constexpr int teeth = 1;            // left, right gear
constexpr int dp = 2;               // diametral pitch, 1/in.
constexpr int pressureAngle = 3;
constexpr int material = 4;
constexpr int centerDistanceAndSpeed = 5;  // center distance (in.), left gear speed (RPM)
constexpr int torqueAndDuration = 6;       // torque (in-lb), duration (h)
}  // namespace setupRow

// The one record of state that more than one part of the program uses. It lives as long as the
// program; every operation reads and writes its fields in place. Everything starts at zero,
// empty or false; the start-up sets the installation's values.
struct TesterState {
    InstallationOptions installation;
    DefaultSettings defaults;
    Calibration calibration;
    // Rows in setupRow; in the gear rows column 0 is the left gear and 1 the right one.
    std::array<std::array<std::string, 2>, 7> testSetup{};
    RunningTest test;
    Readings readings;
    DialogFlags dialog;
    ControllerLink controller;
    Instruments instruments;
    Plots plots;
    bool programEnded = false;  // Exit has run: the event loop ends
};

}  // namespace gt
