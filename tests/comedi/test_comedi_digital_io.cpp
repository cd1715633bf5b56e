#include <gtest/gtest.h>

#include "comedi/comedi_digital_io.h"
#include "instruments/center_distance.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

// No machine that runs the tests has a fortieth comedi board: the board cannot be opened, and
// the program is told so by the board's number and the device it looked for.
TEST(ComediDigitalIo, ABoardThatIsNotThereFailsEveryPortCallAndIsReportedOnce) {
    testing::TesterFixture fx;
    ComediDigitalIo library;
    fx.devices.digitalIoLibrary = &library;
    auto messages = testing::answerEveryMessage(fx.tester);
    fx.installDir.write("dio_boardnum.txt", "40\r\n");

    openEncoderBoard(fx.tester);

    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ((*messages)[0].title, "ERROR!");
    EXPECT_NE((*messages)[0].text.find("Digital I/O board 40, dConfigPort port 10: Invalid board number"),
              std::string::npos)
        << (*messages)[0].text;
    EXPECT_NE((*messages)[0].text.find("/dev/comedi39"), std::string::npos) << (*messages)[0].text;

    std::uint16_t value = 99;
    EXPECT_EQ(library.dIn(40, digitalIoPort::firstPortA, value), digitalIoResult::noBoard);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(library.dOut(0, digitalIoPort::firstPortCLow, 5), digitalIoResult::noBoard);
}

}  // namespace
}  // namespace gt
