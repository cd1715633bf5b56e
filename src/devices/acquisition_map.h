#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gt {

// The installation file that describes a real rig's acquisition inputs: which module or board
// carries them, and for each input of the scan where it is read and how its raw value becomes
// the driver's engineering value (volts, or °C for a thermocouple). docs/guide has its format.
constexpr const char* acquisitionMapFileName = "acquisition_map.txt";

// The inputs the program scans, in the scan's order; the names are the file's.
constexpr int mappedInputCount = 7;
constexpr std::array<std::string_view, mappedInputCount> mappedInputNames = {
    "left-torque", "left-current",   "right-torque",        "right-current",
    "infrared",    "thermocouple-2", "spindle-thermocouple"};

// The input the program addresses by the driver's channel and flag word (channel 1 and 2 are
// the amplifiers' monitors, torque on the first input and current on the second; 3 the infrared
// probe; 4 and 5 the thermocouples); none for a channel the rig does not wire.
std::optional<int> mappedInputOf(std::int32_t channel, std::uint32_t flags);

enum class RegisterKind { input, holding };
enum class RegisterType { int16, uint16, int32, uint32, float32 };

// Registers a value of `type` takes: 32-bit values take two, the high word first.
int registerCount(RegisterType type);

// Where one input is read, and its line in the file.
struct MappedInput {
    int line = 0;  // 0: the input is not in the file
    // A Modbus module's register.
    RegisterKind kind = RegisterKind::input;
    int address = 0;
    RegisterType type = RegisterType::int16;
    // A comedi board's analog input; the raw sample becomes volts by comedi's range table.
    unsigned subdevice = 0;
    unsigned channel = 0;
    unsigned range = 0;
    // The engineering value: offset + scale x (register value, or volts on a comedi board).
    double scale = 1;
    double offset = 0;

    bool mapped() const { return line > 0; }
};

struct AcquisitionMap {
    enum class Backend { modbus, comedi };
    Backend backend = Backend::modbus;
    // Modbus TCP: the module's address, unit id and the time-out of each request.
    std::string host;
    int port = 502;
    int unit = 1;
    int timeoutMs = 500;
    // comedi: the board's device file.
    std::string device;
    std::array<MappedInput, mappedInputCount> inputs{};

    // How the operator knows the unit: "Modbus module 127.0.0.1:1502 unit 1", "comedi board
    // /dev/comedi0".
    std::string unitName() const;
};

// A file that cannot be used: `what()` names the file and the line ("acquisition_map.txt line 4:
// ...").
struct AcquisitionMapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the file's text. Refuses anything it does not understand, any address, number or scale
// out of range, an input given twice and an input that the scan always needs but is missing.
AcquisitionMap parseAcquisitionMap(std::string_view text, std::string_view fileName = acquisitionMapFileName);

}  // namespace gt
