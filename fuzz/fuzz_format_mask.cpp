// formatNumber: eight bytes of value, the rest the mask.
#include <cmath>

#include "core/format_mask.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto mask = gt::fuzz::inputText(data, size);
    const double value = gt::fuzz::leadingDouble(mask);
    // The program formats only the finite results of its own arithmetic.
    if (!std::isfinite(value)) return 0;
    gt::formatNumber(value, mask);
    return 0;
}
