/*
 * Turns the command line into a ProgramOptions value and supplies the texts for --help and
 * --version. parseProgramOptions walks the words through CommandLine and checks each value as it
 * is taken: whole numbers for the date parts, a positive finite number for --speed, a fixed form
 * for --start. Qt's own options have their values consumed and are otherwise skipped. Once the
 * words are read, the options are checked against each other. The first error found ends the
 * reading, and nothing later is looked at.
 */
#include "shell/program_options.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string_view>
#include <vector>

#include "core/command_line.h"
#include "core/serial_date.h"
#include "gear_tester_version.h"

namespace gt {

namespace {

// True only when the whole text is a number: "12a" and an empty text both fail, because from_chars
// must stop exactly at the end.
bool parseWhole(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// "2026-01-05T08:00" or "2026-01-05T08:00:30"; the date alone means midnight.
std::optional<double> parseStartTime(std::string_view text) {
    // The dashes must sit at indexes 4 and 7, so each date part has a fixed width. "2026-1-5"
    // fails this check.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    DateTime when;
    if (!parseWhole(text.substr(0, 4), when.year) || !parseWhole(text.substr(5, 2), when.month) ||
        !parseWhole(text.substr(8, 2), when.day))
        return std::nullopt;
    // Trace of "2026-01-05T08:00:30": year 2026, month 1, day 5; index 10 is 'T'; hour 8, minute
    // 0; index 16 is ':' and everything after it, "30", is the second. A space is accepted in
    // place of the 'T'.
    if (text.size() > 10) {
        if ((text[10] != 'T' && text[10] != ' ') || text.size() < 16 || text[13] != ':') return std::nullopt;
        int second = 0;
        if (!parseWhole(text.substr(11, 2), when.hour) || !parseWhole(text.substr(14, 2), when.minute))
            return std::nullopt;
        // The seconds are taken from index 17 to the end, so "…:305" reads as 305 and is then
        // refused by the range check below.
        if (text.size() > 16 && (text[16] != ':' || !parseWhole(text.substr(17), second))) return std::nullopt;
        if (when.hour > 23 || when.minute > 59 || second > 59) return std::nullopt;
        when.second = second;
    }
    // Only the ranges are checked here; what the date is worth as a serial value is left to
    // serialFromDateTime.
    if (when.month < 1 || when.month > 12 || when.day < 1 || when.day > 31) return std::nullopt;
    return serialFromDateTime(when);
}

// Accepts "2.5" as 2.5. Refuses "0", "-1", "nan", "inf", "3x" and an out-of-range "1e400", because
// from_chars reports that last one as an error.
std::optional<double> parsePositive(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

// Qt's own options, left in the command line for Qt to take (as "-platform vnc" for running the
// program remotely): those that take a value and those that stand alone.
bool isQtOptionWithValue(const std::string& name) {
    // The set is built once, on the first call, and reused after that.
    static const std::set<std::string> names{
        "-platform",        "-platformpluginpath", "-platformtheme", "-plugin", "-display",    "-geometry",
        "-qwindowgeometry", "-qwindowtitle",       "-qwindowicon",   "-style",  "-stylesheet", "-session"};
    return names.count(name) > 0;
}

bool isQtFlag(const std::string& name) {
    static const std::set<std::string> names{"-reverse", "-nograb", "-dograb", "-sync"};
    return names.count(name) > 0;
}

}  // namespace

ProgramOptions parseProgramOptions(int argc, char** argv) {
    ProgramOptions options;
    CommandLine line(argc, argv);
    // The loop stops at the first error, or once --help or --version has been seen, so any words
    // after those are never read.
    while (options.error.empty() && !options.help && !options.version && line.next()) {
        const std::string& name = line.name();
        const bool inlineValue = line.hasInlineValue();
        // Hands CommandLine the error text to fill. Each option below acts only when a value came
        // back.
        auto value = [&] { return line.value(options.error); };

        // A value given with "=" is an error, yet the flag is still set. Either way the check at
        // the end returns before any cross-checks run.
        if (name == "--help" || name == "--version") {
            if (inlineValue) options.error = "the option " + name + " takes no value";
            (name == "--help" ? options.help : options.version) = true;
        } else if (name == "--headless") {
            if (inlineValue) options.error = "the option --headless takes no value";
            options.headless = true;
        } else if (name == "--install-dir") {
            if (auto v = value()) {
                // An empty folder is stored all the same, but the error already set ends the loop
                // and the caller sees the error.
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
        } else if (isQtOptionWithValue(name)) {
            // The value is taken only so that it is not read as the next option; Qt reads these
            // options itself.
            value();
        } else if (isQtFlag(name)) {
        } else {
            // Reports the word the way CommandLine gives it back, rather than the bare option
            // name.
            options.error = "unknown option \"" + line.word() + "\"";
        }
    }
    // Help, version and errors skip the cross-checks: with those, the other options do not matter.
    if (!options.error.empty() || options.help || options.version) return options;
    // Options that only a run in virtual time uses would otherwise be dropped without a word.
    const bool virtualTime = options.headless || !options.screenshot.empty();
    // --headless together with --screenshot needs no script. With neither of them, --headless is
    // refused. --start on its own is refused too, but it is accepted alongside --screenshot.
    if (options.headless && options.script.empty() && options.screenshot.empty())
        options.error = "--headless needs --script FILE";
    else if (!options.script.empty() && !options.headless)
        options.error = "--script FILE runs only with --headless";
    else if (options.startSerial && !virtualTime)
        options.error = "--start sets the clock of a --headless or --screenshot run only";
    return options;
}

std::string programUsage() {
    return "usage: gear-tester [--install-dir DIR] [--rig sim|hardware] [--speed F]\n"
           "       gear-tester --headless --script FILE [--start 2026-01-05T08:00] [--speed F] [--install-dir DIR]\n"
           "       gear-tester [--install-dir DIR] --screenshot FILE\n"
           "       gear-tester --help | --version\n"
           "\n"
           "The operator program of the two-spindle gear test rig.\n"
           "\n"
           "  --install-dir DIR  the installation folder (marker files, calibration, settings, test files);\n"
           "                     else GEAR_TESTER_DIR, else ~/gear_tester; created when missing\n"
           "  --rig sim          every device on one simulated rig (the default)\n"
           "  --rig hardware     the real links where this machine has them\n"
           "  --speed F          program time runs F times as fast as the wall clock\n"
           "  --headless         no window on screen: virtual time, played by --script\n"
           "  --script FILE      the operator script that plays a --headless run\n"
           "  --start WHEN       the virtual clock of a --headless or --screenshot run starts at WHEN\n"
           "  --screenshot FILE  renders the main window after start-up into FILE (PNG) and ends\n"
           "  --controller HOST:PORT  with --rig sim and ethernet.yes, the Ethernet controller served\n"
           "                     there (gear-rig-sim) instead of the simulated rig's\n"
           "  --help             prints this and ends\n"
           "  --version          prints the program's version and ends\n"
           "Qt's own options (-platform vnc, -display, -style ...) are passed on to Qt.\n"
           "\n"
           "Exit status: 0 done, 1 the installation folder cannot be used, 2 a wrong command line or\n"
           "script; a script's own status otherwise. See gear-tester(1).\n";
}

// GEAR_TESTER_VERSION is added after the program name, with a single space between them.
std::string programVersion() { return std::string("gear-tester ") + GEAR_TESTER_VERSION; }

}  // namespace gt
