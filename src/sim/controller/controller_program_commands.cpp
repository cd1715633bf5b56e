/*
 * Handlers for the program commands. download clears the program and starts taking lines, and
 * executeProgram starts a thread at a label. haltProgram halts one thread, or every thread when it
 * gets no argument, and programOnly refuses any command that is valid only inside a program.
 */
#include <cmath>
#include <string>

#include "core/trimmed_text.h"
#include "sim/controller/controller_arguments.h"
#include "sim/controller/controller_command_table.h"

namespace gt::sim::commands {

namespace {

int threadNumber(std::string_view text) {
    // Thread numbers must be whole numbers from 0 to 3; anything else is refused as a bad thread.
    const double number = parseNumber(text);
    if (number != std::floor(number) || number < 0 || number >= ControllerProgram::threadCount)
        throw rejection::badThread();
    return static_cast<int>(number);
}

}  // namespace

std::string download(ControllerContext& c, std::string_view a) {
    if (!trimmedText(a).empty()) throw rejection::badArgument();
    c.program.beginDownload();
    return {};
}

std::string executeProgram(ControllerContext& c, std::string_view a) {
    const std::string text = trimmedText(a);
    const auto comma = text.find(',');
    const std::string label = trimmedText(std::string_view(text).substr(0, comma));
    // Without a comma the program runs in thread 0: "#A" runs in thread 0, and "#A,2" runs in
    // thread 2.
    const int thread = comma == std::string::npos ? 0 : threadNumber(std::string_view(text).substr(comma + 1));
    // The thread number is checked before the label, so a bad thread is reported even when the
    // label is also missing.
    if (!c.program.hasLabel(label)) throw rejection::labelNotFound();
    // Starting a thread replaces its state, so a thread that is already running restarts at the
    // label.
    c.program.start(thread, label, c.now);
    return {};
}

std::string haltProgram(ControllerContext& c, std::string_view a) {
    if (trimmedText(a).empty())
        c.program.haltAll();
    else
        c.program.halt(threadNumber(a));
    return {};
}

std::string programOnly(ControllerContext&, std::string_view) { throw rejection::onlyInProgram(); }

}  // namespace gt::sim::commands
