/*
 * Reads the center distance from a linear encoder through a digital I/O board. openEncoderBoard
 * takes the board number from a file, defaulting to 1, and runs the set-up calls in order,
 * stopping with a report at the first failure. readCenterDistance selects each part of the count
 * onto port A by writing port C low and reads it. It then assembles the three bytes with
 * encoderCount and converts the count to inches from the calibrated zero. Without a scale, or
 * without hardware, a fixed count goes through the same checks and conversion.
 */
#include "instruments/center_distance.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/text_file.h"
#include "core/waits.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

using namespace digitalIoPort;

constexpr const char* boardNumberFileName = "dio_boardnum.txt";
constexpr float libraryRevision = 5.52f;
constexpr std::int32_t reportEveryError = 3;
constexpr std::int32_t keepRunning = 0;
constexpr std::int32_t encoderEnable = 8;  // port C high, written once at set-up
// This count is used when the scale is not read; it is checked and converted like a read count.
constexpr std::uint32_t countWithoutScale = 50000;
// This is the pause after port C low is cleared and before any port is read.
constexpr double selectSettleSeconds = 0.01;

// Which port value puts which part of the count on port A.
constexpr std::int32_t selectLow = 5;
constexpr std::int32_t selectMiddle = 6;
constexpr std::int32_t selectHigh = 7;

// One board call that failed: what it was, and the library's words for why.
struct FailedCall {
    std::string call;
    std::int32_t code = 0;
};

// The board number as the library takes it; a number from the file that no board can have
// (beyond 32 bits) is passed as -1, which the library refuses as it refuses any unknown board.
std::int32_t board(const Tester& tester) {
    const double number = tester.state.instruments.dioBoardNumber;
    // The negated range test also catches NaN, since every comparison with NaN is false; for
    // example 5e9 gives -1.
    if (!(number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()))
        return -1;
    return static_cast<std::int32_t>(number);
}

std::string portCall(const char* name, std::int32_t port) {
    return std::string(name) + " port " + std::to_string(port);
}

std::string describe(Tester& tester, const FailedCall& failed) {
    return "Digital I/O board " + std::to_string(board(tester)) + ", " + failed.call + ": " +
           tester.devices.digitalIoLibrary->errorText(failed.code) + " (error " + std::to_string(failed.code) + ")";
}

void report(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

// The encoder's three bytes, or the first call that failed.
std::optional<FailedCall> readEncoderBytes(Tester& tester, std::uint16_t& low, std::uint16_t& middle,
                                           std::uint16_t& high) {
    auto& library = *tester.devices.digitalIoLibrary;
    const auto number = board(tester);
    // A nonzero library result is a failure, returned with the call and port that gave it.
    if (const auto code = library.dOut(number, firstPortCLow, 0))
        return FailedCall{portCall("dOut", firstPortCLow), code};
    waitSeconds(tester.host, selectSettleSeconds);
    std::uint16_t unused = 0;
    // Port B is read and its value dropped; only a failure of the read matters here.
    if (const auto code = library.dIn(number, firstPortB, unused)) return FailedCall{portCall("dIn", firstPortB), code};
    // The parts are selected and read in the order low, middle, high, and the first failing call
    // stops the sequence.
    for (auto [select, byte] : {std::pair{selectLow, &low}, {selectMiddle, &middle}, {selectHigh, &high}}) {
        if (const auto code = library.dOut(number, firstPortCLow, select))
            return FailedCall{portCall("dOut", firstPortCLow), code};
        if (const auto code = library.dIn(number, firstPortA, *byte))
            return FailedCall{portCall("dIn", firstPortA), code};
    }
    return std::nullopt;
}

// Bit `from` of the port byte is worth 2^`to` of the count.
std::uint32_t bitWorth(std::uint16_t byte, int from, int to) { return ((byte >> from) & 1u) << to; }

}  // namespace

// The bits are reversed within each part. Low bits 0 to 4 become count bits 4 to 0, middle bits 0
// to 7 become 12 to 5, and high bits 1 to 7 become 19 to 13, with high bit 0 ignored. For example,
// low 1 gives 16, middle 1 gives 4096, and high 2 gives 524288.
std::uint32_t encoderCount(std::uint16_t low, std::uint16_t middle, std::uint16_t high) {
    std::uint32_t count = 0;
    for (int bit = 0; bit <= 4; ++bit) count |= bitWorth(low, bit, 4 - bit);
    for (int bit = 0; bit <= 7; ++bit) count |= bitWorth(middle, bit, 12 - bit);
    for (int bit = 1; bit <= 7; ++bit) count |= bitWorth(high, bit, 20 - bit);
    return count;
}

void openEncoderBoard(Tester& tester) {
    auto& state = tester.state;
    // Board 1 stays in use when the file is missing, empty or unreadable.
    state.instruments.dioBoardNumber = 1;
    const auto numberFile = installPath(state, boardNumberFileName);
    if (fileExists(numberFile)) {
        try {
            auto reader = ItemReader::fromFile(numberFile);
            if (reader.hasMore()) state.instruments.dioBoardNumber = reader.nextNumber();
        } catch (const FileReadError& error) {
            report(tester, std::string(boardNumberFileName) + " could not be read (" + error.what() +
                               ").  Board 1 is used for the linear encoder.");
        }
    }

    auto& library = *tester.devices.digitalIoLibrary;
    const auto number = board(tester);
    struct Step {
        std::string call;
        std::function<std::int32_t()> run;
    };
    // The lambdas capture `library` and `number` by reference; they run only within this function,
    // while both are alive.
    const std::vector<Step> steps{
        {"declareRevision", [&] { return library.declareRevision(libraryRevision); }},
        {"errHandling", [&] { return library.errHandling(reportEveryError, keepRunning); }},
        {portCall("dConfigPort", firstPortA), [&] { return library.dConfigPort(number, firstPortA, input); }},
        {portCall("dConfigPort", firstPortB), [&] { return library.dConfigPort(number, firstPortB, input); }},
        {portCall("dConfigPort", firstPortCLow), [&] { return library.dConfigPort(number, firstPortCLow, output); }},
        {portCall("dConfigPort", firstPortCHigh), [&] { return library.dConfigPort(number, firstPortCHigh, output); }},
        {portCall("dOut", firstPortCLow), [&] { return library.dOut(number, firstPortCLow, 0); }},
        {portCall("dOut", firstPortCHigh), [&] { return library.dOut(number, firstPortCHigh, encoderEnable); }},
    };
    for (const auto& step : steps) {
        // The first nonzero code ends the set-up, and the steps after it are not run.
        if (const auto code = step.run()) {
            report(tester, "The linear encoder's board could not be set up.\r" + describe(tester, {step.call, code}) +
                               "\rThe center distance cannot be read until the board is mended and the program "
                               "started again.");
            return;
        }
    }
}

EncoderReading readCenterDistance(Tester& tester, double& position) {
    const auto& state = tester.state;
    // The position is set first, so every return other than valid leaves it at noPosition.
    position = noPosition;
    std::uint32_t count = countWithoutScale;
    if (!state.installation.noCenterDistanceScale && !state.installation.noHardwareMode) {
        std::uint16_t low = 0, middle = 0, high = 0;
        if (const auto failed = readEncoderBytes(tester, low, middle, high)) {
            const std::string what = "The linear encoder could not be read.\r" + describe(tester, *failed);
            // While the machine may move, a read failure raises; otherwise it is reported and the
            // reading returns boardFailed.
            if (machineMayMove(state.test.phase)) throw EncoderBoardError(what);
            report(tester, what);
            return EncoderReading::boardFailed;
        }
        count = encoderCount(low, middle, high);
    }
    // A count of 0 or one above highestValidCount is treated as an encoder that is not
    // initialized.
    if (count == 0 || count > highestValidCount) return EncoderReading::notInitialized;
    // The count is converted to inches by dividing by encoderCountsPerInch, and the calibrated
    // zero is subtracted to give the distance.
    position = count / encoderCountsPerInch - state.calibration.centerDistanceZero;
    return EncoderReading::valid;
}

}  // namespace gt
