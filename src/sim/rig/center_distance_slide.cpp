#include "sim/rig/center_distance_slide.h"

#include <algorithm>
#include <cmath>

namespace gt::sim {

namespace {

constexpr std::uint32_t countMask = (1u << 20) - 1;

// Bit `from` of the count put on bit `to` of the byte.
std::uint8_t countBitAt(std::uint32_t count, int from, int to) {
    return static_cast<std::uint8_t>(((count >> from) & 1u) << to);
}

}  // namespace

void CenterDistanceSlide::moveTo(double mm) {
    const double target = std::clamp(mm, 0.0, travelMm);
    if (std::min(positionMm_, target) <= referenceMm && referenceMm <= std::max(positionMm_, target))
        referenced_ = true;
    positionMm_ = target;
}

std::uint32_t CenterDistanceSlide::encoderCount() const {
    if (!referenced_) return 0;
    return static_cast<std::uint32_t>(std::lround(positionMm_ * 1000)) & countMask;
}

std::uint8_t encoderPortByte(std::uint32_t count, int select) {
    std::uint8_t byte = 0;
    switch (select) {
        case 5:  // count bits 0 … 4 on port bits 4 … 0; bits 5 … 7 unconnected
            byte = 0xE0;
            for (int bit = 0; bit <= 4; ++bit) byte |= countBitAt(count, bit, 4 - bit);
            return byte;
        case 6:  // count bits 5 … 12 on port bits 7 … 0
            for (int bit = 5; bit <= 12; ++bit) byte |= countBitAt(count, bit, 12 - bit);
            return byte;
        case 7:  // count bits 13 … 19 on port bits 7 … 1; bit 0 unconnected
            byte = 0x01;
            for (int bit = 13; bit <= 19; ++bit) byte |= countBitAt(count, bit, 20 - bit);
            return byte;
        default: return 0xFF;
    }
}

}  // namespace gt::sim
