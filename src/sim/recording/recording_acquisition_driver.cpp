/*
 * Wraps another acquisition driver and logs each call, handing the inner result back unchanged.
 * record() stores the call name, the arguments as text, and an outcome made of the result code
 * followed by any output values. The helpers here format the arguments: numbers in decimal, flag
 * words in hex, spans as bracketed lists and buffers by size only. acquisitionTranscript() then
 * writes the log one line per call, folding runs of identical status polls into one line.
 */
#include "sim/recording/recording_acquisition_driver.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace gt::sim {

namespace {

// One overload per integer type keeps each call unambiguous for int32, uint32 and size_t
// arguments.
std::string number(std::int32_t value) { return std::to_string(value); }
std::string number(std::uint32_t value) { return std::to_string(value); }
std::string number(std::size_t value) { return std::to_string(value); }

// to_chars with no format gives the shortest text that reads back as the same float, so 0.1f is
// written "0.1".
std::string number(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Capital hex digits with a 0x prefix, so 255 becomes "0xFF".
std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Elements are separated by spaces without commas, so a list stays one part when joined with ", ";
// for example, {1, 2} gives "[1 2]".
template <class T, class Format>
std::string list(std::span<const T> values, Format format) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? " " : "") + format(values[i]);
    return text + "]";
}

std::string buffer(std::size_t size) { return "buffer[" + number(size) + "]"; }

// A fold joins the parts with ", ". An empty part at the front adds no separator, but a later
// empty part still adds one, so "a" and "" give "a, ".
template <class... Parts>
std::string joined(const Parts&... parts) {
    std::string text;
    ((text += (text.empty() ? "" : ", ") + parts), ...);
    return text;
}

// Reads up to count fixed-width name fields, each ending at a NUL or at the field's end, and joins
// them with commas. A negative count reads none, and fields past the buffer are never read: with
// room for two fields, a count of 3 reads two.
std::string deviceNames(std::span<const char> fields, std::int32_t count) {
    std::string names;
    const std::size_t field = acquisitionDevice::nameFieldBytes;
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(count, 0)) && (i + 1) * field <= fields.size(); ++i) {
        const char* start = fields.data() + i * field;
        names += (i ? "," : "") + std::string(start, std::find(start, start + field, '\0'));
    }
    return names;
}

}  // namespace

std::int32_t RecordingAcquisitionDriver::record(const char* call, std::string arguments, std::int32_t result,
                                                std::string outputs) {
    // The outcome is the result code followed by any outputs after a space, such as "0 count=2".
    std::string outcome = number(result);
    if (!outputs.empty()) outcome += " " + outputs;
    calls_.push_back({call, std::move(arguments), std::move(outcome)});
    return result;
}

std::int32_t RecordingAcquisitionDriver::getDeviceCount(std::int32_t& count) {
    const auto result = inner_.getDeviceCount(count);
    // count is logged after the inner call, as the value it left, whether the call succeeded or
    // not.
    return record("getDeviceCount", "", result, "count=" + number(count));
}

std::int32_t RecordingAcquisitionDriver::getDeviceList(std::span<char> names, std::int32_t& count) {
    // The arguments are built before the inner call, so they show count as passed in, while the
    // outcome shows it afterwards.
    const std::string arguments = joined(buffer(names.size()), number(count));
    const auto result = inner_.getDeviceList(names, count);
    return record("getDeviceList", arguments, result, "count=" + number(count) + " names=" + deviceNames(names, count));
}

std::int32_t RecordingAcquisitionDriver::getDeviceProperties(const std::string& name,
                                                             AcquisitionDeviceProperties& properties) {
    const auto result = inner_.getDeviceProperties(name, properties);
    // On a failure the outcome is the result code alone, with no type.
    return record("getDeviceProperties", quoted(name), result,
                  result == acquisitionResult::ok ? "type=" + number(properties.deviceType) : "");
}

std::int32_t RecordingAcquisitionDriver::setDefaultErrorHandler(ErrorHandler handler) {
    // Only whether a handler was given is logged, never its address.
    return record("setDefaultErrorHandler", handler ? "handler" : "0", inner_.setDefaultErrorHandler(handler));
}

std::int32_t RecordingAcquisitionDriver::open(const std::string& name) {
    // open returns a handle rather than a result code, so it skips record() and logs the handle
    // itself as the outcome.
    const auto handle = inner_.open(name);
    calls_.push_back({"open", quoted(name), number(handle)});
    return handle;
}

std::int32_t RecordingAcquisitionDriver::getLastError(std::int32_t handle, std::int32_t& code) {
    const auto result = inner_.getLastError(handle, code);
    return record("getLastError", number(handle), result, "code=" + number(code));
}

std::int32_t RecordingAcquisitionDriver::setOption(std::int32_t handle, std::int32_t channel, std::int32_t flags,
                                                   std::int32_t optionType, float value) {
    // Every value logged here is an input, so the unspecified order in which C++ evaluates the
    // inner call and the argument text makes no difference.
    return record("setOption",
                  joined(number(handle), number(channel), number(flags), number(optionType), number(value)),
                  inner_.setOption(handle, channel, flags, optionType, value));
}

std::int32_t RecordingAcquisitionDriver::adcSetDataFormat(std::int32_t handle, std::int32_t rawFormat,
                                                          std::int32_t postProcessingFormat) {
    return record("adcSetDataFormat", joined(number(handle), number(rawFormat), number(postProcessingFormat)),
                  inner_.adcSetDataFormat(handle, rawFormat, postProcessingFormat));
}

std::int32_t RecordingAcquisitionDriver::adcSetScan(std::int32_t handle, std::span<const std::int32_t> channels,
                                                    std::span<const std::int32_t> gains,
                                                    std::span<const std::uint32_t> flags, std::int32_t count) {
    // Channels and gains become decimal lists and flags a hex list; count is logged as passed,
    // apart from the spans' lengths.
    auto decimal = [](std::int32_t v) { return number(v); };
    return record(
        "adcSetScan",
        joined(number(handle), list(channels, decimal), list(gains, decimal), list(flags, hex), number(count)),
        inner_.adcSetScan(handle, channels, gains, flags, count));
}

std::int32_t RecordingAcquisitionDriver::adcSetTrigEnhanced(std::int32_t handle,
                                                            std::span<const AcquisitionTrigger> triggers,
                                                            std::int32_t count, const std::string& operation) {
    // Each trigger becomes its seven fields, comma-separated inside parentheses.
    auto trigger = [](const AcquisitionTrigger& t) {
        return "(" + number(t.source) + "," + number(t.gain) + "," + number(t.rangeCode) + "," + number(t.sensitivity) +
               "," + number(t.level) + "," + number(t.hysteresis) + "," + number(t.channel) + ")";
    };
    return record("adcSetTrigEnhanced",
                  joined(number(handle), list(triggers, trigger), number(count), quoted(operation)),
                  inner_.adcSetTrigEnhanced(handle, triggers, count, operation));
}

std::int32_t RecordingAcquisitionDriver::adcSetAcq(std::int32_t handle, std::int32_t mode, std::int32_t preTriggerCount,
                                                   std::int32_t postTriggerCount) {
    return record("adcSetAcq", joined(number(handle), number(mode), number(preTriggerCount), number(postTriggerCount)),
                  inner_.adcSetAcq(handle, mode, preTriggerCount, postTriggerCount));
}

std::int32_t RecordingAcquisitionDriver::adcSetRate(std::int32_t handle, std::int32_t rateMode, std::int32_t state,
                                                    float requested, float& actual) {
    const auto result = inner_.adcSetRate(handle, rateMode, state, requested, actual);
    // requested goes into the arguments, and actual goes into the outcome after the inner call has
    // set it.
    return record("adcSetRate", joined(number(handle), number(rateMode), number(state), number(requested)), result,
                  "actual=" + number(actual));
}

std::int32_t RecordingAcquisitionDriver::adcTransferSetBuffer(std::int32_t handle, std::span<float> target,
                                                              std::int32_t scanCount, std::int32_t transferMask) {
    // Only the target's size is logged, not the samples written into it later.
    return record("adcTransferSetBuffer",
                  joined(number(handle), buffer(target.size()), number(scanCount), number(transferMask)),
                  inner_.adcTransferSetBuffer(handle, target, scanCount, transferMask));
}

std::int32_t RecordingAcquisitionDriver::adcTransferStart(std::int32_t handle) {
    return record("adcTransferStart", number(handle), inner_.adcTransferStart(handle));
}

std::int32_t RecordingAcquisitionDriver::adcArm(std::int32_t handle) {
    return record("adcArm", number(handle), inner_.adcArm(handle));
}

std::int32_t RecordingAcquisitionDriver::adcTransferGetStat(std::int32_t handle, std::uint32_t& status,
                                                            std::uint32_t& scansTransferred) {
    // status and scans are logged before the call as arguments and again afterwards in the
    // outcome; the transcript compares the before values when it folds polls.
    const std::string arguments =
        joined(number(handle), "status=" + number(status), "scans=" + number(scansTransferred));
    const auto result = inner_.adcTransferGetStat(handle, status, scansTransferred);
    return record("adcTransferGetStat", arguments, result,
                  "status=" + number(status) + " scans=" + number(scansTransferred));
}

std::int32_t RecordingAcquisitionDriver::adcTransferStop(std::int32_t handle) {
    return record("adcTransferStop", number(handle), inner_.adcTransferStop(handle));
}

std::int32_t RecordingAcquisitionDriver::adcRdN(std::int32_t handle, std::int32_t channel, std::span<float> target,
                                                std::int32_t scanCount, std::int32_t triggerSource, std::int32_t rising,
                                                float level, float rate, std::int32_t gain, std::uint32_t flags) {
    return record("adcRdN",
                  joined(number(handle), number(channel), buffer(target.size()), number(scanCount),
                         number(triggerSource), number(rising), number(level), number(rate), number(gain), hex(flags)),
                  inner_.adcRdN(handle, channel, target, scanCount, triggerSource, rising, level, rate, gain, flags));
}

std::int32_t RecordingAcquisitionDriver::close(std::int32_t handle) {
    return record("close", number(handle), inner_.close(handle));
}

std::string acquisitionTranscript(const std::vector<RecordedAcquisitionCall>& calls) {
    std::string text;
    for (std::size_t i = 0; i < calls.size();) {
        // A run of adcTransferGetStat calls with the same arguments becomes one line with the poll
        // count, so five such polls give a single line ending "(5 polls)". Every other call gets a
        // line of its own.
        std::size_t polls = 1;
        // Because the arguments hold the values passed in, polls with different inputs start a new
        // line even when their outcomes match.
        if (calls[i].call == "adcTransferGetStat")
            while (i + polls < calls.size() && calls[i + polls].call == "adcTransferGetStat" &&
                   calls[i + polls].arguments == calls[i].arguments)
                ++polls;
        // The last call of the run supplies the outcome, so the line shows the state the polling
        // ended in.
        const auto& call = calls[i + polls - 1];
        text += call.call;
        if (!call.arguments.empty()) text += " " + call.arguments;
        text += " -> " + call.outcome;
        if (polls > 1) text += " (" + std::to_string(polls) + " polls)";
        text += "\n";
        i += polls;
    }
    return text;
}

}  // namespace gt::sim
