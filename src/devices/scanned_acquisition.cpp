/*
 * Drives an acquisition unit whose inputs are read one request at a time, behind the acquisition
 * driver's calls. The unit appears as a single device named by the map; open connects it and hands
 * back the fixed unitHandle, and every later call first checks that handle through refusal. A
 * scanned transfer needs adcSetScan, adcSetAcq, adcSetRate and adcTransferSetBuffer before
 * adcTransferStart, then adcArm. After that, each adcTransferGetStat reads at most one scan into
 * the buffer, paced by the clock at 1/rate seconds per scan. adcRdN reads one input in a burst
 * outside any transfer. Results pass through remember, and refuse also keeps the words of a
 * failure in reason_.
 */
#include "devices/scanned_acquisition.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace gt {

namespace {

// adcSetRate and adcRdN refuse rates above this or at or below zero. NaN is refused too, because
// the test is written as !(r > 0 && r <= highestRate).
constexpr float highestRate = 1000.0f;  // scans per second a unit read one request at a time keeps up with

}  // namespace

ScannedAcquisition::ScannedAcquisition(AcquisitionMap map, ScanClock clock)
    : map_(std::move(map)), clock_(std::move(clock)) {}

// Used where a failure needs words for the operator: the code goes through remember and the text
// is kept in reason_.
std::int32_t ScannedAcquisition::refuse(std::int32_t result, std::string why) {
    remember(result);
    reason_ = std::move(why);
    return result;
}

// Returns 0 on success so callers can test it with `if (code = refusal(h))`. Only unitHandle
// passes, and only while the unit is open; after close the same handle fails with invalidHandle.
std::int32_t ScannedAcquisition::refusal(std::int32_t handle) const {
    if (handle != unitHandle || !open_) return acquisitionResult::invalidHandle;
    return acquisitionResult::ok;
}

// There is always exactly one device, whether or not it can be connected.
std::int32_t ScannedAcquisition::getDeviceCount(std::int32_t& count) {
    count = 1;
    return remember(acquisitionResult::ok);
}

// count must be at least 1 on entry. The field is zero-filled first and the name is cut to
// nameFieldBytes - 1 characters, so a terminating zero always remains.
std::int32_t ScannedAcquisition::getDeviceList(std::span<char> names, std::int32_t& count) {
    if (count < 1 || names.size() < acquisitionDevice::nameFieldBytes)
        return remember(acquisitionResult::invalidArgument);
    const std::string name = map_.unitName().substr(0, acquisitionDevice::nameFieldBytes - 1);
    std::fill(names.begin(), names.begin() + acquisitionDevice::nameFieldBytes, '\0');
    std::memcpy(names.data(), name.data(), name.size());
    count = 1;
    return remember(acquisitionResult::ok);
}

// Compares against the same cut name that getDeviceList writes, so a name read from the list
// matches even when the unit's full name is longer.
std::int32_t ScannedAcquisition::getDeviceProperties(const std::string& name, AcquisitionDeviceProperties& properties) {
    if (name != map_.unitName().substr(0, acquisitionDevice::nameFieldBytes - 1))
        return remember(acquisitionResult::noSuchDevice);
    properties = {acquisitionDevice::unitType, 0, mappedInputCount};
    return remember(acquisitionResult::ok);
}

std::int32_t ScannedAcquisition::setDefaultErrorHandler(ErrorHandler) { return remember(acquisitionResult::ok); }

// Opening an already open unit returns the same handle without connecting again. A failed
// connection returns -1 with deviceFault and the reason.
std::int32_t ScannedAcquisition::open(const std::string& name) {
    AcquisitionDeviceProperties properties;
    // For an unknown name, the noSuchDevice left by getDeviceProperties stands.
    if (getDeviceProperties(name, properties) != acquisitionResult::ok) return -1;
    if (open_) return unitHandle;
    std::string why;
    if (!connect(why)) {
        refuse(acquisitionResult::deviceFault, map_.unitName() + ": " + why);
        return -1;
    }
    open_ = true;
    remember(acquisitionResult::ok);
    return unitHandle;
}

// Ignores the handle, reports lastError_, and itself always succeeds.
std::int32_t ScannedAcquisition::getLastError(std::int32_t, std::int32_t& code) {
    code = lastError_;
    return acquisitionResult::ok;
}

// Accepted without effect: only the handle is checked.
std::int32_t ScannedAcquisition::setOption(std::int32_t handle, std::int32_t, std::int32_t, std::int32_t, float) {
    return remember(refusal(handle));
}

std::int32_t ScannedAcquisition::adcSetDataFormat(std::int32_t handle, std::int32_t, std::int32_t) {
    return remember(refusal(handle));
}

// Refused while a transfer runs. count must be at least 1 and no larger than any of the three
// spans. Gains are ignored, and each channel is translated together with its flags.
std::int32_t ScannedAcquisition::adcSetScan(std::int32_t handle, std::span<const std::int32_t> channels,
                                            std::span<const std::int32_t> gains, std::span<const std::uint32_t> flags,
                                            std::int32_t count) {
    if (const std::int32_t code = refusal(handle)) return remember(code);
    if (transfer_ != Transfer::idle) return remember(acquisitionResult::transferRunning);
    const auto n = static_cast<std::size_t>(count);
    if (count < 1 || n > channels.size() || n > gains.size() || n > flags.size())
        return remember(acquisitionResult::invalidArgument);
    std::vector<int> scan;
    for (std::size_t e = 0; e < n; ++e) {
        const auto input = mappedInputOf(channels[e], flags[e]);
        if (!input)
            return refuse(acquisitionResult::invalidArgument,
                          map_.unitName() + ": the rig wires no channel " + std::to_string(channels[e]));
        if (!map_.inputs[static_cast<std::size_t>(*input)].mapped())
            return refuse(acquisitionResult::invalidArgument, map_.unitName() + ": the scan reads " +
                                                                  std::string(mappedInputNames[*input]) + ", which " +
                                                                  acquisitionMapFileName + " does not map");
        scan.push_back(*input);
    }
    // The scan is built in a local vector, so any refused entry leaves the previous scan_ in
    // place.
    scan_ = std::move(scan);
    return remember(acquisitionResult::ok);
}

std::int32_t ScannedAcquisition::adcSetTrigEnhanced(std::int32_t handle, std::span<const AcquisitionTrigger>,
                                                    std::int32_t, const std::string&) {
    return remember(refusal(handle));
}

// Only the post-trigger count is kept; it bounds how many scans a transfer takes.
std::int32_t ScannedAcquisition::adcSetAcq(std::int32_t handle, std::int32_t, std::int32_t,
                                           std::int32_t postTriggerCount) {
    if (const std::int32_t code = refusal(handle)) return remember(code);
    if (postTriggerCount < 1) return remember(acquisitionResult::invalidArgument);
    postTriggerScans_ = postTriggerCount;
    return remember(acquisitionResult::ok);
}

// On success the actual rate equals the request with no rounding; on failure it stays 0.
std::int32_t ScannedAcquisition::adcSetRate(std::int32_t handle, std::int32_t, std::int32_t, float requested,
                                            float& actual) {
    actual = 0;
    if (const std::int32_t code = refusal(handle)) return remember(code);
    if (!(requested > 0 && requested <= highestRate)) return remember(acquisitionResult::invalidArgument);
    rate_ = requested;
    actual = requested;
    return remember(acquisitionResult::ok);
}

// The span is stored, not copied, so the caller's memory must outlive the transfer that fills it.
std::int32_t ScannedAcquisition::adcTransferSetBuffer(std::int32_t handle, std::span<float> buffer,
                                                      std::int32_t scanCount, std::int32_t) {
    if (const std::int32_t code = refusal(handle)) return remember(code);
    if (scanCount < 1) return remember(acquisitionResult::invalidArgument);
    buffer_ = buffer;
    bufferScans_ = scanCount;
    return remember(acquisitionResult::ok);
}

// Needs every setting in place. The buffer must hold min(postTrigger, bufferScans) × scan width
// floats: with 3 inputs, post 100 and buffer 50, that is 150 floats.
std::int32_t ScannedAcquisition::adcTransferStart(std::int32_t handle) {
    if (const std::int32_t code = refusal(handle)) return remember(code);
    if (scan_.empty() || postTriggerScans_ < 1 || rate_ <= 0 || bufferScans_ < 1 ||
        buffer_.size() < static_cast<std::size_t>(std::min(postTriggerScans_, bufferScans_)) * scan_.size())
        return remember(acquisitionResult::notConfigured);
    transfer_ = Transfer::started;
    scansDone_ = 0;
    return remember(acquisitionResult::ok);
}

// Arming is allowed only after start; the first scan is due at once.
std::int32_t ScannedAcquisition::adcArm(std::int32_t handle) {
    if (const std::int32_t code = refusal(handle)) return remember(code);
    if (transfer_ != Transfer::started) return remember(acquisitionResult::notConfigured);
    transfer_ = Transfer::armed;
    nextScanAt_ = clock_.seconds();
    return remember(acquisitionResult::ok);
}

// Waits until the scan is due, then reads. The schedule advances from the due time, not from now,
// so a slow read makes later scans skip their wait and catch up. At rate 100, scans fall at t0,
// t0+0.01, and so on. A failed read leaves nextScanAt_ unchanged.
std::int32_t ScannedAcquisition::takeScan(std::span<const int> inputs, std::span<float> values) {
    const double early = nextScanAt_ - clock_.seconds();
    if (early > 0) clock_.wait(early);
    std::string why;
    const auto started = std::chrono::steady_clock::now();
    const bool read = readInputs(inputs, values, why);
    // Wall time is measured with steady_clock whatever clock_ is, and handed to the clock.
    clock_.tookWallClockTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (!read) return refuse(acquisitionResult::deviceFault, map_.unitName() + ": " + why);
    nextScanAt_ += 1.0 / rate_;
    return acquisitionResult::ok;
}

// The count is set before the handle check, so even a refused call reports it. Each call takes at
// most one scan, so the caller must keep polling. With wanted = min(100, 50) = 50, the active bit
// clears after the 50th scan. While started but not armed, the bit is set yet no scans are taken.
std::int32_t ScannedAcquisition::adcTransferGetStat(std::int32_t handle, std::uint32_t& status,
                                                    std::uint32_t& scansTransferred) {
    status = 0;
    scansTransferred = static_cast<std::uint32_t>(scansDone_);
    if (const std::int32_t code = refusal(handle)) return remember(code);
    const std::int32_t wanted = std::min(postTriggerScans_, bufferScans_);
    if (transfer_ == Transfer::armed && scansDone_ < wanted) {
        const std::size_t width = scan_.size();
        const auto into = buffer_.subspan(static_cast<std::size_t>(scansDone_) * width, width);
        // A read failure returns without counting the scan and without passing through remember
        // again.
        if (const std::int32_t code = takeScan(scan_, into)) return code;
        ++scansDone_;
    }
    scansTransferred = static_cast<std::uint32_t>(scansDone_);
    if (transfer_ != Transfer::idle && scansDone_ < wanted) status = acquisitionDevice::transferActiveBit;
    return remember(acquisitionResult::ok);
}

// Returns to idle but keeps scansDone_ and the buffer, so the data already read stays.
std::int32_t ScannedAcquisition::adcTransferStop(std::int32_t handle) {
    if (const std::int32_t code = refusal(handle)) return remember(code);
    transfer_ = Transfer::idle;
    return remember(acquisitionResult::ok);
}

// Reads scanCount samples of one channel at the given rate, with the first sample read at once. It
// clears scan_, so a later transfer needs adcSetScan again, or adcTransferStart refuses it. The
// configured rate_ is restored afterwards.
std::int32_t ScannedAcquisition::adcRdN(std::int32_t handle, std::int32_t channel, std::span<float> buffer,
                                        std::int32_t scanCount, std::int32_t, std::int32_t, float, float rate,
                                        std::int32_t, std::uint32_t flags) {
    if (const std::int32_t code = refusal(handle)) return remember(code);
    if (transfer_ != Transfer::idle) return remember(acquisitionResult::transferRunning);
    if (scanCount < 1 || buffer.size() < static_cast<std::size_t>(scanCount) || !(rate > 0 && rate <= highestRate))
        return remember(acquisitionResult::invalidArgument);
    const auto input = mappedInputOf(channel, flags);
    if (!input || !map_.inputs[static_cast<std::size_t>(*input)].mapped())
        return refuse(acquisitionResult::invalidArgument,
                      map_.unitName() + ": channel " + std::to_string(channel) + " is not mapped");
    // The unit now holds the single input's set-up: the scan must be loaded again.
    scan_.clear();
    const double savedRate = rate_;
    rate_ = rate;
    nextScanAt_ = clock_.seconds();
    const int one[] = {*input};
    std::int32_t result = acquisitionResult::ok;
    for (std::int32_t s = 0; s < scanCount && result == acquisitionResult::ok; ++s)
        result = takeScan(one, buffer.subspan(static_cast<std::size_t>(s), 1));
    rate_ = savedRate;
    // A failure has already gone through refuse, so only success passes through remember here.
    return result == acquisitionResult::ok ? remember(result) : result;
}

// After close every call fails its handle check; a later open must connect again.
std::int32_t ScannedAcquisition::close(std::int32_t handle) {
    if (const std::int32_t code = refusal(handle)) return remember(code);
    disconnect();
    open_ = false;
    transfer_ = Transfer::idle;
    scan_.clear();
    return remember(acquisitionResult::ok);
}

}  // namespace gt
