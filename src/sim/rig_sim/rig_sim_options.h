#pragma once

#include <string>
#include <vector>

namespace gt::sim {

// What the command line asks of gear-rig-sim.
struct RigSimOptions {
    int port = -1;                    // --port N: the controller's port; 0 takes a free one
    std::string logPath;              // --log FILE: every command and its answer appended to FILE
    std::vector<std::string> faults;  // --fault "WORDS", repeatable: the words of a script's "rig fault"
    int controlPort = -1;             // --control-port N: rig commands and state on a second port
    bool controlOnStdin = false;      // --stdin: rig commands and state on standard input
    int modbusPort = -1;              // --modbus-port N: the rig's analog signals as a Modbus TCP module
    bool help = false;
    bool version = false;
    std::string error;  // what was wrong with the command line; empty when nothing
};

// Reads the command line: options take their value as the next argument or after "=". The first
// thing that cannot be understood stops the reading; so do --help and --version.
RigSimOptions parseRigSimOptions(int argc, char** argv);

std::string rigSimUsage();
std::string rigSimVersion();  // "gear-rig-sim 1.0.0"

}  // namespace gt::sim
