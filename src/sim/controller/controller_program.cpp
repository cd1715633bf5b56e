/*
 * Holds a downloaded program as a flat list of statements, with labels that map to statement
 * indices, plus the fixed set of threads that run it. beginDownload empties the text and halts the
 * threads; takeLine then files each line until the terminator arrives. start points a thread at a
 * label's statement, and thread() gives access to a thread's state for reading and stepping it.
 */
#include "sim/controller/controller_program.h"

#include "core/trimmed_text.h"

namespace gt::sim {

void ControllerProgram::beginDownload() {
    haltAll();
    statements_.clear();
    labels_.clear();
    downloading_ = true;
}

bool ControllerProgram::takeLine(std::string_view line) {
    const std::string text = trimmedText(line);
    // The terminator stores nothing and ends the download.
    if (text == "\\") {
        downloading_ = false;
        return false;
    }
    if (!text.empty() && text.front() == '#') {
        // A label points at the index the next statement will get: "#A" after 3 statements maps to
        // 3. If a label is repeated, it moves to the later place.
        labels_[text] = statements_.size();
        return true;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find(';', start);
        std::string statement =
            trimmedText(std::string_view(text).substr(start, end == std::string::npos ? text.npos : end - start));
        if (!statement.empty()) statements_.push_back(std::move(statement));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

void ControllerProgram::start(int thread, std::string_view label, double seconds) {
    threads_[static_cast<std::size_t>(thread)] = {true, labelAt(label), seconds};
}

void ControllerProgram::haltAll() {
    for (auto& thread : threads_) thread.running = false;
}

bool ControllerProgram::anyRunning() const {
    for (const auto& thread : threads_)
        if (thread.running) return true;
    return false;
}

// Assigning a fresh program also clears the variables and ends any download in progress.
void ControllerProgram::clear() { *this = ControllerProgram{}; }

}  // namespace gt::sim
