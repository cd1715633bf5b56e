#pragma once

#include "devices/acquisition_driver.h"
#include "devices/analyzer_link.h"
#include "devices/charting_library.h"
#include "devices/controller_connection.h"
#include "devices/controller_library.h"
#include "devices/data_file_writer.h"
#include "devices/digital_io_library.h"
#include "devices/missing_acquisition_driver.h"
#include "devices/missing_analyzer_link.h"
#include "devices/missing_charting_library.h"
#include "devices/missing_controller_connection.h"
#include "devices/missing_controller_library.h"
#include "devices/missing_digital_io_library.h"
#include "devices/missing_telemetry_publisher.h"
#include "devices/missing_window_output.h"
#include "devices/telemetry_publisher.h"
#include "devices/window_output.h"

namespace gt {

// The chosen backend of every outside component the program talks to. Every device starts as
// its missing backend, which fails the way the program reports a missing device; the rig the
// program runs on plugs in its own (simulated rig, real links). So a device is never absent and
// program logic never asks whether it is there. Each device layer adds its interface here as it
// is built.
struct Devices {
    Devices() = default;
    Devices(const Devices&) = delete;  // the pointers may point at this object's own backends
    Devices& operator=(const Devices&) = delete;

    ControllerLibrary* controllerLibrary = &missingControllerLibrary;           // the PCI controller's library
    ControllerConnection* controllerConnection = &missingControllerConnection;  // the Ethernet controller's link
    AcquisitionDriver* acquisitionDriver = &missingAcquisitionDriver;           // the acquisition unit's driver
    AnalyzerLink* analyzerLink = &missingAnalyzerLink;                          // the sound analyzer
    ChartingLibrary* chartingLibrary = &missingChartingLibrary;                 // draws the saved graphs
    WindowOutput* windowOutput = &missingWindowOutput;                          // prints and pictures windows
    DigitalIoLibrary* digitalIoLibrary = &missingDigitalIoLibrary;              // the encoder's digital I/O board
    TelemetryPublisher* telemetryPublisher = &missingTelemetryPublisher;        // remote telemetry and alerts
    DataFileWriter* dataFileWriter = &missingDataFileWriter;                    // the lab's HDF5 exports

    MissingControllerLibrary missingControllerLibrary;
    MissingControllerConnection missingControllerConnection;
    MissingAcquisitionDriver missingAcquisitionDriver;
    MissingAnalyzerLink missingAnalyzerLink;
    MissingChartingLibrary missingChartingLibrary;
    MissingWindowOutput missingWindowOutput;
    MissingDigitalIoLibrary missingDigitalIoLibrary;
    MissingTelemetryPublisher missingTelemetryPublisher;
    MissingDataFileWriter missingDataFileWriter;
};

}  // namespace gt
