#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace gt {

// Result codes of the acquisition unit's driver: 0 is success, anything else is the driver's
// own code, shown to the operator in hexadecimal.
namespace acquisitionResult {
constexpr std::int32_t ok = 0;
constexpr std::int32_t invalidHandle = 0x0B;    // no open unit behind the handle
constexpr std::int32_t noSuchDevice = 0x0E;     // no installed device of that name
constexpr std::int32_t invalidArgument = 0x10;  // a count, channel, code or buffer out of range
constexpr std::int32_t notConfigured = 0x14;    // transfer or read without scan, acquisition or buffer
constexpr std::int32_t transferRunning = 0x16;  // set-up call while a transfer runs
constexpr std::int32_t deviceFault = 0x2D;      // the unit stopped answering
}  // namespace acquisitionResult

// Fixed values of the driver's interface that the program relies on.
namespace acquisitionDevice {
constexpr std::int32_t unitType = 256;          // device type of the acquisition unit
constexpr std::size_t nameFieldBytes = 64;      // each name of the device list, zero-terminated
constexpr std::uint32_t transferActiveBit = 4;  // status word: the transfer still runs
}  // namespace acquisitionDevice

// The record of one installed device's properties; the program reads its first field only.
struct AcquisitionDeviceProperties {
    std::int32_t deviceType = 0;
    std::int32_t serialNumber = 0;
    std::int32_t channelCount = 0;
};

// One channel's line of the enhanced trigger set-up.
struct AcquisitionTrigger {
    std::int32_t source = 0;
    std::int32_t gain = 0;
    std::int32_t rangeCode = 0;
    std::int32_t sensitivity = 0;
    float level = 0;
    float hysteresis = 0;
    std::int32_t channel = 0;
};

// The acquisition unit's driver, shaped after the calls the program makes to it: find and open
// the unit, load a scan, trigger, acquisition length, rate and transfer buffer, run a transfer
// and poll it, read one channel alone, close. Every call returns a result code (acquisitionResult);
// codes, gains and flag words are passed through unchanged, their meaning is the driver's.
class AcquisitionDriver {
public:
    // Called by the driver on every failing call when installed; the program installs none.
    using ErrorHandler = void (*)(std::int32_t code);

    virtual ~AcquisitionDriver() = default;

    virtual std::int32_t getDeviceCount(std::int32_t& count) = 0;
    // Fills `names` with up to `count` fields of nameFieldBytes, each name zero-terminated in its
    // field, and sets `count` to the number of names written.
    virtual std::int32_t getDeviceList(std::span<char> names, std::int32_t& count) = 0;
    virtual std::int32_t getDeviceProperties(const std::string& name, AcquisitionDeviceProperties& properties) = 0;
    virtual std::int32_t setDefaultErrorHandler(ErrorHandler handler) = 0;
    // Returns the handle of the opened device, -1 when it cannot be opened; why is kept for
    // getLastError.
    virtual std::int32_t open(const std::string& name) = 0;
    virtual std::int32_t getLastError(std::int32_t handle, std::int32_t& code) = 0;
    virtual std::int32_t setOption(std::int32_t handle, std::int32_t channel, std::int32_t flags,
                                   std::int32_t optionType, float value) = 0;

    virtual std::int32_t adcSetDataFormat(std::int32_t handle, std::int32_t rawFormat,
                                          std::int32_t postProcessingFormat) = 0;
    // The scan: the first `count` entries of the channel, gain and flag lists.
    virtual std::int32_t adcSetScan(std::int32_t handle, std::span<const std::int32_t> channels,
                                    std::span<const std::int32_t> gains, std::span<const std::uint32_t> flags,
                                    std::int32_t count) = 0;
    virtual std::int32_t adcSetTrigEnhanced(std::int32_t handle, std::span<const AcquisitionTrigger> triggers,
                                            std::int32_t count, const std::string& operation) = 0;
    virtual std::int32_t adcSetAcq(std::int32_t handle, std::int32_t mode, std::int32_t preTriggerCount,
                                   std::int32_t postTriggerCount) = 0;
    virtual std::int32_t adcSetRate(std::int32_t handle, std::int32_t rateMode, std::int32_t state, float requested,
                                    float& actual) = 0;
    // The driver keeps `buffer` and writes the scans of every later transfer into it, in order.
    virtual std::int32_t adcTransferSetBuffer(std::int32_t handle, std::span<float> buffer, std::int32_t scanCount,
                                              std::int32_t transferMask) = 0;

    virtual std::int32_t adcTransferStart(std::int32_t handle) = 0;
    virtual std::int32_t adcArm(std::int32_t handle) = 0;
    virtual std::int32_t adcTransferGetStat(std::int32_t handle, std::uint32_t& status,
                                            std::uint32_t& scansTransferred) = 0;
    virtual std::int32_t adcTransferStop(std::int32_t handle) = 0;

    // Reads `scanCount` samples of one channel into `buffer`; returns when they are there. It
    // replaces the scan set-up in the unit.
    virtual std::int32_t adcRdN(std::int32_t handle, std::int32_t channel, std::span<float> buffer,
                                std::int32_t scanCount, std::int32_t triggerSource, std::int32_t rising, float level,
                                float rate, std::int32_t gain, std::uint32_t flags) = 0;

    virtual std::int32_t close(std::int32_t handle) = 0;

    // The backend's own words for its last failure ("Modbus module 127.0.0.1:1502 unit 1:
    // connection refused"); empty when it has none beyond the result code.
    virtual std::string failureReason() { return {}; }
};

}  // namespace gt
