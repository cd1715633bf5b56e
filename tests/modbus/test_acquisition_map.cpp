/*
 * Tests of parseAcquisitionMap, which reads the text of acquisition_map.txt into an
 * AcquisitionMap: a single module line for a Modbus TCP unit or board line for a comedi device,
 * then one line per named input giving its register or channel and an optional scale and offset.
 * Two tests read valid files of each kind; a table of refused files checks that each error carries
 * a fragment naming the line and the fault; the last shows such an error's text reaching the
 * start-up messages through MissingAcquisitionDriver wrapped by the recording driver.
 */
#include <gtest/gtest.h>

#include <string>

#include "devices/acquisition_map.h"
#include "devices/missing_acquisition_driver.h"
#include "instruments/acquisition.h"
#include "sim/recording/recording_acquisition_driver.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

// Inputs without a module line, so tests can prefix whichever module line they need, or none.
const std::string modbusInputs =
    "left-torque input 0 int16 scale 0.001\n"
    "left-current input 1 int16 scale 0.001\n"
    "right-torque input 2 int16 scale 0.001\n"
    "right-current input 3 int16 scale 0.001\n"
    "infrared holding 100 float32 scale 2 offset -1.5\n";

TEST(AcquisitionMap, ReadsAModbusModuleAndItsRegisters) {
    // CRLF line ends, whole-line comments and a trailing "# bearing" comment are all accepted.
    const auto map = parseAcquisitionMap(
        "# the rig's module\r\n"
        "module modbus-tcp 10.0.0.7:1502 unit 3 timeout-ms 250\r\n" +
        modbusInputs + "spindle-thermocouple input 9 uint32 scale 0.1  # bearing\n");
    EXPECT_EQ(map.backend, AcquisitionMap::Backend::modbus);
    // The unit's name holds the address and unit but not the timeout.
    EXPECT_EQ(map.unitName(), "Modbus module 10.0.0.7:1502 unit 3");
    EXPECT_EQ(map.timeoutMs, 250);
    // Inputs sit at fixed slots by name, not in file order; slot 5, which this file does not name,
    // stays unmapped.
    const auto& infrared = map.inputs[4];
    EXPECT_EQ(infrared.line, 7);
    EXPECT_EQ(infrared.kind, RegisterKind::holding);
    EXPECT_EQ(infrared.address, 100);
    EXPECT_EQ(infrared.type, RegisterType::float32);
    EXPECT_EQ(infrared.scale, 2);
    EXPECT_EQ(infrared.offset, -1.5);
    EXPECT_FALSE(map.inputs[5].mapped());
    EXPECT_EQ(map.inputs[6].type, RegisterType::uint32);
    EXPECT_EQ(map.inputs[6].address, 9);
}

TEST(AcquisitionMap, ReadsAComediBoardAndItsChannels) {
    const auto map = parseAcquisitionMap(
        "board comedi /dev/comedi1\n"
        "left-torque subdevice 0 channel 0 range 1\nleft-current subdevice 0 channel 1 range 1 scale 1\n"
        "right-torque subdevice 0 channel 2 range 1\nright-current subdevice 0 channel 3 range 1\n"
        "infrared subdevice 0 channel 4 range 0 scale 100 offset -50\n");
    EXPECT_EQ(map.backend, AcquisitionMap::Backend::comedi);
    EXPECT_EQ(map.unitName(), "comedi board /dev/comedi1");
    // Channels and ranges are unsigned, hence the u suffixes.
    EXPECT_EQ(map.inputs[4].channel, 4u);
    EXPECT_EQ(map.inputs[4].range, 0u);
    EXPECT_EQ(map.inputs[4].scale, 100);
    EXPECT_EQ(map.inputs[2].range, 1u);
}

// Each file is refused with the line that is wrong, so that whoever wrote it can mend it; none
// of them gets as far as naming an address to read.
TEST(AcquisitionMap, RefusesWrongAndHostileFilesNamingTheLine) {
    const std::string module = "module modbus-tcp 127.0.0.1:1502\n";
    // Each message is a fragment searched for in the full error, so it may be a prefix. A 32-bit
    // value at 65535 needs a second register past the top, and the missing left-current case is
    // refused only after the whole file is read.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "acquisition_map.txt: no module or board line"},
        {modbusInputs, "acquisition_map.txt line 1: an input before the module or board line"},
        {module + "left-torque coil 0 int16\n", "line 2: register kind \"coil\" is not input or holding"},
        {module + "left-torque input 65536 int16\n", "line 2: register 65536 is out of range 0 to 65535"},
        {module + "left-torque input -1 int16\n", "line 2: register -1 is out of range"},
        {module + "left-torque input 65535 float32\n", "line 2: register 65535 leaves no room for a 32-bit value"},
        {module + "left-torque input 0x10 int16\n", "line 2: register \"0x10\" is not a whole number"},
        {module + "left-torque input 99999999999999999999 int16\n", "line 2: register \"99999999999999999999\""},
        {module + "left-torque input 0 int64\n", "line 2: register type \"int64\" is not int16"},
        {module + "left-torque input 0 int16 scale nan\n", "line 2: scale \"nan\" is not a number"},
        {module + "left-torque input 0 int16 scale inf\n", "line 2: scale \"inf\" is not a number"},
        {module + "left-torque input 0 int16 scale 1e300\n", "line 2: scale 1e300 is out of range"},
        {module + "left-torque input 0 int16 scale 0\n", "line 2: scale 0 would read every value as the offset"},
        {module + "left-torque input 0 int16 scale 1 scale 2\n",
         "line 2: \"scale\" is not scale or offset, or is given twice"},
        {module + "left-torque input 0 int16 gain 2\n", "line 2: \"gain\" is not scale or offset"},
        {module + "left-torque input 0\n", "line 2: missing register type"},
        {module + "left-torque input 0 int16\nleft-torque input 1 int16\n",
         "line 3: left-torque is given twice (first on line 2)"},
        {module + "torque input 0 int16\n", "line 2: \"torque\" is not module, board or an input"},
        {module + module, "line 2: a second module or board: one file describes one unit"},
        {"module modbus-rtu /dev/ttyS0\n", "line 1: module protocol \"modbus-rtu\" is not modbus-tcp"},
        {"module modbus-tcp 127.0.0.1:0\n", "line 1: port 0 is out of range 1 to 65535"},
        {"module modbus-tcp 127.0.0.1:80:80\n", "line 1: module address \"127.0.0.1:80:80\" is not HOST"},
        {"module modbus-tcp host/../etc:502\n", "line 1: module address \"host/../etc:502\" is not HOST"},
        {"module modbus-tcp 127.0.0.1 unit 250\n", "line 1: unit 250 is reserved"},
        {"module modbus-tcp 127.0.0.1 unit 256\n", "line 1: unit 256 is out of range 0 to 255"},
        {"module modbus-tcp 127.0.0.1 timeout-ms 0\n", "line 1: timeout-ms 0 is out of range 10 to 10000"},
        {"module modbus-tcp 127.0.0.1 timeout-ms 86400000\n", "line 1: timeout-ms 86400000 is out of range"},
        {"module modbus-tcp 127.0.0.1 retries 3\n", "line 1: \"retries\" is not unit or timeout-ms"},
        {"board comedi /etc/passwd\n", "line 1: board \"/etc/passwd\" is not a comedi device file"},
        {"board comedi /dev/comedi0/../sda\n", "line 1: board \"/dev/comedi0/../sda\" is not a comedi device file"},
        {"board comedi /dev/comedi0\nleft-torque channel 0 subdevice 0 range 0\n",
         "line 2: \"channel\" where subdevice belongs"},
        {"board comedi /dev/comedi0\nleft-torque subdevice 0 channel 300 range 0\n",
         "line 2: channel 300 is out of range 0 to 255"},
        {module + "left-torque input 0 int16\x1b[2J\n", "line 2: holds a control character"},
        {module + std::string(300, 'x') + "\n", "line 2: longer than 200 characters"},
        {module + std::string(70000, '#'), "acquisition_map.txt: longer than 64 KiB"},
        {module + "left-torque input 0 int16\n", "acquisition_map.txt: left-current is missing; every scan reads it"},
    };
    // ADD_FAILURE rather than FAIL lets the loop go on to the remaining cases.
    for (const auto& c : cases) {
        try {
            parseAcquisitionMap(c.text);
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 120);
        } catch (const AcquisitionMapError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "file: " << c.text.substr(0, 120) << "\nmessage: " << error.what();
        }
    }
}

// A refused file leaves no unit, and the start-up says why in place of the bare code, through
// whatever stands between the program and the driver.
TEST(AcquisitionMap, ARefusedFileIsTheStartUpsMessage) {
    testing::TesterFixture fx;
    // Every message shown through the tester is collected rather than waiting on an answer.
    auto messages = testing::answerEveryMessage(fx.tester);
    std::string reason;
    try {
        parseAcquisitionMap("module modbus-tcp 127.0.0.1\nleft-torque coil 0 int16\n");
    } catch (const AcquisitionMapError& error) {
        reason = error.what();
    }
    MissingAcquisitionDriver missing(reason);
    sim::RecordingAcquisitionDriver driver(missing);
    fx.devices.acquisitionDriver = &driver;

    // Opening through the failing driver shows the general message first and then the parse error,
    // and the handle stays -1.
    openAcquisition(fx.tester);
    ASSERT_EQ(messages->size(), 2u);
    EXPECT_EQ((*messages)[0].text, "Cannot open PersonalDaq!");
    EXPECT_EQ((*messages)[1].text, "acquisition_map.txt line 2: register kind \"coil\" is not input or holding");
    EXPECT_EQ(fx.tester.state.instruments.daqHandle, -1);
}

}  // namespace
}  // namespace gt
