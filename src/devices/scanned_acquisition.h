#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "devices/acquisition_driver.h"
#include "devices/acquisition_map.h"

namespace gt {

// How a backend's scans keep time: the program's clock in seconds, a wait that lets program
// time pass (a blocking device call), and a report of wall-clock time a request really took.
struct ScanClock {
    std::function<double()> seconds;
    std::function<void(double)> wait;
    std::function<void(double)> tookWallClockTime;
};

// The acquisition driver's calls on a unit that is read one scan at a time (a Modbus module, a
// comedi board), described by the installation's acquisition map. The driver lists one unit of
// the program's unit type, keeps the scan, rate and buffer set-up, and runs a transfer in the
// status polls: each poll of a running transfer waits for the next scan's moment and takes
// that one scan, so 64 scans at 20 per second take 3.2 s. Only the inputs of the loaded scan
// are read, each where the map says; a scan that names an input the map does not have is
// refused. A failing read is deviceFault, with the backend's reason kept for failureReason().
class ScannedAcquisition : public AcquisitionDriver {
public:
    ScannedAcquisition(AcquisitionMap map, ScanClock clock);

    const AcquisitionMap& map() const { return map_; }
    std::string failureReason() override { return reason_; }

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

protected:
    // The backend's part. Each returns false with `why` (the backend's own words) on failure.
    virtual bool connect(std::string& why) = 0;
    virtual void disconnect() = 0;
    // One scan: the engineering value of each listed input (indexes of mappedInputNames), in
    // order. Every read is bounded in time.
    virtual bool readInputs(std::span<const int> inputs, std::span<float> values, std::string& why) = 0;

private:
    enum class Transfer { idle, started, armed };
    // Every call's result; the reason is the last call's, so none is left from an older failure.
    std::int32_t remember(std::int32_t result) {
        reason_.clear();
        return lastError_ = result;
    }
    std::int32_t refuse(std::int32_t result, std::string why);
    std::int32_t refusal(std::int32_t handle) const;
    // Waits for the next scan's moment and reads it into `values`.
    std::int32_t takeScan(std::span<const int> inputs, std::span<float> values);

    static constexpr std::int32_t unitHandle = 1;

    AcquisitionMap map_;
    ScanClock clock_;
    std::string reason_;
    std::int32_t lastError_ = acquisitionResult::ok;
    bool open_ = false;
    std::vector<int> scan_;
    std::int32_t postTriggerScans_ = 0;
    double rate_ = 0;
    std::span<float> buffer_;
    std::int32_t bufferScans_ = 0;
    Transfer transfer_ = Transfer::idle;
    std::int32_t scansDone_ = 0;
    double nextScanAt_ = 0;
};

}  // namespace gt
