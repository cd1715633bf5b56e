// m1.run as the saved graphs read it back.
#include "core/errors.h"
#include "fuzz_input.h"
#include "graphs/run_file.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    Plots plots;
    const auto read = readRunFile(fuzz::scratchFile(fuzz::inputText(data, size)), true, plots);
    fuzz::require(plots.graphTime.size() == static_cast<std::size_t>(read.count) + 1, "times and records disagree");
    // Columns 1 to 4 hold the quantities; column 0 is not one.
    for (std::size_t c = 1; c < plots.graphColumn.size(); ++c)
        fuzz::require(plots.graphColumn[c].size() == plots.graphTime.size(), "a column and the times disagree");
    return 0;
}
