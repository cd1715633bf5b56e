// m1.stp read, then written out as m1.stp and m1.set lines; and the end-of-test comments.
#include "fuzz_input.h"
#include "scratch_file.h"
#include "testrun/setup_files.h"
#include "testrun/test_notes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    const auto text = fuzz::inputText(data, size);
    const auto path = fuzz::scratchFile(text);
    // The same file is read twice, as the whole set-up and for its test name alone, and the two
    // must agree.
    const TestSetupTable setup = readSetupFile(path);
    fuzz::require(readSetupTestName(path) == setup[0][0], "the test name differs from the set-up's first entry");
    setupFileLines(setup);
    setupSummaryLines(setup);
    // The raw input is also wrapped as end-of-test comments. Each wrapped line must fit 70
    // characters and hold no line break.
    for (const auto& line : wrapNoteLines(text, 70)) {
        fuzz::require(line.size() <= 70, "a comment line beyond 70 characters");
        fuzz::require(line.find_first_of("\r\n") == std::string::npos, "a line end inside a comment line");
    }
    return 0;
}
