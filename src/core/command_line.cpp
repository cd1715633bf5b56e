/*
 * Walks the arguments after the program name with one cursor: the first next stays on the first
 * word, and value may step past a separate value word so that the next call skips it.
 */
#include "core/command_line.h"

namespace gt {

CommandLine::CommandLine(int argc, char** argv) {
    if (argc > 1) words_.assign(argv + 1, argv + argc);
}

bool CommandLine::next() {
    if (started_) ++at_;
    started_ = true;
    if (at_ >= words_.size()) return false;
    name_ = words_[at_];
    inlineValue_.reset();
    // Only words that start with "--" are split, at their first '='.
    if (auto equals = name_.find('='); name_.rfind("--", 0) == 0 && equals != std::string::npos) {
        inlineValue_ = name_.substr(equals + 1);
        name_.resize(equals);
    }
    return true;
}

std::optional<std::string> CommandLine::value(std::string& error) {
    if (inlineValue_) return inlineValue_;
    if (at_ + 1 < words_.size()) return words_[++at_];
    error = "the option " + name_ + " needs a value";
    return std::nullopt;
}

}  // namespace gt
