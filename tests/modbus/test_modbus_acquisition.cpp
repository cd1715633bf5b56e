// The Modbus backend against the simulated rig's Modbus module on loopback: real sockets, real
// libmodbus on both sides, the program's own calls.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "calibration/calibration_file.h"
#include "core/errors.h"
#include "instruments/acquisition.h"
#include "instruments/scan_table.h"
#include "modbus/modbus_acquisition.h"
#include "sim/acquisition/modbus_server.h"
#include "sim/acquisition/simulated_acquisition.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

using sim::inputChannel::infraredProbe;
using sim::inputChannel::leftAmplifier;
using sim::inputChannel::rightAmplifier;
using sim::inputChannel::secondThermocouple;
using sim::inputChannel::spindleThermocouple;

// Each input carries one value, whatever the moment: volts, or °C for a thermocouple.
class SteadyInputs : public sim::AnalogInputs {
public:
    float sample(std::int32_t channel, std::uint32_t flags, double) override {
        const bool second = (flags & sim::inputFlags::secondInput) != 0;
        switch (channel) {
            case leftAmplifier: return second ? 1.187f : 3.725f;
            case rightAmplifier: return second ? 1.163f : 1.262f;
            case infraredProbe: return 2.031f;
            case secondThermocouple: return 41.3f;
            case spindleThermocouple: return 36.8f;
            default: return 0;
        }
    }
};

// The rig's module as gear-rig-sim serves it, described the way the guide shows.
std::string mapFor(int port, const std::string& more = {}, int timeoutMs = 5000) {
    return "module modbus-tcp 127.0.0.1:" + std::to_string(port) + " unit 1 timeout-ms " + std::to_string(timeoutMs) +
           "\n"
           "left-torque    input 0 int16 scale 0.001\n"
           "left-current   input 1 int16 scale 0.001\n"
           "right-torque   input 2 int16 scale 0.001\n"
           "right-current  input 3 int16 scale 0.001\n" +
           more;
}
const std::string probeAndThermocouples =
    "infrared input 4 int16 scale 0.001\n"
    "thermocouple-2 input 5 int16 scale 0.1\n"
    "spindle-thermocouple input 6 int16 scale 0.1\n";

struct ModbusRig : testing::TesterFixture {
    ModbusRig() : server(inputs, [] { return 0.0; }) {
        server.start();
        messages = testing::answerEveryMessage(tester);
        setFactoryCalibration(tester.state);
        tester.state.installation.noController = true;
        tester.state.installation.irSenseResistorOhms = 247;
    }
    void plugIn(const std::string& mapText) {
        ScanClock clock{[this] { return host.now() * 86400.0; }, [this](double s) { host.elapse(s); },
                        [this](double s) { host.tookWallClockTime(s); }};
        driver = std::make_unique<ModbusAcquisition>(parseAcquisitionMap(mapText), clock);
        devices.acquisitionDriver = driver.get();
    }

    SteadyInputs inputs;
    sim::ModbusServer server;
    std::unique_ptr<ModbusAcquisition> driver;
    std::shared_ptr<const std::vector<testing::ShownMessage>> messages;
};

// The same inputs read through the simulated unit in process: what the program should find.
std::array<double, 7> readingOnTheSimulatedUnit(bool alarmOption) {
    testing::TesterFixture fx;
    SteadyInputs inputs;
    sim::SimulatedAcquisition unit(fx.host, inputs);
    fx.devices.acquisitionDriver = &unit;
    auto messages = testing::answerEveryMessage(fx.tester);
    setFactoryCalibration(fx.tester.state);
    fx.tester.state.installation.noController = true;
    fx.tester.state.installation.irSenseResistorOhms = 247;
    fx.tester.state.installation.alarmOption = alarmOption;
    openAcquisition(fx.tester);
    readInstruments(fx.tester);
    return fx.tester.state.instruments.instrumentReading;
}

TEST(ModbusAcquisition, AReadingOverModbusIsTheReadingOfTheSameSignalsOnTheUnitAndTakesItsTime) {
    for (const bool alarmOption : {false, true}) {
        SCOPED_TRACE(alarmOption ? "seven inputs" : "five inputs");
        ModbusRig rig;
        rig.tester.state.installation.alarmOption = alarmOption;
        rig.plugIn(mapFor(rig.server.port(), probeAndThermocouples));
        openAcquisition(rig.tester);
        ASSERT_TRUE(rig.messages->empty()) << rig.messages->front().text;

        const double before = rig.host.clockSeconds();
        readInstruments(rig.tester);
        // 64 scans at 20 a second: the last one is taken 63 intervals after the first.
        EXPECT_GE(rig.host.clockSeconds() - before, 63 / 20.0);
        EXPECT_EQ(rig.server.requestsAnswered(), 64);

        const auto expected = readingOnTheSimulatedUnit(alarmOption);
        const int length = alarmOption ? 7 : 5;
        for (int e = 0; e < length; ++e)
            // A register holds whole millivolts and tenths of a degree.
            EXPECT_NEAR(rig.tester.state.instruments.instrumentReading[e], expected[e], 0.2) << "entry " << e;
        EXPECT_EQ(rig.server.registersRead().size(), static_cast<std::size_t>(length));
    }
}

TEST(ModbusAcquisition, ReadsNoRegisterTheMapDoesNotName) {
    ModbusRig rig;
    // The probe on register 6 and nothing on 4 and 5: a scan of the five inputs asks for 0-3
    // and 6 alone, never for the registers between.
    rig.plugIn(mapFor(rig.server.port(), "infrared input 6 int16 scale 0.001\n"));
    openAcquisition(rig.tester);
    readInstruments(rig.tester);
    EXPECT_EQ(rig.server.registersRead(), (std::set<int>{0, 1, 2, 3, 6}));
    EXPECT_EQ(rig.server.requestsAnswered(), 2 * 64);

    // The second thermocouple is scanned once the options call for it, but the map has none:
    // the scan is refused by name and nothing is read.
    rig.tester.state.defaults.secondThermocouple = true;
    EXPECT_THROW(readInstruments(rig.tester), AcquisitionError);
    EXPECT_NE(rig.driver->failureReason().find("thermocouple-2, which acquisition_map.txt does not map"),
              std::string::npos)
        << rig.driver->failureReason();
    EXPECT_EQ(rig.server.registersRead(), (std::set<int>{0, 1, 2, 3, 6}));
}

TEST(ModbusAcquisition, AModuleThatStopsAnsweringIsError100NamingTheModule) {
    ModbusRig rig;
    rig.plugIn(mapFor(rig.server.port(), probeAndThermocouples, 300));
    openAcquisition(rig.tester);
    ASSERT_TRUE(rig.messages->empty());
    rig.server.setSilent(true);
    try {
        readInstruments(rig.tester);
        FAIL() << "a reading from a silent module";
    } catch (const AcquisitionError& error) {
        EXPECT_EQ(error.number, 100);
        EXPECT_EQ(error.driverCode, acquisitionResult::deviceFault);
        const std::string text = error.what();
        EXPECT_NE(text.find("Modbus module 127.0.0.1:" + std::to_string(rig.server.port()) + " unit 1: "),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("timed out"), std::string::npos) << text;
    }
    // Answering again, the module is connected anew on the next reading.
    rig.server.setSilent(false);
    EXPECT_NO_THROW(readInstruments(rig.tester));
}

TEST(ModbusAcquisition, AModuleThatIsNotThereIsNamedAtStartUpInPlaceOfTheBareCode) {
    ModbusRig rig;
    const int port = rig.server.port();
    rig.server.stop();  // the port refuses connections from now on
    rig.plugIn(mapFor(port, "infrared input 4 int16 scale 0.001\n"));
    openAcquisition(rig.tester);
    ASSERT_EQ(rig.messages->size(), 2u);
    EXPECT_EQ((*rig.messages)[0].text, "Cannot open PersonalDaq!");
    EXPECT_EQ((*rig.messages)[1].text,
              "Modbus module 127.0.0.1:" + std::to_string(port) + " unit 1: connection refused");
    EXPECT_EQ(rig.tester.state.instruments.daqHandle, -1);
}

TEST(ModbusAcquisition, ARequestForAnotherUnitIsRefusedByTheModule) {
    ModbusRig rig;
    std::string text = mapFor(rig.server.port());
    text.replace(text.find("unit 1"), 6, "unit 2");
    rig.plugIn(text + "infrared input 4 int16 scale 0.001\n");
    openAcquisition(rig.tester);
    try {
        readInstruments(rig.tester);
        FAIL() << "a reading from another unit";
    } catch (const AcquisitionError& error) {
        EXPECT_NE(std::string(error.what()).find("unit 2: target device failed to respond"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace gt
