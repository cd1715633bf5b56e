/*
 * Defines the controller's command language as one constant table of rows, each giving a command's
 * two letters, its argument forms, what it does, what it replies and the handler that runs it.
 * Lookup and listing read the same rows, so a command's help text and its dispatch come from one
 * place. The rows are listed in the order written, axis parameters and motion first, then outputs,
 * messages, format, reset and arrays, and the program commands last. WT, JP and EN share the
 * programOnly handler, with "?" listed as their reply.
 */
#include "sim/controller/controller_command_table.h"

#include <algorithm>
#include <array>

namespace gt::sim {

namespace {

using namespace commands;

// Axis forms: "KPX=.375" sets X, "KPX=?" asks X, "KP 6,6" or "AC25000" give X then Y in order,
// "AC ?,?" asks both. Axis lists: "ST" both, "STX", "STY", "SHXY".
constexpr std::array table{
    CommandRow{"AC", "n,m | X=n | X=?", "acceleration of jogs and moves, counts/s^2", "the value when asked",
               acceleration},
    CommandRow{"DC", "n,m | X=n | X=?", "deceleration of jogs, moves and stops, counts/s^2", "the value when asked",
               deceleration},
    CommandRow{"SP", "n,m | X=n | X=?", "slew speed of moves, counts/s", "the value when asked", speed},
    CommandRow{"JG", "n,m | X=n | X=?", "jog speed (signed), counts/s; retunes a running jog; moves use its size",
               "the value when asked", jog},
    CommandRow{"HV", "n,m | X=n | X=?", "index search speed, counts/s", "the value when asked", homingSpeed},
    CommandRow{"KP", "n,m | X=n | X=?", "proportional gain; 0 leaves the motor to its offset voltage",
               "the value when asked", proportionalGain},
    CommandRow{"KD", "n,m | X=n | X=?", "derivative gain", "the value when asked", derivativeGain},
    CommandRow{"KI", "n,m | X=n | X=?", "integral gain", "the value when asked", integralGain},
    CommandRow{"OF", "n,m | X=n | X=?", "offset voltage, the torque command at zero gains, V", "the value when asked",
               offset},
    CommandRow{"PR", "n,m | X=n | X=?", "relative move for the next begin, counts", "the value when asked",
               relativeMove},
    CommandRow{"IP", "n,m | X=n", "relative move started at once (motor on, axis at rest)", "prompt",
               incrementPosition},
    CommandRow{"DP", "n,m | X=n | X=?", "defines the position counter", "the counter when asked", definePosition},
    CommandRow{"DE", "n,m | X=n | X=?", "defines the auxiliary encoder counter", "the counter when asked",
               defineAuxPosition},
    CommandRow{"BG", "[axes]", "begins the jog, move or armed index search (motor on)", "prompt", begin},
    CommandRow{"ST", "[axes]", "stops at the deceleration", "prompt", stop},
    CommandRow{"MO", "[axes]", "motor off: the axis is free", "prompt", motorOff},
    CommandRow{"SH", "[axes]", "servo here: motor on, holding where it is", "prompt", servoHere},
    CommandRow{"FI", "[axes]", "arms an index search for the next begin, at the index search speed", "prompt",
               findIndex},
    CommandRow{"TP", "[axes]", "tells the position counters", "counts, comma separated", tellPosition},
    CommandRow{"TD", "[axes]", "tells the auxiliary encoder counters", "counts, comma separated", tellDualEncoder},
    CommandRow{"TV", "[axes]", "tells the velocities", "counts/s, comma separated", tellVelocity},
    CommandRow{"TS", "[axes]", "tells the switch status: 128 in motion, 32 motor off, 12 limits inactive",
               "status bytes", tellSwitches},
    CommandRow{"SB", "n", "sets digital output n (1 to 16)", "prompt", setBit},
    CommandRow{"CB", "n", "clears digital output n (1 to 16)", "prompt", clearBit},
    CommandRow{"CE", "n,m", "encoder configuration of each axis (0 to 15)", "prompt", configureEncoder},
    CommandRow{"MG", "\"text\" | expression", "message", "the text, or the value in the variable format", message},
    CommandRow{"TC", "[0|1]", "tells why the last command was refused", "code, with 1 also the text", tellCode},
    CommandRow{"RS", "", "reset: motion ended, motors off, defaults, arrays cleared, counters 0", "prompt", reset},
    CommandRow{"VF", "m.n", "variable format: m integer digits, n decimals", "prompt", variableFormat},
    CommandRow{"DA", "*[0] | A[],B[]", "deallocates all arrays or the ones named", "prompt", deallocate},
    CommandRow{"DM", "A[n],B[m]", "declares arrays", "prompt", dimension},
    CommandRow{"RA", "A[],B[]", "arrays that the record function fills (up to 4)", "prompt", recordArrays},
    CommandRow{"RD", "_TPX,_TPY", "operands recorded into them, in order", "prompt", recordData},
    CommandRow{"RC", "n | 0 | ?", "records every 2^n samples until full; 0 stops; ? asks",
               "1 while recording, 0 when done", recordStart},
    CommandRow{"QU", "A[],first,last,delimiter", "uploads an array; delimiter 1: commas",
               "the values in the variable format", upload},
    // Programs: "DL", the program's lines, then a line holding only "\". A line "#NAME" is a
    // label; statements are commands, "NAME=expression" (variables) and the three below. A lost
    // link runs the label #LINKLOST, if the program has one, in thread 3.
    CommandRow{"DL", "", "downloads the lines that follow, up to a line \\, as the program", "prompt", download},
    CommandRow{"XQ", "#LABEL | #LABEL,n", "runs the program from the label in thread n (0 to 3, 0 unnamed)", "prompt",
               executeProgram},
    CommandRow{"HX", "[n]", "halts thread n, all threads unnamed", "prompt", haltProgram},
    CommandRow{"WT", "n", "program only: waits n ms (at least one sample)", "?", programOnly},
    CommandRow{"JP", "#LABEL | #LABEL,condition",
               "program only: jumps, with a condition when it holds (< > = <= >= <>)", "?", programOnly},
    CommandRow{"EN", "", "program only: ends the thread", "?", programOnly},
};

}  // namespace

// The span views the static array itself, so it stays valid for the whole run, and callers see the
// rows in the order written.
std::span<const CommandRow> controllerCommandTable() { return table; }

// A linear search comparing the whole name exactly: "kp" and "KPX" find nothing, so the name
// passed must be the two letters alone, with any axis letter left in the arguments, as "KP" with
// "X=.375".
const CommandRow* findCommand(std::string_view name) {
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const CommandRow& row) { return row.name == name; });
    // Null means an unknown command; otherwise the pointer refers into the static table and never
    // dangles.
    return found == table.end() ? nullptr : &*found;
}

}  // namespace gt::sim
