// The program's CR LF text files: lines written and read back are the same lines.
#include "core/item_reader.h"
#include "core/text_file.h"
#include "fuzz_input.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    const auto lines = splitLines(fuzz::inputText(data, size));
    const auto path = fuzz::scratchFile("", "lines.txt");
    rewriteTextFile(path, lines);
    fuzz::require(readLines(path) == lines, "lines written came back otherwise");
    if (!lines.empty()) {
        appendRecord(path, lines.front());
        fuzz::require(readLines(path).size() == lines.size() + 1, "an appended record is not one more line");
    }
    return 0;
}
