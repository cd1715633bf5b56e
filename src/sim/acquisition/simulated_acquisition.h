#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/host.h"
#include "devices/acquisition_driver.h"
#include "sim/rig/analog_inputs.h"

namespace gt::sim {

// One device the simulated driver lists.
struct SimulatedDevice {
    std::string name;
    std::int32_t type = 0;
    std::int32_t serialNumber = 0;
};

// Where the acquisition unit stands in the driver's device list.
enum class UnitPlace { first, second, absent };

// The acquisition unit's driver on the simulated rig. It lists its devices, opens the unit,
// keeps the scan, trigger, acquisition, rate and buffer set-up, and runs acquisitions in host
// time: each status poll of a running transfer waits (host.elapse, no events) for the next
// scan, so 64 scans at 20 per second take 3.2 s; a single-channel read takes its samples the
// same way and replaces the scan set-up. Samples come from the analog inputs at their moment.
// Faults on demand: a call that fails with a code, a transfer that ends with no scans or never
// ends, a unit that stops answering.
class SimulatedAcquisition : public AcquisitionDriver {
public:
    static constexpr const char* unitName = "DaqUnit1";
    static constexpr const char* otherDeviceName = "TempBook0";
    static constexpr std::int32_t otherDeviceType = 512;

    SimulatedAcquisition(Host& host, AnalogInputs& inputs, UnitPlace place = UnitPlace::first);

    const std::vector<SimulatedDevice>& devices() const { return devices_; }

    // The next call named `call` (a method name of AcquisitionDriver) fails with `code` and does
    // nothing else. Throws std::invalid_argument for a name that is no driver call.
    void failNextCall(const std::string& call, std::int32_t code = acquisitionResult::deviceFault);
    // The next transfer ends at once with no scans.
    void deliverNoScans() { noScansPending_ = true; }
    // The next transfer runs on without delivering a scan until it is stopped.
    void stallNextTransfer() { stallPending_ = true; }
    // While disconnected, every call on an open handle fails with deviceFault.
    void setDisconnected(bool disconnected) { disconnected_ = disconnected; }

    bool isOpen() const { return unitOpen_; }
    int scansTaken() const { return scansTaken_; }  // every sample time of every acquisition

    std::int32_t getDeviceCount(std::int32_t& count) override;
    std::int32_t getDeviceList(std::span<char> names, std::int32_t& count) override;
    std::int32_t getDeviceProperties(const std::string& name, AcquisitionDeviceProperties& properties) override;
    std::int32_t setDefaultErrorHandler(ErrorHandler handler) override;
    std::int32_t open(const std::string& name) override;
    std::int32_t getLastError(std::int32_t handle, std::int32_t& code) override;
    std::int32_t setOption(std::int32_t handle, std::int32_t channel, std::int32_t flags, std::int32_t optionType,
                           float value) override;
    std::int32_t adcSetDataFormat(std::int32_t handle, std::int32_t rawFormat,
                                  std::int32_t postProcessingFormat) override;
    std::int32_t adcSetScan(std::int32_t handle, std::span<const std::int32_t> channels,
                            std::span<const std::int32_t> gains, std::span<const std::uint32_t> flags,
                            std::int32_t count) override;
    std::int32_t adcSetTrigEnhanced(std::int32_t handle, std::span<const AcquisitionTrigger> triggers,
                                    std::int32_t count, const std::string& operation) override;
    std::int32_t adcSetAcq(std::int32_t handle, std::int32_t mode, std::int32_t preTriggerCount,
                           std::int32_t postTriggerCount) override;
    std::int32_t adcSetRate(std::int32_t handle, std::int32_t rateMode, std::int32_t state, float requested,
                            float& actual) override;
    std::int32_t adcTransferSetBuffer(std::int32_t handle, std::span<float> buffer, std::int32_t scanCount,
                                      std::int32_t transferMask) override;
    std::int32_t adcTransferStart(std::int32_t handle) override;
    std::int32_t adcArm(std::int32_t handle) override;
    std::int32_t adcTransferGetStat(std::int32_t handle, std::uint32_t& status,
                                    std::uint32_t& scansTransferred) override;
    std::int32_t adcTransferStop(std::int32_t handle) override;
    std::int32_t adcRdN(std::int32_t handle, std::int32_t channel, std::span<float> buffer, std::int32_t scanCount,
                        std::int32_t triggerSource, std::int32_t rising, float level, float rate, std::int32_t gain,
                        std::uint32_t flags) override;
    std::int32_t close(std::int32_t handle) override;

private:
    enum class Transfer { idle, started, armed, ended };
    struct ScanInput {
        std::int32_t channel;
        std::uint32_t flags;
    };

    // A pending fault for `call`, or the unit's state refusing calls on `handle`; ok otherwise.
    std::int32_t refusal(const char* call, std::int32_t handle);
    std::int32_t refusal(const char* call);
    std::int32_t remember(std::int32_t result) { return lastError_ = result; }
    bool setUpComplete() const;
    float read(std::int32_t channel, std::uint32_t flags, double seconds);
    void takeScan();
    double seconds() const { return host_.now() * 86400.0; }

    static constexpr std::int32_t unitHandle = 1;

    Host& host_;
    AnalogInputs& inputs_;
    std::vector<SimulatedDevice> devices_;
    std::map<std::string, std::int32_t> pendingFaults_;
    bool noScansPending_ = false;
    bool stallPending_ = false;
    bool stalled_ = false;
    bool disconnected_ = false;
    std::int32_t lastError_ = acquisitionResult::ok;

    bool unitOpen_ = false;
    bool floatFormat_ = false;
    std::vector<ScanInput> scan_;
    std::int32_t postTriggerScans_ = 0;
    float rate_ = 0;
    std::span<float> buffer_;
    std::int32_t bufferScans_ = 0;
    Transfer transfer_ = Transfer::idle;
    std::int32_t scansDone_ = 0;
    int scansTaken_ = 0;
};

}  // namespace gt::sim
