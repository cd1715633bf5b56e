/*
 * Parses the installation file line by line into an AcquisitionMap and stops with an
 * AcquisitionMapError at the first problem. parseAcquisitionMap splits the text into lines, checks
 * their length and characters, strips comments and hands each line's words to a LineReader. The
 * LineReader consumes the words in order and turns a bad word into an error that names the file
 * and the line. The module or board line fixes the backend, and each later input line is read by
 * that backend's reader into the input's slot, found by its position in mappedInputNames.
 */
#include "devices/acquisition_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace gt {

namespace {

// A file far longer than any rig needs is not read on: it is not a description of inputs.
constexpr std::size_t longestFile = 64 * 1024;
// A line longer than this is refused, and the test counts a trailing carriage return.
constexpr std::size_t longestLine = 200;
// Beyond these a value is a typing error, not an amplifier or thermocouple scale.
constexpr double largestScale = 1e6;
constexpr double largestOffset = 1e6;
constexpr int shortestTimeoutMs = 10;
constexpr int longestTimeoutMs = 10000;
// Inputs every scan holds; the thermocouples are scanned only when the installation has them.
constexpr int alwaysScanned = 5;

// Holds the words of one line, taken from the front by next. Each reader below takes the word it
// expects and fails through refuse, so every error carries the file name and the line number.
struct LineReader {
    std::string_view fileName;
    int number;
    std::vector<std::string> words;
    std::size_t next = 0;

    [[noreturn]] void refuse(const std::string& why) const {
        throw AcquisitionMapError(std::string(fileName) + " line " + std::to_string(number) + ": " + why);
    }
    bool atEnd() const { return next >= words.size(); }
    const std::string& word(const char* what) {
        if (atEnd()) refuse(std::string("missing ") + what);
        return words[next++];
    }
    long long whole(const char* what, long long lowest, long long highest) {
        const std::string& text = word(what);
        long long value = 0;
        // The whole word must convert. "12abc" stops early and "+5" is not accepted by from_chars,
        // so both are refused, and a value beyond long long sets an error code and is refused the
        // same way.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size())
            refuse(std::string(what) + " \"" + text + "\" is not a whole number");
        if (value < lowest || value > highest)
            refuse(std::string(what) + " " + text + " is out of range " + std::to_string(lowest) + " to " +
                   std::to_string(highest));
        return value;
    }
    double real(const char* what, double largest) {
        const std::string& text = word(what);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars accepts "inf" and "nan", and isfinite turns them away here.
        if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
            refuse(std::string(what) + " \"" + text + "\" is not a number");
        if (std::fabs(value) > largest) refuse(std::string(what) + " " + text + " is out of range");
        return value;
    }
};

std::vector<std::string> wordsOf(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool hostNameLike(const std::string& host) {
    // Allows only letters, digits, dots and hyphens, up to 253 characters, so an empty host as in
    // ":502" is refused.
    return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
}

void readModbusModule(LineReader& line, AcquisitionMap& map) {
    map.backend = AcquisitionMap::Backend::modbus;
    const std::string& address = line.word("module address HOST:PORT");
    // The last colon splits the host from the port. With no colon, rfind gives npos, the whole
    // word is the host and the port keeps its default of 502.
    const auto colon = address.rfind(':');
    map.host = address.substr(0, colon);
    if (!hostNameLike(map.host)) line.refuse("module address \"" + address + "\" is not HOST or HOST:PORT");
    if (colon != std::string::npos) {
        // A one-word reader lets the port's errors name the same file and line. "host:" leaves an
        // empty word and is refused as not a whole number, and "host:70000" is refused as out of
        // range.
        LineReader port{line.fileName, line.number, {address.substr(colon + 1)}};
        map.port = static_cast<int>(port.whole("port", 1, 65535));
    }
    // Keys may come in any order, and a repeated key is accepted with the later value kept.
    while (!line.atEnd()) {
        const std::string key = line.word("key");
        if (key == "unit") {
            map.unit = static_cast<int>(line.whole("unit", 0, 255));
            // Modbus keeps 248 to 254; 255 is the unit id of a module that ignores it.
            if (map.unit > 247 && map.unit < 255) line.refuse("unit " + std::to_string(map.unit) + " is reserved");
        } else if (key == "timeout-ms")
            map.timeoutMs = static_cast<int>(line.whole("timeout-ms", shortestTimeoutMs, longestTimeoutMs));
        else
            line.refuse("\"" + key + "\" is not unit or timeout-ms");
    }
}

void readComediBoard(LineReader& line, AcquisitionMap& map) {
    map.backend = AcquisitionMap::Backend::comedi;
    map.device = line.word("board device file");
    // Only a comedi device file: the file names the board, not any file of the machine.
    const std::string prefix = "/dev/comedi";
    // Takes the part after the prefix. It is empty when the name is the prefix or shorter, so
    // "/dev/comedi" alone is refused below.
    const std::string digits = map.device.size() > prefix.size() ? map.device.substr(prefix.size()) : "";
    if (map.device.compare(0, prefix.size(), prefix) != 0 || digits.empty() || digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        line.refuse("board \"" + map.device + "\" is not a comedi device file (/dev/comedi0 to /dev/comedi99)");
    if (!line.atEnd()) line.refuse("unexpected \"" + line.word("") + "\" after the board");
}

RegisterType registerTypeOf(LineReader& line) {
    const std::string& type = line.word("register type");
    if (type == "int16") return RegisterType::int16;
    if (type == "uint16") return RegisterType::uint16;
    if (type == "int32") return RegisterType::int32;
    if (type == "uint32") return RegisterType::uint32;
    if (type == "float32") return RegisterType::float32;
    line.refuse("register type \"" + type + "\" is not int16, uint16, int32, uint32 or float32");
}

void readScale(LineReader& line, MappedInput& input) {
    bool scaled = false;
    bool offset = false;
    while (!line.atEnd()) {
        const std::string key = line.word("key");
        // Each key is allowed once, and an absent key keeps the input's default of scale 1 or
        // offset 0.
        if (key == "scale" && !scaled) {
            input.scale = line.real("scale", largestScale);
            scaled = true;
        } else if (key == "offset" && !offset) {
            input.offset = line.real("offset", largestOffset);
            offset = true;
        } else {
            line.refuse("\"" + key + "\" is not scale or offset, or is given twice");
        }
    }
    // Runs after all keys, so it catches a scale of 0 given explicitly; the default of 1 always
    // passes.
    if (input.scale == 0) line.refuse("scale 0 would read every value as the offset");
}

void readModbusInput(LineReader& line, MappedInput& input) {
    const std::string& kind = line.word("register kind");
    if (kind == "input")
        input.kind = RegisterKind::input;
    else if (kind == "holding")
        input.kind = RegisterKind::holding;
    else
        line.refuse("register kind \"" + kind + "\" is not input or holding");
    input.address = static_cast<int>(line.whole("register", 0, 65535));
    input.type = registerTypeOf(line);
    // A 32-bit type takes two registers. Address 65535 with int32 gives 65535 + 2 - 1 = 65536 and
    // is refused, while 65534 fits.
    if (input.address + registerCount(input.type) - 1 > 65535)
        line.refuse("register " + std::to_string(input.address) + " leaves no room for a 32-bit value");
    readScale(line, input);
}

void readComediInput(LineReader& line, MappedInput& input) {
    // The three keys must appear in exactly this order, each followed by a number from 0 to 255,
    // before any scale or offset.
    const char* keys[] = {"subdevice", "channel", "range"};
    unsigned* values[] = {&input.subdevice, &input.channel, &input.range};
    for (int k = 0; k < 3; ++k) {
        const std::string& key = line.word(keys[k]);
        if (key != keys[k]) line.refuse("\"" + key + "\" where " + keys[k] + " belongs");
        *values[k] = static_cast<unsigned>(line.whole(keys[k], 0, 255));
    }
    readScale(line, input);
}

}  // namespace

std::optional<int> mappedInputOf(std::int32_t channel, std::uint32_t flags) {
    constexpr std::uint32_t secondInput = 0x1000;
    const bool second = (flags & secondInput) != 0;
    // Results index mappedInputNames. Channel 1 gives 0 (left-torque), or 1 (left-current) with
    // the secondInput bit set. Channel 2 gives 2 or 3, and the flag is ignored for channels 3 to
    // 5.
    switch (channel) {
        case 1: return second ? 1 : 0;
        case 2: return second ? 3 : 2;
        case 3: return 4;
        case 4: return 5;
        case 5: return 6;
        default: return std::nullopt;
    }
}

int registerCount(RegisterType type) { return type == RegisterType::int16 || type == RegisterType::uint16 ? 1 : 2; }

std::string AcquisitionMap::unitName() const {
    if (backend == Backend::comedi) return "comedi board " + device;
    return "Modbus module " + host + ":" + std::to_string(port) + " unit " + std::to_string(unit);
}

AcquisitionMap parseAcquisitionMap(std::string_view text, std::string_view fileName) {
    // The size test comes before any parsing, and the message gives the limit in KiB, 64 for
    // longestFile.
    if (text.size() > longestFile)
        throw AcquisitionMapError(std::string(fileName) + ": longer than " + std::to_string(longestFile / 1024) +
                                  " KiB, not a description of inputs");
    AcquisitionMap map;
    bool haveModule = false;
    int number = 0;
    // Lines end at '\n', and text after the last newline is a line of its own. A final newline
    // adds no empty line, because start then equals the size and the loop ends.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Numbering starts at 1 and counts blank and comment lines too.
        ++number;
        LineReader line{fileName, number, {}};
        if (raw.size() > longestLine) line.refuse("longer than " + std::to_string(longestLine) + " characters");
        // A Windows line end is accepted by dropping its '\r' before the control-character test.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // Tab is the only control character allowed. The test runs before '#' is stripped, so
        // comments must be free of control characters too.
        if (std::any_of(raw.begin(), raw.end(), [](char c) { return (c >= 0 && c < ' ' && c != '\t') || c == 127; }))
            line.refuse("holds a control character");
        if (const auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        line.words = wordsOf(raw);
        if (line.words.empty()) continue;

        const std::string first = line.word("");
        if (first == "module" || first == "board") {
            // Only one such line is allowed, and it fixes the backend that every later input line
            // is read with.
            if (haveModule) line.refuse("a second module or board: one file describes one unit");
            haveModule = true;
            if (first == "module") {
                const std::string& protocol = line.word("module protocol");
                if (protocol != "modbus-tcp") line.refuse("module protocol \"" + protocol + "\" is not modbus-tcp");
                readModbusModule(line, map);
            } else {
                const std::string& library = line.word("board library");
                if (library != "comedi") line.refuse("board library \"" + library + "\" is not comedi");
                readComediBoard(line, map);
            }
            continue;
        }
        const auto named = std::find(mappedInputNames.begin(), mappedInputNames.end(), first);
        if (named == mappedInputNames.end())
            line.refuse("\"" + first +
                        "\" is not module, board or an input (left-torque, left-current, right-torque, "
                        "right-current, infrared, thermocouple-2, spindle-thermocouple)");
        if (!haveModule) line.refuse("an input before the module or board line");
        // The slot is the name's position in mappedInputNames, which is the scan's order.
        MappedInput& input = map.inputs[static_cast<std::size_t>(named - mappedInputNames.begin())];
        // The line field doubles as the mapped flag and records where the input was first given,
        // for this message.
        if (input.mapped()) line.refuse(first + " is given twice (first on line " + std::to_string(input.line) + ")");
        if (map.backend == AcquisitionMap::Backend::modbus)
            readModbusInput(line, input);
        else
            readComediInput(line, input);
        // The line is recorded only after all of the input's words have parsed.
        input.line = number;
    }
    if (!haveModule) throw AcquisitionMapError(std::string(fileName) + ": no module or board line");
    // Only the first alwaysScanned inputs, left-torque through infrared, are required; the two
    // thermocouples may be absent.
    for (int i = 0; i < alwaysScanned; ++i)
        if (!map.inputs[i].mapped())
            throw AcquisitionMapError(std::string(fileName) + ": " + std::string(mappedInputNames[i]) +
                                      " is missing; every scan reads it");
    return map;
}

}  // namespace gt
