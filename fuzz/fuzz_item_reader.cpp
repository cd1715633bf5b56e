// ItemReader item by item, texts and numbers in turn, to its end; and Line Input's lines.
#include "core/errors.h"
#include "core/item_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    const auto text = fuzz::inputText(data, size);
    ItemReader reader{std::string(text), "input"};
    for (std::size_t item = 0; reader.hasMore(); ++item) {
        fuzz::require(item <= text.size() + 1, "more items than bytes");
        if (item % 2)
            reader.nextText();
        else
            reader.nextNumber();
    }
    try {
        reader.nextText();
        fuzz::require(false, "a read past the end gave an item");
    } catch (const FileReadError&) {
    }
    splitLines(text);
    return 0;
}
