// The analog input on a comedi board, played by a board of the test's own (no board is here):
// the comedi calls of a configured scan and a reading, compared whole with a transcript.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "calibration/calibration_file.h"
#include "comedi/comedi_acquisition.h"
#include "comedi/comedi_board.h"
#include "core/errors.h"
#include "instruments/acquisition.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

// Six inputs in map order. Channels 5 and 7 are left out. On range 1 (-5 to 5 V) the
// thermocouple's 1 V becomes 1 × 200 - 50 = 150.
const std::string boardMap =
    "board comedi /dev/comedi0\n"
    "left-torque    subdevice 0 channel 0 range 0\n"
    "left-current   subdevice 0 channel 1 range 0\n"
    "right-torque   subdevice 0 channel 2 range 0\n"
    "right-current  subdevice 0 channel 3 range 0\n"
    "infrared       subdevice 0 channel 4 range 1\n"
    "thermocouple-2 subdevice 0 channel 6 range 1 scale 200 offset -50\n";

struct ComediRig : testing::TesterFixture {
    explicit ComediRig(const std::string& mapText) {
        // Every message box is answered and kept, so a refusal at open shows up as texts instead
        // of blocking the test.
        messages = testing::answerEveryMessage(tester);
        setFactoryCalibration(tester.state);
        tester.state.installation.noController = true;
        tester.state.installation.irSenseResistorOhms = 247;
        // The raw pointer is taken before ownership moves into the driver. It stays valid only
        // while `driver` lives.
        auto calls = std::make_unique<testing::RecordingComediCalls>(board);
        recorder = calls.get();
        // The host clock counts in days, so seconds are days × 86400.
        ScanClock clock{[this] { return host.now() * 86400.0; }, [this](double s) { host.elapse(s); },
                        [this](double s) { host.tookWallClockTime(s); }};
        driver = std::make_unique<ComediAcquisition>(parseAcquisitionMap(mapText), clock, std::move(calls));
        // `devices` gets a non-owning pointer; the rig must outlive any use of it.
        devices.acquisitionDriver = driver.get();
    }

    testing::PlayedBoard board;
    testing::RecordingComediCalls* recorder = nullptr;
    std::unique_ptr<ComediAcquisition> driver;
    std::shared_ptr<const std::vector<testing::ShownMessage>> messages;
};

std::string expectedTranscript(const std::string& name, const std::string& actual) {
    const std::string path = std::string(GT_TEST_DATA_DIR) + "/comedi/transcripts/" + name;
    // With GT_UPDATE_TRANSCRIPTS set, the actual text is written first and then read back, so the
    // comparison passes and the file is renewed. A missing file reads as empty, and the test
    // fails.
    if (std::getenv("GT_UPDATE_TRANSCRIPTS")) std::ofstream(path, std::ios::binary) << actual;
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ComediAcquisition, TheCallsOfAConfiguredScanAndAReadingAreTheTranscripts) {
    ComediRig rig(boardMap);
    // 49152 / 65535 × 20 - 10 ≈ 5.0002 V.
    rig.board.setSample(0, 49152);  // three quarters of -10 to 10 V: 5 V
    rig.board.setSample(4, 13107);  // a fifth of -5 to 5 V: -3 V
    rig.board.setSample(6, 39321);  // three fifths of -5 to 5 V: 1 V, 150 °C by the map's scale
    rig.tester.state.defaults.secondThermocouple = true;

    openAcquisition(rig.tester);
    // Streams the first message, if there is one, so an unexpected refusal is shown.
    ASSERT_TRUE(rig.messages->empty()) << rig.messages->front().text;
    EXPECT_EQ(rig.recorder->transcript(), expectedTranscript("open_and_configure.txt", rig.recorder->transcript()));

    // Clearing here means the second transcript holds only the reading's calls.
    rig.recorder->clear();
    readInstruments(rig.tester);
    EXPECT_EQ(rig.recorder->transcript(), expectedTranscript("reading.txt", rig.recorder->transcript()));

    // The driver's values of the last scan: volts, and °C for the thermocouple.
    const auto& buffer = rig.tester.state.instruments.acquisitionBuffer;
    // Index 378 starts the 64th scan of six values, one per map input in map order. So 0 is
    // channel 0, 1 is channel 1, 4 is channel 4 and 5 is channel 6.
    const std::size_t last = 63 * 6;
    EXPECT_NEAR(buffer[last + 0], 5.0, 1e-3);
    EXPECT_NEAR(buffer[last + 1], 10.0 / 65535, 1e-4);
    EXPECT_NEAR(buffer[last + 4], -3.0, 1e-3);
    EXPECT_NEAR(buffer[last + 5], 150.0, 0.01);
}

// A map that the board cannot carry out is refused at open, naming the input and its line.
TEST(ComediAcquisition, ABoardThatDoesNotMatchTheMapIsNamedAtStartUp) {
    const std::string head = "board comedi /dev/comedi0\n";
    const std::string rest =
        "left-current subdevice 0 channel 1 range 0\nright-torque subdevice 0 channel 2 range 0\n"
        "right-current subdevice 0 channel 3 range 0\ninfrared subdevice 0 channel 4 range 1\n";
    const struct {
        std::string map;
        std::string reason;
    } cases[] = {
        {"board comedi /dev/comedi3\nleft-torque subdevice 0 channel 0 range 0\n" + rest,
         "comedi board /dev/comedi3: No such device"},
        {head + "left-torque subdevice 1 channel 0 range 0\n" + rest,
         "comedi board /dev/comedi0: left-torque (line 2, subdevice 1 channel 0): the subdevice is not an analog "
         "input"},
        {head + "left-torque subdevice 0 channel 8 range 0\n" + rest,
         "comedi board /dev/comedi0: left-torque (line 2, subdevice 0 channel 8): the subdevice has no such channel"},
        {head + "left-torque subdevice 0 channel 0 range 2\n" + rest,
         "comedi board /dev/comedi0: left-torque (line 2, subdevice 0 channel 0): range 2 is not a range of volts"},
        {head + "left-torque subdevice 0 channel 0 range 7\n" + rest,
         "comedi board /dev/comedi0: left-torque (line 2, subdevice 0 channel 0): no range 7 (No such device)"},
    };
    // A fresh rig for each case, so no case's messages leak into the next one.
    for (const auto& c : cases) {
        ComediRig rig(c.map);
        openAcquisition(rig.tester);
        ASSERT_EQ(rig.messages->size(), 2u) << c.reason;
        // The first message is the same for every case; only the second carries the board's
        // reason.
        EXPECT_EQ((*rig.messages)[0].text, "Cannot open PersonalDaq!");
        EXPECT_EQ((*rig.messages)[1].text, c.reason);
    }
}

TEST(ComediAcquisition, AFailingReadIsError100NamingTheBoardAndTheInput) {
    ComediRig rig(boardMap);
    openAcquisition(rig.tester);
    // Reads fail only after open, so open succeeds and the first input read, left-torque, is the
    // one named.
    rig.board.failReads(true);
    try {
        readInstruments(rig.tester);
        FAIL() << "a reading from a board that fails";
    } catch (const AcquisitionError& error) {
        EXPECT_EQ(error.number, 100);
        EXPECT_NE(std::string(error.what()).find("comedi board /dev/comedi0: left-torque: Input/output error"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace gt
