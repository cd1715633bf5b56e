/*
 * Runs command lines against the simulated rig while holding the rig's mutex, and keeps a bounded
 * log of each line with its reply. On the first call, execute fixes the power-up time. It then
 * lets any running program threads catch up to the command's time. After that it either applies
 * the first pending fault that matches the line or runs the line itself. advance and linkLost
 * drive the program when no command arrives. run splits a line at ';', collects each statement's
 * answer, and turns the first thrown refusal into "?".
 */
#include "sim/controller/controller_interpreter.h"

#include <mutex>

#include "core/trimmed_text.h"
#include "sim/controller/controller_expression.h"
#include "sim/controller/controller_program_run.h"
#include "sim/controller/controller_statement.h"

namespace gt::sim {

ControllerInterpreter::ControllerInterpreter(SimulatedRig& rig) : context_(rig) {}

ControllerResponse ControllerInterpreter::execute(std::string_view line, double seconds) {
    std::lock_guard lock(context_.rig.mutex());
    // The first command fixes power-up, from which TIME counts. Before it, advance and linkLost do
    // nothing.
    if (!poweredUp_) {
        poweredUp_ = true;
        context_.powerUpTime = seconds;
    }
    // Programs run up to this command's time first, so the command sees the rig and the variables
    // as they stand at `seconds`.
    runProgramsUntil(context_, seconds);

    LoggedCommand entry{std::string(line), {}};
    // A fault with an empty command matches any line. The first match in order of injection is
    // taken and used only once.
    auto fault = faults_.begin();
    while (fault != faults_.end() && !fault->command.empty() && fault->command != line) ++fault;
    if (fault != faults_.end()) {
        switch (fault->fault) {
            case ControllerFault::errorReply:
                // The injected error reply also sets the code that "TC" then reports.
                context_.lastError = rejection::injected();
                entry.response = {ControllerResponse::Kind::answered, "?"};
                break;
            case ControllerFault::noReply: entry.response = {ControllerResponse::Kind::noReply, {}}; break;
            case ControllerFault::dropLink: entry.response = {ControllerResponse::Kind::linkDropped, {}}; break;
        }
        faults_.erase(fault);
    } else {
        entry.response = run(line);
    }
    // The sink sees every entry, including those the log later drops.
    if (sink_) sink_(entry);
    log_.push_back(std::move(entry));
    ++logged_;
    // Each call adds a single entry, so one pop is enough to keep the log at logLimit.
    if (log_.size() > logLimit) log_.pop_front();
    // The entry was moved into the log, so the reply is read back from there.
    return log_.back().response;
}

void ControllerInterpreter::advance(double seconds) {
    std::lock_guard lock(context_.rig.mutex());
    if (poweredUp_) runProgramsUntil(context_, seconds);
}

void ControllerInterpreter::linkLost(double seconds) {
    std::lock_guard lock(context_.rig.mutex());
    if (poweredUp_) startLinkLostRoutine(context_, seconds);
}

bool ControllerInterpreter::programRunning() const {
    std::lock_guard lock(context_.rig.mutex());
    return context_.program.anyRunning();
}

ControllerResponse ControllerInterpreter::run(std::string_view line) {
    // A program's lines are kept as they come, ";" and all, until the terminator.
    if (context_.program.downloading()) {
        // The terminator line is answered with ":" like any other program line, and takeLine then
        // ends the download.
        context_.program.takeLine(line);
        return {ControllerResponse::Kind::answered, ":"};
    }
    std::string data;
    std::size_t start = 0;
    try {
        // Each ';' starts a new command, and empty pieces are skipped. For example, "SB1;;CB2;"
        // runs SB1 and then CB2.
        while (start <= line.size()) {
            const auto end = line.find(';', start);
            const auto command =
                trimmedText(line.substr(start, end == std::string_view::npos ? line.npos : end - start));
            if (!command.empty()) {
                const std::string answer = runStatement(context_, command);
                // Each answer ends with CR LF before the closing ":". For example, two messages of
                // 1 and 2 in the 10.4 format give "1.0000\r\n2.0000\r\n:".
                if (!answer.empty()) data += answer + "\r\n";
            }
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    } catch (const CommandRejected& refusal) {
        // Data already gathered from earlier commands on the line is discarded, but their effects
        // on the rig and the program remain.
        context_.lastError = refusal;
        return {ControllerResponse::Kind::answered, "?"};
    }
    return {ControllerResponse::Kind::answered, data + ":"};
}

void ControllerInterpreter::injectFault(ControllerFault fault, std::string command) {
    std::lock_guard lock(context_.rig.mutex());
    faults_.push_back({fault, std::move(command)});
}

void ControllerInterpreter::injectFault(RecordingFault fault) {
    std::lock_guard lock(context_.rig.mutex());
    context_.arrays.injectFault(fault);
}

std::string ControllerInterpreter::refusalText() const {
    std::lock_guard lock(context_.rig.mutex());
    return std::to_string(context_.lastError.code) + " " + context_.lastError.reason;
}

std::vector<LoggedCommand> ControllerInterpreter::log() const {
    std::lock_guard lock(context_.rig.mutex());
    return {log_.begin(), log_.end()};
}

LoggedSince ControllerInterpreter::logSince(std::uint64_t sequence) const {
    std::lock_guard lock(context_.rig.mutex());
    // firstKept is the sequence number of the oldest kept entry. For example, with 7000 logged and
    // 5000 kept it is 2000. logSince(1500) then reports 500 missed and returns all 5000 entries,
    // while logSince(2500) skips the first 500 entries. After clearLog, every number below logged_
    // counts as missed.
    const std::uint64_t firstKept = logged_ - log_.size();
    LoggedSince since;
    since.next = logged_;
    // A caller that is already up to date gets nothing, with `next` set so it can ask again from
    // there.
    if (sequence >= logged_) return since;
    since.missed = sequence < firstKept ? firstKept - sequence : 0;
    const auto skip = static_cast<std::ptrdiff_t>(sequence + since.missed - firstKept);
    since.commands.assign(log_.begin() + skip, log_.end());
    return since;
}

std::vector<std::string> ControllerInterpreter::commandsReceived() const {
    std::lock_guard lock(context_.rig.mutex());
    std::vector<std::string> commands;
    for (const auto& entry : log_) commands.push_back(entry.command);
    return commands;
}

void ControllerInterpreter::clearLog() {
    std::lock_guard lock(context_.rig.mutex());
    log_.clear();
}

void ControllerInterpreter::setLogSink(std::function<void(const LoggedCommand&)> sink) {
    std::lock_guard lock(context_.rig.mutex());
    sink_ = std::move(sink);
}

std::string transcriptLine(const LoggedCommand& entry) {
    switch (entry.response.kind) {
        case ControllerResponse::Kind::noReply: return entry.command + " -> (no reply)";
        case ControllerResponse::Kind::linkDropped: return entry.command + " -> (link dropped)";
        case ControllerResponse::Kind::answered: break;
    }
    const std::string& text = entry.response.text;
    if (text == "?") return entry.command + " -> ?";
    // The closing ":" is dropped before the data lines are joined with " / ".
    std::string data = trimmedText(text.substr(0, text.size() - 1));
    for (auto at = data.find("\r\n"); at != std::string::npos; at = data.find("\r\n", at)) data.replace(at, 2, " / ");
    return data.empty() ? entry.command : entry.command + " -> " + data;
}

std::string transcript(const std::vector<LoggedCommand>& log) {
    std::string text;
    for (const auto& entry : log) text += transcriptLine(entry) + "\n";
    return text;
}

}  // namespace gt::sim
