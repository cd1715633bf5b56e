/*
 * Reads analog inputs from a Modbus TCP module through libmodbus for the scanned-acquisition base
 * class. connect opens one context, kept in context_ and reused across scans. readInputs groups
 * the requested inputs into runs of neighbouring registers and reads each run with one request,
 * then decodes and scales every input from its run's words. A failed or short read disconnects, so
 * the next call connects again; the destructor also disconnects.
 */
#include "modbus/modbus_acquisition.h"

#include <modbus/modbus.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace gt {

namespace {

modbus_t* contextOf(void* context) { return static_cast<modbus_t*>(context); }

// libmodbus's words for the last failure, as part of a sentence.
std::string lastFailure() {
    // The first letter is lowered so the text can follow other words in `why`.
    std::string text = modbus_strerror(errno);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// Neighbouring registers of one kind, read with one request.
struct RegisterRun {
    RegisterKind kind;
    int first;
    int count;
};

// Sorts the inputs' register spans by kind and address. It then merges each span into the previous
// run when the span is of the same kind, starts at or before the run's end, and the merged run
// stays within MODBUS_MAX_READ_REGISTERS. E.g. a uint16 at 10 and a float32 at 11 give one run
// {10, 3}, and a span at 20 starts a new run.
std::vector<RegisterRun> runsOf(const AcquisitionMap& map, std::span<const int> inputs) {
    std::vector<RegisterRun> spans;
    for (int input : inputs) {
        const auto& mapped = map.inputs[static_cast<std::size_t>(input)];
        spans.push_back({mapped.kind, mapped.address, registerCount(mapped.type)});
    }
    std::sort(spans.begin(), spans.end(), [](const RegisterRun& a, const RegisterRun& b) {
        return std::tie(a.kind, a.first) < std::tie(b.kind, b.first);
    });
    std::vector<RegisterRun> runs;
    for (const auto& span : spans) {
        if (!runs.empty() && runs.back().kind == span.kind && span.first <= runs.back().first + runs.back().count &&
            std::max(runs.back().first + runs.back().count, span.first + span.count) - runs.back().first <=
                MODBUS_MAX_READ_REGISTERS) {
            runs.back().count =
                std::max(runs.back().first + runs.back().count, span.first + span.count) - runs.back().first;
            continue;
        }
        runs.push_back(span);
    }
    return runs;
}

double decoded(const MappedInput& input, const std::uint16_t* words) {
    // The first register is the high word of a 32-bit value; one-register types use only words[0].
    const std::uint32_t both = (std::uint32_t{words[0]} << 16) | (registerCount(input.type) > 1 ? words[1] : 0u);
    switch (input.type) {
        case RegisterType::int16: return static_cast<std::int16_t>(words[0]);
        case RegisterType::uint16: return words[0];
        case RegisterType::int32: return static_cast<std::int32_t>(both);
        case RegisterType::uint32: return both;
        case RegisterType::float32: {
            float value = 0;
            // A float32 takes the two words' bits as they stand.
            std::memcpy(&value, &both, sizeof value);
            return value;
        }
    }
    return 0;
}

}  // namespace

ModbusAcquisition::ModbusAcquisition(AcquisitionMap map, ScanClock clock)
    : ScannedAcquisition(std::move(map), std::move(clock)) {}

ModbusAcquisition::~ModbusAcquisition() { disconnect(); }

bool ModbusAcquisition::connect(std::string& why) {
    // An existing context is reused without being checked.
    if (context_) return true;
    const auto& m = map();
    const std::string service = std::to_string(m.port);
    modbus_t* context = modbus_new_tcp_pi(m.host.c_str(), service.c_str());
    if (!context) {
        why = lastFailure();
        return false;
    }
    // E.g. a time-out of 2500 ms becomes 2 s and 500000 µs.
    const auto seconds = static_cast<std::uint32_t>(m.timeoutMs / 1000);
    const auto micros = static_cast<std::uint32_t>(m.timeoutMs % 1000) * 1000;
    // The time-out bounds the connection, the whole answer and each gap inside it.
    modbus_set_response_timeout(context, seconds, micros);
    modbus_set_byte_timeout(context, seconds, micros);
    if (modbus_set_slave(context, m.unit) != 0 || modbus_connect(context) != 0) {
        why = lastFailure();
        // On failure the context is freed and context_ stays null, so the next scan tries again
        // from the start.
        modbus_free(context);
        return false;
    }
    context_ = context;
    return true;
}

void ModbusAcquisition::disconnect() {
    if (!context_) return;
    modbus_close(contextOf(context_));
    modbus_free(contextOf(context_));
    context_ = nullptr;
}

bool ModbusAcquisition::readInputs(std::span<const int> inputs, std::span<float> values, std::string& why) {
    if (!connect(why)) return false;
    const auto& m = map();
    // Sized to the longest run that runsOf can build.
    std::uint16_t registers[MODBUS_MAX_READ_REGISTERS];
    for (const auto& run : runsOf(m, inputs)) {
        const int read = run.kind == RegisterKind::input
                             ? modbus_read_input_registers(contextOf(context_), run.first, run.count, registers)
                             : modbus_read_registers(contextOf(context_), run.first, run.count, registers);
        // Fewer registers than asked is treated as a failure, like an error.
        if (read != run.count) {
            why = (read < 0 ? lastFailure() : "a short answer") + " reading " +
                  (run.kind == RegisterKind::input ? "input" : "holding") + " register " + std::to_string(run.first);
            // What is left of a late answer must not be taken for the next one's.
            disconnect();
            return false;
        }
        // Each input is decoded from the run that holds its first register, at its offset into the
        // run, e.g. address 11 in run {10, 3} reads registers + 1; values[i] belongs to inputs[i].
        // The result is offset + scale × raw, e.g. an int16 raw of 2500 with scale 0.01 and offset
        // 0 gives 25.
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const auto& mapped = m.inputs[static_cast<std::size_t>(inputs[i])];
            if (mapped.kind != run.kind || mapped.address < run.first || mapped.address >= run.first + run.count)
                continue;
            values[i] = static_cast<float>(mapped.offset +
                                           mapped.scale * decoded(mapped, registers + (mapped.address - run.first)));
        }
    }
    return true;
}

}  // namespace gt
