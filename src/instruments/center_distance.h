#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/tester.h"

namespace gt {

// The linear encoder of the center-distance slide, read through the digital I/O board.

constexpr double encoderCountsPerInch = 25400;  // one count a micrometre
constexpr std::uint32_t highestValidCount = 152000;
constexpr double noPosition = -1;  // what a position reads without a valid count

// What a reading found. The position is noPosition for the last two.
enum class EncoderReading {
    valid,
    notInitialized,  // the encoder has not found its position (count 0 or past the scale)
    boardFailed,     // a board call failed; the operator has been told
};

// A board call failed while the machine may be moving: the reading is abandoned and the failure
// goes up to the top-level handler, which brings the machine to a safe stop.
struct EncoderBoardError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Start-up, with a center-distance scale: the board number from dio_boardnum.txt (1 without the
// file), the library's revision and error handling, ports A and B as inputs and C low and high
// as outputs, 0 on C low and 8 on C high. The first call that fails is reported and ends the
// opening; the program goes on without the encoder.
void openEncoderBoard(Tester& tester);

// Reads the encoder: the position in inches relative to centerDistanceZero, or noPosition.
// Without a scale (or without hardware) the count is always 50000. A failing board call is
// reported and gives noPosition, except while the machine may move: then it raises
// EncoderBoardError.
EncoderReading readCenterDistance(Tester& tester, double& position);

// The count from the three encoder bytes on port A (selects 5, 6 and 7), whose bits arrive in
// reverse order; the lines that carry no count bit are ignored.
std::uint32_t encoderCount(std::uint16_t low, std::uint16_t middle, std::uint16_t high);

}  // namespace gt
