/*
 * Runs the simulated acquisition driver as a small state machine. Open resets the unit's set-up,
 * and the adcSet calls fill in format, scan, acquisition count, rate and buffer while no transfer
 * is armed. adcTransferStart checks that set-up and adcArm arms it. Each adcTransferGetStat poll
 * then advances host time by one sample period and writes one scan into the caller's buffer until
 * the count is reached. Every call first asks refusal, which spends a fault queued by failNextCall
 * and then checks handle, open state and disconnection. Results pass through remember, so
 * getLastError reports the latest outcome.
 */
#include "sim/acquisition/simulated_acquisition.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace gt::sim {

namespace {

// The names failNextCall accepts, one for each driver method, spelled exactly as that method
// passes it to refusal.
constexpr std::array<const char*, 19> callNames = {
    "getDeviceCount",
    "getDeviceList",
    "getDeviceProperties",
    "setDefaultErrorHandler",
    "open",
    "getLastError",
    "setOption",
    "adcSetDataFormat",
    "adcSetScan",
    "adcSetTrigEnhanced",
    "adcSetAcq",
    "adcSetRate",
    "adcTransferSetBuffer",
    "adcTransferStart",
    "adcArm",
    "adcTransferGetStat",
    "adcTransferStop",
    "adcRdN",
    "close",
};

// The only raw format adcSetDataFormat accepts; any other value is refused as invalidArgument.
constexpr std::int32_t singleFloatFormat = 2;
// adcSetScan and adcRdN accept channels 0 to 15, matching the 16 channels getDeviceProperties
// reports for the unit.
constexpr std::int32_t highestChannel = 15;
// Upper bound in scans per second for adcSetRate and adcRdN; zero, negative and NaN rates are
// refused as well.
constexpr float highestRate = 1000.0f;
// read clamps readings that are not thermocouple readings to plus or minus 10 V.
constexpr float inputRangeVolts = 10.0f;

}  // namespace

// The unit keeps the same name, type and serial in every placement; with absent only the other
// device is listed, so open on unitName yields noSuchDevice.
SimulatedAcquisition::SimulatedAcquisition(Host& host, AnalogInputs& inputs, UnitPlace place)
    : host_(host), inputs_(inputs) {
    const SimulatedDevice unit{unitName, acquisitionDevice::unitType, 101427};
    const SimulatedDevice other{otherDeviceName, otherDeviceType, 52210};
    switch (place) {
        case UnitPlace::first: devices_ = {unit}; break;
        case UnitPlace::second: devices_ = {other, unit}; break;
        case UnitPlace::absent: devices_ = {other}; break;
    }
}

// Checking the name stops a misspelt call from queueing a fault that would never fire. A second
// fault for the same call replaces the first rather than queueing behind it.
void SimulatedAcquisition::failNextCall(const std::string& call, std::int32_t code) {
    if (std::find(callNames.begin(), callNames.end(), call) == callNames.end())
        throw std::invalid_argument("no acquisition driver call named \"" + call + "\"");
    pendingFaults_[call] = code;
}

// A pending fault is erased on first use, so only the next call of that name fails; callers branch
// on a non-zero result.
std::int32_t SimulatedAcquisition::refusal(const char* call) {
    if (auto fault = pendingFaults_.find(call); fault != pendingFaults_.end()) {
        const std::int32_t code = fault->second;
        pendingFaults_.erase(fault);
        return code;
    }
    return acquisitionResult::ok;
}

// Order matters: a queued fault wins, then a wrong or closed handle gives invalidHandle, and only
// an open unit reports deviceFault while disconnected. With the unit closed and disconnected,
// calls see invalidHandle.
std::int32_t SimulatedAcquisition::refusal(const char* call, std::int32_t handle) {
    if (const std::int32_t code = refusal(call)) return code;
    if (handle != unitHandle || !unitOpen_) return acquisitionResult::invalidHandle;
    if (disconnected_) return acquisitionResult::deviceFault;
    return acquisitionResult::ok;
}

// The gate in adcTransferStart: format, scan, post-trigger count, rate and buffer must all be set
// since the last open; triggers are not required.
bool SimulatedAcquisition::setUpComplete() const {
    return floatFormat_ && !scan_.empty() && postTriggerScans_ > 0 && rate_ > 0 && !buffer_.empty();
}

std::int32_t SimulatedAcquisition::getDeviceCount(std::int32_t& count) {
    if (const std::int32_t code = refusal("getDeviceCount")) return remember(code);
    count = static_cast<std::int32_t>(devices_.size());
    return remember(acquisitionResult::ok);
}

// count is in and out: on entry it is the number of nameFieldBytes slots the caller provides, on
// return the number of names written, each zero-padded and cut to leave a terminator. With two
// devices and count 1, only the first is written.
std::int32_t SimulatedAcquisition::getDeviceList(std::span<char> names, std::int32_t& count) {
    if (const std::int32_t code = refusal("getDeviceList")) return remember(code);
    const std::size_t field = acquisitionDevice::nameFieldBytes;
    // The span must hold every slot the caller claims, even slots left unwritten.
    if (count < 0 || names.size() < static_cast<std::size_t>(count) * field)
        return remember(acquisitionResult::invalidArgument);
    const std::size_t listed = std::min(static_cast<std::size_t>(count), devices_.size());
    for (std::size_t i = 0; i < listed; ++i) {
        char* target = names.data() + i * field;
        std::memset(target, 0, field);
        const auto& name = devices_[i].name;
        std::memcpy(target, name.data(), std::min(name.size(), field - 1));
    }
    count = static_cast<std::int32_t>(listed);
    return remember(acquisitionResult::ok);
}

std::int32_t SimulatedAcquisition::getDeviceProperties(const std::string& name,
                                                       AcquisitionDeviceProperties& properties) {
    if (const std::int32_t code = refusal("getDeviceProperties")) return remember(code);
    auto device = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.name == name; });
    if (device == devices_.end()) return remember(acquisitionResult::noSuchDevice);
    // The unit's type reports 16 channels; any other device reports 8.
    properties = {device->type, device->serialNumber, device->type == acquisitionDevice::unitType ? 16 : 8};
    return remember(acquisitionResult::ok);
}

std::int32_t SimulatedAcquisition::setDefaultErrorHandler(ErrorHandler) {
    // No handler is ever called: failures come back as result codes only.
    return remember(refusal("setDefaultErrorHandler"));
}

// Returns the handle, or -1 on any failure with the reason only in lastError_. Opening resets all
// set-up and the transfer state, so a reopened unit needs its full configuration again.
std::int32_t SimulatedAcquisition::open(const std::string& name) {
    if (const std::int32_t code = refusal("open")) {
        remember(code);
        return -1;
    }
    auto device = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.name == name; });
    // Only a device of the unit's type can be opened; the other listed device is refused as
    // noSuchDevice.
    if (device == devices_.end() || device->type != acquisitionDevice::unitType) {
        remember(acquisitionResult::noSuchDevice);
        return -1;
    }
    if (disconnected_) {
        remember(acquisitionResult::deviceFault);
        return -1;
    }
    unitOpen_ = true;
    floatFormat_ = false;
    scan_.clear();
    postTriggerScans_ = 0;
    rate_ = 0;
    buffer_ = {};
    transfer_ = Transfer::idle;
    remember(acquisitionResult::ok);
    return unitHandle;
}

// Skips remember, so reading the last error leaves it intact. The handle is ignored, so this works
// before open too.
std::int32_t SimulatedAcquisition::getLastError(std::int32_t, std::int32_t& code) {
    if (const std::int32_t fault = refusal("getLastError")) return fault;
    code = lastError_;
    return acquisitionResult::ok;
}

// Accepts any option on a valid open handle; the values are not kept.
std::int32_t SimulatedAcquisition::setOption(std::int32_t handle, std::int32_t, std::int32_t, std::int32_t, float) {
    return remember(refusal("setOption", handle));
}

std::int32_t SimulatedAcquisition::adcSetDataFormat(std::int32_t handle, std::int32_t rawFormat, std::int32_t) {
    if (const std::int32_t code = refusal("adcSetDataFormat", handle)) return remember(code);
    // Set-up calls are refused only while armed; a started or ended transfer may still be
    // reconfigured.
    if (transfer_ == Transfer::armed) return remember(acquisitionResult::transferRunning);
    if (rawFormat != singleFloatFormat) return remember(acquisitionResult::invalidArgument);
    floatFormat_ = true;
    return remember(acquisitionResult::ok);
}

std::int32_t SimulatedAcquisition::adcSetScan(std::int32_t handle, std::span<const std::int32_t> channels,
                                              std::span<const std::int32_t> gains, std::span<const std::uint32_t> flags,
                                              std::int32_t count) {
    if (const std::int32_t code = refusal("adcSetScan", handle)) return remember(code);
    if (transfer_ == Transfer::armed) return remember(acquisitionResult::transferRunning);
    // Clamped before the cast so a negative count cannot wrap to a huge size; count below 1 is
    // then refused anyway.
    const auto n = static_cast<std::size_t>(std::max<std::int32_t>(count, 0));
    if (count < 1 || n > channels.size() || n > gains.size() || n > flags.size())
        return remember(acquisitionResult::invalidArgument);
    std::vector<ScanInput> scan;
    // The scan is built in a local vector, so a bad channel part way through leaves the previous
    // scan in place. Gains are checked for length only and not kept.
    for (std::size_t e = 0; e < n; ++e) {
        if (channels[e] < 0 || channels[e] > highestChannel) return remember(acquisitionResult::invalidArgument);
        scan.push_back({channels[e], flags[e]});
    }
    scan_ = std::move(scan);
    return remember(acquisitionResult::ok);
}

std::int32_t SimulatedAcquisition::adcSetTrigEnhanced(std::int32_t handle, std::span<const AcquisitionTrigger> triggers,
                                                      std::int32_t count, const std::string&) {
    if (const std::int32_t code = refusal("adcSetTrigEnhanced", handle)) return remember(code);
    if (transfer_ == Transfer::armed) return remember(acquisitionResult::transferRunning);
    // Triggers are checked for length and otherwise ignored; a transfer delivers scans as soon as
    // it is armed.
    if (count < 0 || static_cast<std::size_t>(count) > triggers.size())
        return remember(acquisitionResult::invalidArgument);
    return remember(acquisitionResult::ok);
}

std::int32_t SimulatedAcquisition::adcSetAcq(std::int32_t handle, std::int32_t, std::int32_t preTriggerCount,
                                             std::int32_t postTriggerCount) {
    if (const std::int32_t code = refusal("adcSetAcq", handle)) return remember(code);
    if (transfer_ == Transfer::armed) return remember(acquisitionResult::transferRunning);
    // Only the post-trigger count is kept; it caps how many scans a transfer delivers.
    if (preTriggerCount < 0 || postTriggerCount <= 0) return remember(acquisitionResult::invalidArgument);
    postTriggerScans_ = postTriggerCount;
    return remember(acquisitionResult::ok);
}

std::int32_t SimulatedAcquisition::adcSetRate(std::int32_t handle, std::int32_t, std::int32_t, float requested,
                                              float& actual) {
    if (const std::int32_t code = refusal("adcSetRate", handle)) return remember(code);
    if (transfer_ == Transfer::armed) return remember(acquisitionResult::transferRunning);
    // The negated test also rejects NaN; the rate is granted exactly, so actual equals requested.
    if (!(requested > 0) || requested > highestRate) return remember(acquisitionResult::invalidArgument);
    rate_ = requested;
    actual = requested;
    return remember(acquisitionResult::ok);
}

std::int32_t SimulatedAcquisition::adcTransferSetBuffer(std::int32_t handle, std::span<float> buffer,
                                                        std::int32_t scanCount, std::int32_t) {
    if (const std::int32_t code = refusal("adcTransferSetBuffer", handle)) return remember(code);
    if (transfer_ == Transfer::armed) return remember(acquisitionResult::transferRunning);
    if (scanCount <= 0 || buffer.empty()) return remember(acquisitionResult::invalidArgument);
    // Keeps a view of the caller's memory: scans are written into it later, during
    // adcTransferGetStat polls, so it must outlive the transfer.
    buffer_ = buffer;
    bufferScans_ = scanCount;
    return remember(acquisitionResult::ok);
}

std::int32_t SimulatedAcquisition::adcTransferStart(std::int32_t handle) {
    if (const std::int32_t code = refusal("adcTransferStart", handle)) return remember(code);
    if (!setUpComplete()) return remember(acquisitionResult::notConfigured);
    // A transfer delivers the smaller of the acquisition count and the buffer's scan count. With 3
    // channels, 64 post-trigger scans and a 100-scan buffer, at least 192 floats are needed.
    const auto scans = static_cast<std::size_t>(std::min(postTriggerScans_, bufferScans_));
    if (buffer_.size() < scans * scan_.size()) return remember(acquisitionResult::invalidArgument);
    transfer_ = Transfer::started;
    scansDone_ = 0;
    return remember(acquisitionResult::ok);
}

// Arming spends the stall and no-scan requests, so each affects one transfer only; a no-scan
// transfer ends at once with scansDone_ at zero.
std::int32_t SimulatedAcquisition::adcArm(std::int32_t handle) {
    if (const std::int32_t code = refusal("adcArm", handle)) return remember(code);
    if (transfer_ != Transfer::started) return remember(acquisitionResult::notConfigured);
    transfer_ = Transfer::armed;
    stalled_ = std::exchange(stallPending_, false);
    if (noScansPending_) {
        noScansPending_ = false;
        transfer_ = Transfer::ended;
    }
    return remember(acquisitionResult::ok);
}

std::int32_t SimulatedAcquisition::adcTransferGetStat(std::int32_t handle, std::uint32_t& status,
                                                      std::uint32_t& scansTransferred) {
    if (const std::int32_t code = refusal("adcTransferGetStat", handle)) return remember(code);
    // Polling drives the acquisition: each poll of an armed transfer advances host time by one
    // period, which is 0.05 s at 20 scans per second. A stalled transfer spends the time without
    // scanning and stays armed until adcTransferStop.
    if (transfer_ == Transfer::armed && stalled_) {
        host_.elapse(1.0 / rate_);
    } else if (transfer_ == Transfer::armed) {
        host_.elapse(1.0 / rate_);
        takeScan();
        // The poll that takes the last scan already reports the active bit cleared.
        if (scansDone_ >= std::min(postTriggerScans_, bufferScans_)) transfer_ = Transfer::ended;
    }
    status = transfer_ == Transfer::armed ? acquisitionDevice::transferActiveBit : 0;
    scansTransferred = static_cast<std::uint32_t>(scansDone_);
    return remember(acquisitionResult::ok);
}

std::int32_t SimulatedAcquisition::adcTransferStop(std::int32_t handle) {
    if (const std::int32_t code = refusal("adcTransferStop", handle)) return remember(code);
    // Leaves the set-up and scansDone_ untouched, so a later start can reuse the configuration.
    transfer_ = Transfer::idle;
    stalled_ = false;
    return remember(acquisitionResult::ok);
}

std::int32_t SimulatedAcquisition::adcRdN(std::int32_t handle, std::int32_t channel, std::span<float> buffer,
                                          std::int32_t scanCount, std::int32_t, std::int32_t, float, float rate,
                                          std::int32_t, std::uint32_t flags) {
    if (const std::int32_t code = refusal("adcRdN", handle)) return remember(code);
    if (transfer_ == Transfer::armed) return remember(acquisitionResult::transferRunning);
    if (scanCount <= 0 || buffer.size() < static_cast<std::size_t>(scanCount) || !(rate > 0) || rate > highestRate ||
        channel < 0 || channel > highestChannel)
        return remember(acquisitionResult::invalidArgument);
    // Host time advances one period before each sample, so 10 samples at 100 per second take 0.1
    // s.
    for (std::int32_t s = 0; s < scanCount; ++s) {
        host_.elapse(1.0 / rate);
        buffer[static_cast<std::size_t>(s)] = read(channel, flags, seconds());
        ++scansTaken_;
    }
    // The unit now holds the single-channel set-up, not the scan.
    scan_.clear();
    // With no scan and a zero post-trigger count, setUpComplete fails, so a transfer needs
    // adcSetScan and adcSetAcq again.
    postTriggerScans_ = 0;
    transfer_ = Transfer::idle;
    return remember(acquisitionResult::ok);
}

// Format, rate and counts survive close, but open resets them anyway.
std::int32_t SimulatedAcquisition::close(std::int32_t handle) {
    if (const std::int32_t code = refusal("close", handle)) return remember(code);
    unitOpen_ = false;
    scan_.clear();
    buffer_ = {};
    transfer_ = Transfer::idle;
    return remember(acquisitionResult::ok);
}

float SimulatedAcquisition::read(std::int32_t channel, std::uint32_t flags, double seconds) {
    const float value = inputs_.sample(channel, flags, seconds);
    if (flags & inputFlags::thermocouple) return value;
    return std::clamp(value, -inputRangeVolts, inputRangeVolts);
}

void SimulatedAcquisition::takeScan() {
    const double now = seconds();
    // Scan k fills slots k·n to k·n+n−1 for n scan entries, all sampled at one instant; with 3
    // channels the fourth scan writes slots 9 to 11.
    const std::size_t first = static_cast<std::size_t>(scansDone_) * scan_.size();
    for (std::size_t e = 0; e < scan_.size(); ++e) buffer_[first + e] = read(scan_[e].channel, scan_[e].flags, now);
    ++scansDone_;
    // scansTaken_ is never reset and counts across every acquisition; scansDone_ restarts with
    // each transfer.
    ++scansTaken_;
}

}  // namespace gt::sim
