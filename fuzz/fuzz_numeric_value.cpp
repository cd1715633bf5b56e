// numericValue over any text; a finite value printed and read back prints the same.
#include <cmath>

#include "core/numeric_text.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    const double value = numericValue(fuzz::inputText(data, size));
    if (!std::isfinite(value)) return 0;
    const std::string shown = shortestNumber(value);
    fuzz::require(shortestNumber(numericValue(shown)) == shown, "a printed number reads back as another");
    printForm(value);
    return 0;
}
