#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/controller/controller_context.h"
#include "sim/rig/rig_model.h"

namespace gt::sim {

// What the controller does with one command line.
struct ControllerResponse {
    enum class Kind { answered, noReply, linkDropped };
    Kind kind = Kind::answered;
    std::string text;  // answered: data lines with CR LF, then ":"; or "?" when refused
};

// Faults the simulated controller produces on demand.
enum class ControllerFault {
    errorReply,  // the command is refused with "?"
    noReply,     // the command gets no answer at all
    dropLink,    // the link goes down on the command
};

// One command line as the controller received it and what came of it.
struct LoggedCommand {
    std::string command;
    ControllerResponse response;
};

// The logged commands from a sequence number on (commands are numbered from 0 as they are
// logged, kept or not): those no longer kept are only counted.
struct LoggedSince {
    std::uint64_t missed = 0;
    std::vector<LoggedCommand> commands;
    std::uint64_t next = 0;  // the sequence number of the next command to be logged
};

// The simulated motion controller: runs command lines in its command language (one table,
// controller_command_table.cpp) against the rig, answers in the controller's reply format,
// and logs every line it receives, keeping the newest `logLimit` of them: a test of a thousand
// hours sends millions. A line may hold several commands separated by ";"; it is answered once,
// and the first refused command ends it with "?". Thread-safe: every call holds the rig's mutex.
class ControllerInterpreter {
public:
    explicit ControllerInterpreter(SimulatedRig& rig);

    // Runs one line (without its terminator) at time `seconds` of the rig's clock.
    ControllerResponse execute(std::string_view line, double seconds);

    // Lets a downloaded program run up to `seconds` with no command arriving (a server that is
    // idle, or a test's clock).
    void advance(double seconds);
    // A client's connection closed at `seconds`: the program's #LINKLOST routine runs.
    void linkLost(double seconds);
    // Whether a thread of a downloaded program is running.
    bool programRunning() const;

    // The next command (or the next one equal to `command`) meets the fault.
    void injectFault(ControllerFault fault, std::string command = {});
    // The next recording, or the next upload, meets the fault.
    void injectFault(RecordingFault fault);

    // The last refusal as "TC1" tells it, read without sending a command.
    std::string refusalText() const;

    // The newest commands kept: a few thousand are all a check looks back over, and a test
    // running for weeks of program time must not grow the log (about 8 commands a 5-s tick,
    // most of the room taken by the uploads' replies).
    static constexpr std::size_t logLimit = 5000;

    std::vector<LoggedCommand> log() const;  // the commands kept, oldest first
    LoggedSince logSince(std::uint64_t sequence) const;
    std::vector<std::string> commandsReceived() const;
    void clearLog();  // the numbering goes on
    // Called with each logged line as it happens (gear-rig-sim's --log).
    void setLogSink(std::function<void(const LoggedCommand&)> sink);

    // The rig itself, for construction and for the other simulated devices; hold
    // rig().mutex() when another thread may be running commands.
    SimulatedRig& rig() { return context_.rig; }

private:
    struct PendingFault {
        ControllerFault fault;
        std::string command;
    };
    ControllerResponse run(std::string_view line);

    ControllerContext context_;
    bool poweredUp_ = false;
    std::deque<PendingFault> faults_;
    std::deque<LoggedCommand> log_;
    std::uint64_t logged_ = 0;  // every command ever logged
    std::function<void(const LoggedCommand&)> sink_;
};

// One line per logged command: the command alone when it was answered with the prompt only,
// "command -> data" with its data (line ends shown as " / "), "command -> ?" when refused,
// "command -> (no reply)" and "command -> (link dropped)" for the faults.
std::string transcriptLine(const LoggedCommand& entry);
std::string transcript(const std::vector<LoggedCommand>& log);

}  // namespace gt::sim
