// m1.run as the saved graphs read it back.
#include "core/errors.h"
#include "fuzz_input.h"
#include "scratch_file.h"
#include "testrun/record_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    const auto records = readRunRecords(fuzz::scratchFile(fuzz::inputText(data, size)), 1000);
    fuzz::require(records.size() <= 1000, "more records than asked for");
    return 0;
}
