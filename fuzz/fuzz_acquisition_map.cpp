// acquisition_map.txt: whatever it holds, the file is either refused with a message naming the
// file, or it names one module or board and maps every input the scan always needs to a
// register or channel the program may read, with a finite scale and offset.
#include <cmath>

#include "devices/acquisition_map.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    try {
        const AcquisitionMap map = parseAcquisitionMap(fuzz::inputText(data, size));
        if (map.backend == AcquisitionMap::Backend::modbus) {
            fuzz::require(!map.host.empty() && map.port >= 1 && map.port <= 65535, "an unusable module address");
            fuzz::require(map.timeoutMs >= 10 && map.timeoutMs <= 10000, "a time-out out of its range");
        } else {
            fuzz::require(map.device.rfind("/dev/comedi", 0) == 0, "a board that is no comedi device");
        }
        for (int input = 0; input < 5; ++input)
            fuzz::require(map.inputs[static_cast<std::size_t>(input)].mapped(), "a required input left unmapped");
        for (const auto& input : map.inputs) {
            if (!input.mapped()) continue;
            fuzz::require(std::isfinite(input.scale) && input.scale != 0 && std::isfinite(input.offset),
                          "a scale or offset that is no usable number");
            fuzz::require(input.address >= 0 && input.address + registerCount(input.type) - 1 <= 65535,
                          "a register beyond the module's addresses");
        }
    } catch (const AcquisitionMapError& error) {
        fuzz::require(std::string_view(error.what()).starts_with(acquisitionMapFileName),
                      "a refusal that names no file");
    }
    return 0;
}
