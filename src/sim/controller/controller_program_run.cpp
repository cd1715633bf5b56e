#include "sim/controller/controller_program_run.h"

#include <algorithm>
#include <string>

#include "core/trimmed_text.h"
#include "sim/controller/controller_arguments.h"
#include "sim/controller/controller_expression.h"
#include "sim/controller/controller_statement.h"

namespace gt::sim {

namespace {

// The thread that goes on first at or before `seconds`; -1 when none does.
int nextDueThread(ControllerProgram& program, double seconds) {
    int due = -1;
    for (int i = 0; i < ControllerProgram::threadCount; ++i) {
        const auto& thread = program.thread(i);
        if (thread.running && thread.wakeAt <= seconds && (due < 0 || thread.wakeAt < program.thread(due).wakeAt))
            due = i;
    }
    return due;
}

// "JP #LABEL" or "JP #LABEL,condition": where the thread goes on.
void jump(ControllerContext& c, ControllerProgram::Thread& thread, std::string_view arguments) {
    const std::string text(arguments);
    const auto comma = text.find(',');
    const std::string label = std::string(trimmedText(text.substr(0, comma)));
    if (!c.program.hasLabel(label)) throw rejection::labelNotFound();
    if (comma == std::string::npos || evaluateCondition(c, std::string_view(text).substr(comma + 1)))
        thread.next = c.program.labelAt(label);
}

// Runs one thread at its wake time until it waits, ends, is halted or uses its statements.
void runThread(ControllerContext& c, int index) {
    auto& thread = c.program.thread(index);
    const double now = thread.wakeAt;
    for (int lines = 0; lines < linesBeforeYield; ++lines) {
        if (!thread.running) return;
        if (thread.next >= c.program.size()) {
            thread.running = false;  // ran off the end of the program
            return;
        }
        const std::string statement = c.program.statement(thread.next++);
        try {
            const std::string_view name = std::string_view(statement).substr(0, 2);
            const std::string_view arguments = std::string_view(statement).substr(statement.size() >= 2 ? 2 : 0);
            if (name == "WT") {
                const double ms = parseNumber(arguments);
                if (ms < 0) throw rejection::outOfRange();
                // Even "WT 0" lasts a servo sample, so a loop that waits always lets time go on.
                thread.wakeAt = now + std::max(ms / 1000, ControllerContext::samplePeriod);
                return;
            }
            if (name == "EN") {
                thread.running = false;
                return;
            }
            if (name == "JP")
                jump(c, thread, arguments);
            else
                runStatement(c, statement);
        } catch (const CommandRejected& refusal) {
            c.lastError = refusal;
            thread.running = false;
            return;
        }
    }
    thread.wakeAt = now + yieldSeconds;
}

}  // namespace

void runProgramsUntil(ControllerContext& c, double seconds) {
    for (int due = nextDueThread(c.program, seconds); due >= 0; due = nextDueThread(c.program, seconds)) {
        const double at = c.program.thread(due).wakeAt;
        if (at > c.rig.time()) c.moveTo(at);
        c.now = std::max(at, c.rig.time());
        c.program.thread(due).wakeAt = c.now;
        runThread(c, due);
    }
    c.now = std::max(seconds, c.rig.time());
    c.moveTo(c.now);
}

void startLinkLostRoutine(ControllerContext& c, double seconds) {
    runProgramsUntil(c, seconds);
    if (!c.program.hasLabel(ControllerProgram::linkLostLabel)) return;
    c.program.start(ControllerProgram::linkLostThread, ControllerProgram::linkLostLabel, c.now);
    runProgramsUntil(c, c.now);
}

}  // namespace gt::sim
