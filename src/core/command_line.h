#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gt {

// A program's arguments read option by option, each taking its value as the next argument or
// after "=", as in "--rig=hardware".
class CommandLine {
public:
    CommandLine(int argc, char** argv);

    // Steps to the next argument; false past the last.
    bool next();
    // The argument as given, and its name without "=value".
    const std::string& word() const { return words_[at_]; }
    const std::string& name() const { return name_; }
    bool hasInlineValue() const { return inlineValue_.has_value(); }
    // The option's value: after "=", else the next argument, which it uses up. None when there
    // is none, and `error` says so.
    std::optional<std::string> value(std::string& error);

private:
    std::vector<std::string> words_;
    std::size_t at_ = 0;
    bool started_ = false;
    std::string name_;
    std::optional<std::string> inlineValue_;
};

}  // namespace gt
