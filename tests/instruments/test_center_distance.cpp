/*
 * Checks the linear encoder: board opening and reading against recorded transcripts, the
 * board-number file, a missing board, the count-to-position table, the bit order of the port
 * bytes, and a failing port call. EncoderFixture places the slide in millimetres, and the
 * simulated board turns that position into port bytes. readCenterDistance returns a reading kind
 * and a position in inches less the calibrated zero, or -1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "core/format_mask.h"
#include "instruments/acquisition_fixture.h"
#include "instruments/center_distance.h"
#include "instruments/encoder_fixture.h"

namespace gt {
namespace {

using testing::EncoderFixture;
using testing::expectedTranscript;
using testing::ShownMessage;

// The board calls of the opening and of one reading, their arguments and their order, compared
// whole with their transcripts.
TEST(EncoderBoard, OpeningAndReadingMakeTheBoardCallsOfTheirTranscripts) {
    EncoderFixture fx;
    openEncoderBoard(fx.tester);
    EXPECT_EQ(fx.library.transcript(), expectedTranscript("encoder_open.txt", fx.library.transcript()));
    // With no board-number file the board is 1.
    EXPECT_EQ(fx.tester.state.instruments.dioBoardNumber, 1);

    fx.library.clear();
    // The slide passes its reference mark first, so the count is valid.
    fx.slideTo(101.6);  // 4 in on the scale
    double position = 0;
    EXPECT_EQ(readCenterDistance(fx.tester, position), EncoderReading::valid);
    EXPECT_EQ(fx.library.transcript(), expectedTranscript("encoder_read.txt", fx.library.transcript()));
    // 101.6 mm is 4 in. The factory zero, 0.452283464566929 in, is subtracted from it.
    EXPECT_DOUBLE_EQ(position, 4 - 0.452283464566929);
    EXPECT_TRUE(fx.messages->empty());
}

TEST(EncoderBoard, TheBoardNumberComesFromItsFile) {
    EncoderFixture fx;
    // A second simulated board, numbered 2, replaces the library. The opening must address it by
    // the number from the file.
    sim::SimulatedDigitalIo secondBoard{fx.slide, 2};
    fx.devices.digitalIoLibrary = &secondBoard;
    // The board number is read from the install directory, with the trailing CR LF accepted.
    fx.installDir.write("dio_boardnum.txt", "2\r\n");
    openEncoderBoard(fx.tester);
    EXPECT_EQ(fx.tester.state.instruments.dioBoardNumber, 2);
    // The opening's configuration write reaches board 2's port.
    EXPECT_EQ(secondBoard.written(digitalIoPort::firstPortCHigh), 8);
    EXPECT_TRUE(fx.messages->empty());
}

TEST(EncoderBoard, WithoutTheBoardTheOpeningIsReportedOnceAndTheProgramGoesOn) {
    EncoderFixture fx;
    // The missing library fails the first dConfigPort. One message results and nothing is thrown.
    fx.devices.digitalIoLibrary = &fx.devices.missingDigitalIoLibrary;
    EXPECT_NO_THROW(openEncoderBoard(fx.tester));
    EXPECT_EQ(*fx.messages,
              (std::vector<ShownMessage>{
                  {"ERROR!",
                   "The linear encoder's board could not be set up.\rDigital I/O board 1, dConfigPort port 10: Invalid "
                   "board number: no digital I/O board is installed under it (error 1)\rThe center distance cannot "
                   "be read until the board is mended and the program started again."}}));
}

struct PositionCase {
    const char* name;
    std::function<void(EncoderFixture&)> arrange;
    EncoderReading reading;
    // -1 is compared exactly, while any other position is formatted to four decimals as the window
    // shows it.
    const char* shown;  // the position through "0.0000", or "-1"
};
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class CenterDistanceTable : public ::testing::TestWithParam<PositionCase> {};

TEST_P(CenterDistanceTable, CountsReadAsTheirPosition) {
    EncoderFixture fx;
    fx.openQuietly();
    GetParam().arrange(fx);
    double position = 0;
    EXPECT_EQ(readCenterDistance(fx.tester, position), GetParam().reading);
    EXPECT_EQ(position == -1 ? "-1" : formatNumber(position, "0.0000"), GetParam().shown);
}

// With zero 0 the shown value is the scale reading alone.
void zeroAt0(EncoderFixture& fx) { fx.tester.state.calibration.centerDistanceZero = 0; }

INSTANTIATE_TEST_SUITE_P(
    Counts, CenterDistanceTable,
    ::testing::Values(
        PositionCase{"Count0", [](EncoderFixture& fx) { fx.slideTo(0); }, EncoderReading::notInitialized, "-1"},
        PositionCase{"Count152000",
                     [](EncoderFixture& fx) {
                         // The zero is cleared so the shown value is 152 mm in inches.
                         zeroAt0(fx);
                         fx.slideTo(152);
                     },
                     EncoderReading::valid, "5.9843"},
        PositionCase{"Count152000MinusTheZero", [](EncoderFixture& fx) { fx.slideTo(152); }, EncoderReading::valid,
                     "5.5320"},
        PositionCase{"Count152001", [](EncoderFixture& fx) { fx.slideTo(152.001); }, EncoderReading::notInitialized,
                     "-1"},
        PositionCase{"NeverReferenced", [](EncoderFixture&) {}, EncoderReading::notInitialized, "-1"},
        PositionCase{"WithoutTheScaleAlways50000",
                     [](EncoderFixture& fx) { fx.tester.state.installation.noCenterDistanceScale = true; },
                     EncoderReading::valid, "1.5162"},
        PositionCase{"WithoutHardwareAlways50000",
                     [](EncoderFixture& fx) { fx.tester.state.installation.noHardwareMode = true; },
                     EncoderReading::valid, "1.5162"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncoderBoard, TheBytesArriveWithTheirBitsReversed) {
    struct Case {
        // The three port bytes read from the board, low to high.
        std::uint16_t low, middle, high;
        std::uint32_t count;
    };
    // Traced from the cases: low-byte bit 4 is count bit 0, middle-byte bit 7 is count bit 5, and
    // high-byte bit 1 is count bit 19. Low-byte bits 5 to 7 and high-byte bit 0 carry no count, so
    // 20 bits in all.
    for (const auto& [low, middle, high, count] : std::vector<Case>{{16, 0, 0, 1},
                                                                    {0, 128, 0, 32},
                                                                    {0, 0, 2, 524288},
                                                                    {0xE0, 0, 1, 0},  // lines with no count bit
                                                                    {0xFF, 0xFF, 0xFF, (1u << 20) - 1}})
        EXPECT_EQ(encoderCount(low, middle, high), count) << low << " " << middle << " " << high;
    // What the simulated encoder puts on the port reads back as its count.
    for (std::uint32_t count : {1u, 32u, 101600u, 152000u, 524288u, (1u << 20) - 1})
        EXPECT_EQ(encoderCount(sim::encoderPortByte(count, 5), sim::encoderPortByte(count, 6),
                               sim::encoderPortByte(count, 7)),
                  count);
}

// A failing port call no longer ends the program: it is reported and reads as no position; the
// next reading works again. While the machine may move it goes to the top-level handler, which
// stops the machine, instead.
TEST(EncoderBoard, AFailingPortCallIsReportedAndReadsAsNoPosition) {
    EncoderFixture fx;
    fx.openQuietly();
    fx.slideTo(101.6);
    // Only the next dIn fails, so the reading after it works again.
    fx.board.failNextCall("dIn", digitalIoResult::boardFault);
    double position = 0;
    EXPECT_EQ(readCenterDistance(fx.tester, position), EncoderReading::boardFailed);
    // A failed reading also sets the position to -1.
    EXPECT_EQ(position, -1);
    EXPECT_EQ(*fx.messages,
              (std::vector<ShownMessage>{{"ERROR!",
                                          "The linear encoder could not be read.\rDigital I/O board 1, dIn port 11: "
                                          "The digital I/O board does not answer (error 6)"}}));
    // The one-shot failure has passed, so this reading is valid again.
    EXPECT_EQ(readCenterDistance(fx.tester, position), EncoderReading::valid);

    // With the test running, the board error is thrown to the caller instead of shown.
    fx.tester.state.test.phase = TestPhase::running;
    fx.board.failNextCall("dOut", digitalIoResult::boardFault);
    EXPECT_THROW(readCenterDistance(fx.tester, position), EncoderBoardError);
    // The thrown error adds no message, so the count stays at the first report.
    EXPECT_EQ(fx.messages->size(), 1u);
}

}  // namespace
}  // namespace gt
