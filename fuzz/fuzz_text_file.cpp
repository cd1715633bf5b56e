// The program's CR LF text files: lines written and read back are the same lines, but for a
// byte-order mark at the very start, which every reading drops.
#include "core/item_reader.h"
#include "core/text_file.h"
#include "fuzz_input.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    auto text = fuzz::inputText(data, size);
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    while (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    const auto lines = splitLines(text);
    const auto path = fuzz::scratchFile("", "lines.txt");
    rewriteTextFile(path, lines);
    fuzz::require(readLines(path) == lines, "lines written came back otherwise");
    if (!lines.empty()) {
        appendRecord(path, lines.front());
        fuzz::require(readLines(path).size() == lines.size() + 1, "an appended record is not one more line");
    }
    return 0;
}
