// The simulated controller fed lines as over its TCP port (ended by CR or LF), a little time
// passing between them: no line of a peer may end it, and every line is answered with data
// and the prompt or with "?".
#include "fuzz_input.h"
#include "sim/controller/controller_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt::sim;
    const auto text = gt::fuzz::inputText(data, size);
    SimulatedRig rig;
    ControllerInterpreter controller{rig};
    double seconds = 0;
    for (std::size_t start = 0; start < text.size();) {
        const auto end = std::min(text.find_first_of("\r\n", start), text.size());
        const auto line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const auto response = controller.execute(line, seconds += 0.05);
        gt::fuzz::require(response.text == "?" || (!response.text.empty() && response.text.back() == ':'),
                          "an answer without the prompt or the refusal");
    }
    return 0;
}
