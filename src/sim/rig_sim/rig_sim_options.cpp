/*
 * Reads gear-rig-sim's command line into RigSimOptions and supplies its usage and version texts.
 * parseRigSimOptions walks the options one at a time through CommandLine, stopping at the first
 * error, --help or --version. Afterwards it insists on --port unless help or version was asked
 * for. Port values must be plain decimal numbers from 0 to 65535.
 */
#include "sim/rig_sim/rig_sim_options.h"

#include <charconv>
#include <optional>

#include "core/command_line.h"
#include "gear_tester_version.h"

namespace gt::sim {

namespace {

std::optional<int> portNumber(const std::string& text) {
    int value = -1;
    // from_chars must consume the whole text: "80x" fails the end check, "+80" does not parse,
    // "-1" parses but is below 0, and "70000" is above 65535.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > 65535) return std::nullopt;
    return value;
}

}  // namespace

RigSimOptions parseRigSimOptions(int argc, char** argv) {
    RigSimOptions options;
    CommandLine line(argc, argv);
    // The loop ends as soon as an error is set or --help or --version is seen, so later arguments
    // are not read.
    while (options.error.empty() && !options.help && !options.version && line.next()) {
        const std::string& name = line.name();
        const bool inlineValue = line.hasInlineValue();
        // value() hands options.error to the reader; an empty result leaves the option unchanged.
        auto value = [&] { return line.value(options.error); };
        // A bad port sets the error and leaves the target as it was; a repeated port option keeps
        // the last good value.
        auto port = [&](int& into) {
            if (auto v = value()) {
                if (auto number = portNumber(*v))
                    into = *number;
                else
                    options.error = name + " must be a port number from 0 to 65535, not \"" + *v + "\"";
            }
        };

        // These three are flags, so "--stdin=1" is refused rather than ignored.
        if (inlineValue && (name == "--help" || name == "--version" || name == "--stdin")) {
            options.error = "the option " + name + " takes no value";
        } else if (name == "--help") {
            options.help = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (name == "--stdin") {
            options.controlOnStdin = true;
        } else if (name == "--port") {
            port(options.port);
        } else if (name == "--control-port") {
            port(options.controlPort);
        } else if (name == "--modbus-port") {
            port(options.modbusPort);
        } else if (name == "--log") {
            if (auto v = value()) {
                // An empty file name sets the error; the path is still stored, but the loop then
                // stops.
                if (v->empty()) options.error = "the option --log needs a file";
                options.logPath = *v;
            }
        } else if (name == "--fault") {
            // Each --fault appends, keeping the faults in command-line order.
            if (auto v = value()) options.faults.push_back(*v);
        } else {
            // The message quotes the argument as written, through line.word().
            options.error = "unknown option \"" + line.word() + "\"";
        }
    }
    // --port 0 is accepted; only a missing --port is refused, and not when --help or --version
    // ended the walk.
    if (options.error.empty() && !options.help && !options.version && options.port < 0)
        options.error = "--port N is needed";
    return options;
}

std::string rigSimUsage() {
    return "usage: gear-rig-sim --port N [--log FILE] [--fault \"WORDS\"]... [--control-port M] [--stdin]\n"
           "                    [--modbus-port P]\n"
           "       gear-rig-sim --help | --version\n"
           "\n"
           "Serves the simulated rig's motion controller on 127.0.0.1:N for the program's Ethernet link.\n"
           "\n"
           "  --port N          the controller's port (0 takes a free one; the first line printed names it)\n"
           "  --log FILE        appends every command received, with its answer, to FILE\n"
           "  --fault \"WORDS\"   a fault in force from the start, in the words of a script's\n"
           "                    \"rig fault\" step, for example --fault \"motor no-torque X\"; repeatable\n"
           "  --control-port M  takes rig commands and \"state\" on 127.0.0.1:M, one a line\n"
           "  --stdin           takes rig commands and \"state\" on standard input, answers on standard output\n"
           "  --modbus-port P   serves the rig's analog signals on 127.0.0.1:P as a Modbus TCP module, unit 1:\n"
           "                    input registers 0-3 the torque and current monitors (left, right) and 4 the\n"
           "                    infrared probe in mV, 5 and 6 the thermocouples in 0.1 degC\n"
           "  --help            prints this and ends\n"
           "  --version         prints the program's version and ends\n"
           "\n"
           "Rig commands are the words of the operator scripts' \"rig\" step that act on the controller's\n"
           "side of the rig (fault controller, recording, motor, axis, ratchet, speed, wear; teeth,\n"
           "free-play, load, repair) and, with --modbus-port, \"fault modbus silent\", after which the module\n"
           "answers nothing until \"repair\"; each is answered \"ok\" or \"error: WHY\". \"state\" answers the\n"
           "axes, the lasting faults and the connected clients (with --modbus-port the motors' torques and\n"
           "the temperatures too), one a line, then \"ok\". See gear-rig-sim(1).\n"
           "Exit status: 0 stopped by SIGINT or SIGTERM, 1 a port or the log cannot be opened, 2 a wrong\n"
           "command line.\n";
}

// The version text comes from GEAR_TESTER_VERSION, fixed at build time.
std::string rigSimVersion() { return std::string("gear-rig-sim ") + GEAR_TESTER_VERSION; }

}  // namespace gt::sim
