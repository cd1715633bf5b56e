#pragma once

#include <memory>

#include "core/host.h"
#include "devices/devices.h"
#include "sim/acquisition/simulated_acquisition.h"
#include "sim/analyzer/simulated_analyzer.h"
#include "sim/controller/controller_interpreter.h"
#include "sim/controller/simulated_controller_library.h"
#include "sim/digital_io/simulated_digital_io.h"
#include "sim/recording/recording_charting_library.h"
#include "sim/rig/center_distance_slide.h"
#include "sim/rig/rig_model.h"
#include "sim/rig/rig_signals.h"

namespace gt::sim {

// The simulated rig with every device face built on it, for `--rig sim` and for tests: the
// controller's faces, the acquisition unit wired to the rig's signals, the digital I/O board
// wired to the center-distance slide's encoder and the sound analyzer listening to the rig.
// With an Ethernet controller the simulated controller is served on loopback and reached
// through the real TCP client; otherwise the communication object is the in-process face
// (the PCI program never gives it an address). The PCI library face is always there: on the
// Ethernet link it is simply never opened, as on a real installation.
class SimulatedRigDevices {
public:
    struct Options {
        bool ethernetController = false;
        bool servedOverTcp = true;  // Ethernet only: false keeps the link in process (fast tests)
        AmplifierFamily amplifiers = AmplifierFamily::factory;
        double currentScale = 0;  // Glentek: in-lb per A, the number in glentek.yes
    };

    SimulatedRigDevices(Host& host, Options options);
    ~SimulatedRigDevices();

    // Puts this rig's faces into the program's devices.
    void attach(Devices& devices);

    SimulatedRig rig;
    ControllerInterpreter controller{rig};
    SimulatedControllerLibrary library;
    std::unique_ptr<ControllerConnection> connection;
    RigSignals analogSignals{rig};  // not "signals": Qt takes that word for itself
    SimulatedAcquisition acquisition;
    SimulatedAnalyzer analyzer;
    // The charting library of a run without a screen: it draws nothing and answers as the
    // library does, so the saved graphs run through; the program's own screen replaces it.
    RecordingChartingLibrary charting;
    CenterDistanceSlide slide;
    SimulatedDigitalIo digitalIo{slide};
};

}  // namespace gt::sim
