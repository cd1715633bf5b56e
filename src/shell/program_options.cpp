#include "shell/program_options.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/serial_date.h"

namespace gt {

namespace {

bool parseWhole(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// "2026-01-05T08:00" or "2026-01-05T08:00:30"; the date alone means midnight.
std::optional<double> parseStartTime(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    DateTime when;
    if (!parseWhole(text.substr(0, 4), when.year) || !parseWhole(text.substr(5, 2), when.month) ||
        !parseWhole(text.substr(8, 2), when.day))
        return std::nullopt;
    if (text.size() > 10) {
        if ((text[10] != 'T' && text[10] != ' ') || text.size() < 16 || text[13] != ':') return std::nullopt;
        int second = 0;
        if (!parseWhole(text.substr(11, 2), when.hour) || !parseWhole(text.substr(14, 2), when.minute))
            return std::nullopt;
        if (text.size() > 16 && (text[16] != ':' || !parseWhole(text.substr(17), second))) return std::nullopt;
        if (when.hour > 23 || when.minute > 59 || second > 59) return std::nullopt;
        when.second = second;
    }
    if (when.month < 1 || when.month > 12 || when.day < 1 || when.day > 31) return std::nullopt;
    return serialFromDateTime(when);
}

std::optional<double> parsePositive(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

}  // namespace

ProgramOptions parseProgramOptions(int argc, char** argv) {
    ProgramOptions options;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));

    for (std::size_t i = 0; i < args.size() && options.error.empty(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            options.error = "the option " + name + " needs a value";
            return std::nullopt;
        };

        if (name == "--headless") {
            if (inlineValue) options.error = "the option --headless takes no value";
            options.headless = true;
        } else if (name == "--install-dir") {
            if (auto v = value()) {
                if (v->empty()) options.error = "the option --install-dir needs a folder";
                options.installDir = *v;
            }
        } else if (name == "--rig") {
            if (auto v = value()) {
                if (*v != "sim" && *v != "hardware")
                    options.error = "--rig must be sim or hardware, not \"" + *v + "\"";
                options.rig = *v;
            }
        } else if (name == "--script") {
            if (auto v = value()) options.script = *v;
        } else if (name == "--screenshot") {
            if (auto v = value()) options.screenshot = *v;
        } else if (name == "--speed") {
            if (auto v = value()) {
                if (auto speed = parsePositive(*v))
                    options.speed = *speed;
                else
                    options.error = "--speed must be a number greater than 0, not \"" + *v + "\"";
            }
        } else if (name == "--start") {
            if (auto v = value()) {
                options.startSerial = parseStartTime(*v);
                if (!options.startSerial)
                    options.error = "--start must be a date and time such as 2026-01-05T08:00, not \"" + *v + "\"";
            }
        } else if (name == "--controller") {
            if (auto v = value()) {
                if (v->empty()) options.error = "the option --controller needs an address such as 127.0.0.1:2000";
                options.controllerAddress = *v;
            }
        } else {
            options.error = "unknown option \"" + args[i] + "\"";
        }
    }
    return options;
}

}  // namespace gt
