#pragma once

#include <string>
#include <vector>

#include "devices/acquisition_driver.h"

namespace gt::sim {

// One driver call as the program made it: its name, what it passed, what came back.
struct RecordedAcquisitionCall {
    std::string call;
    std::string arguments;
    std::string outcome;  // the result code, then what the call gave back ("0 count=1")
};

// Passes every call on to another driver and records it, so a test can compare the program's
// calls, their arguments and their order with a transcript.
class RecordingAcquisitionDriver : public AcquisitionDriver {
public:
    explicit RecordingAcquisitionDriver(AcquisitionDriver& inner) : inner_(inner) {}

    const std::vector<RecordedAcquisitionCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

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
    std::string failureReason() override { return inner_.failureReason(); }

private:
    std::int32_t record(const char* call, std::string arguments, std::int32_t result, std::string outputs = {});

    AcquisitionDriver& inner_;
    std::vector<RecordedAcquisitionCall> calls_;
};

// One line per call, "call arguments -> outcome"; the status polls of one transfer, which
// differ only in their progress, are folded into the last one with their count.
std::string acquisitionTranscript(const std::vector<RecordedAcquisitionCall>& calls);

}  // namespace gt::sim
