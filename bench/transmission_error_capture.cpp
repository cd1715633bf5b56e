// One transmission-error capture: the program's own work (two 129-value uploads read, 128
// errors, the wrap tracker) and the whole capture on the simulated rig in process, whose
// controller records, polls and formats the uploads as well.
#include <benchmark/benchmark.h>

#include <string>

#include "controller/controller_channel.h"
#include "controller/encoder_recording.h"
#include "controller/transmission_error.h"
#include "core/tester.h"
#include "core/virtual_host.h"
#include "sim/simulated_devices.h"
#include "testrun/transmission_error_capture.h"

namespace {

// Both uploads as a 32:33 pair at 1000 RPM gives them, some 136 counts a sample.
std::string upload(double first, double perSample) {
    std::string text;
    for (int k = 0; k < 129; ++k)
        text += (k ? "," : "") + std::to_string(static_cast<long long>(first + perSample * k));
    return text + "\r\n:";
}

void ReadUploadsAndErrors(benchmark::State& state) {
    const std::string xUpload = upload(2147470000.0, 136.5), yUpload = upload(-2147480000.0, 132.4);
    const gt::Gearing gearing{32, 33, 4096};
    gt::ControllerLink tracker;
    for (auto _ : state) {
        gt::EncoderRecording recording;
        recording.x = gt::readUpload(xUpload, "QU XM[],,,1");
        recording.y = gt::readUpload(yUpload, "QU XA[],,,1");
        tracker.wrapState = 0;
        benchmark::DoNotOptimize(gt::recordingErrors(tracker, recording, gearing, gt::MasterAxis::x, true));
    }
}
BENCHMARK(ReadUploadsAndErrors)->Unit(benchmark::kMicrosecond);

void MeanCaptureOnTheSimulatedRig(benchmark::State& state) {
    gt::VirtualHost host(46027.5);
    gt::Devices devices;
    gt::Windows windows;
    gt::Tester tester{gt::TesterState{}, host, devices, windows};
    tester.state.installation.countsPerRevolution = 4096;
    tester.state.installation.rawDumpMinSeconds = 90000;
    tester.state.testSetup[gt::setupRow::teeth] = {"32", "33"};
    gt::sim::SimulatedRigDevices rig(host, {});
    rig.attach(devices);
    rig.rig.setGearTeeth(32, 33);
    gt::openController(tester);
    for (const char* command : {"SHX", "DP -2147483648,-2147483648", "JGX=68267", "BGX"})
        gt::sendCommand(tester, command);
    double mean = 0;
    for (auto _ : state) {
        if (gt::captureMeanTransmissionError(tester, mean)) state.SkipWithError("the capture failed");
        rig.controller.clearLog();
    }
    state.counters["mean_counts"] = mean;
}
BENCHMARK(MeanCaptureOnTheSimulatedRig)->Unit(benchmark::kMicrosecond);

}  // namespace
