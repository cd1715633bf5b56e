// The command line, its arguments separated by zero bytes.
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "shell/program_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = gt::fuzz::inputText(data, size);
    std::vector<std::string> arguments{"gear-tester"};
    // The loop also runs when start equals the size, so an empty input gives one empty argument,
    // and "a\0" gives "a" and "". "a\0b" gives "a" and "b".
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = std::min(text.find('\0', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // argv points into the strings held by arguments and ends with a null pointer, as main's does.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    gt::parseProgramOptions(static_cast<int>(arguments.size()), argv.data());
    return 0;
}
