// gear-tester --rig hardware against one gear-rig-sim process: the controller over the Ethernet
// link, the acquisition unit over Modbus TCP, no simulated device inside gear-tester.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "crash/gear_tester_process.h"
#include "support/rig_sim_process.h"
#include "support/temp_dir.h"

namespace gt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path folder = fs::path(GT_TEST_DATA_DIR) / "real_rig";

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + separator.size())
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Where m1.ful keeps what the test compares (an installation without the extended records).
namespace column {
constexpr std::size_t leftTorque = 3;
constexpr std::size_t rightTorque = 5;
constexpr std::size_t infraredFahrenheit = 7;
}  // namespace column

// The records of m1.ful, whole lines only, each a row of its numbers.
std::vector<std::vector<double>> fullRecords(const fs::path& installDir) {
    auto lines = split(fileText(installDir / "m1.ful"), "\r\n");
    lines.pop_back();  // what follows the last line end
    std::vector<std::vector<double>> records;
    for (const auto& line : lines) {
        std::vector<double> record;
        for (const auto& field : split(line, ",")) {
            // A record without the extended columns ends with a separator.
            if (field.find_first_not_of(' ') == std::string::npos) continue;
            char* end = nullptr;
            record.push_back(std::strtod(field.c_str(), &end));
            if (end == field.c_str()) ADD_FAILURE() << "not a number in m1.ful: " << line;
        }
        if (record.size() <= column::infraredFahrenheit) ADD_FAILURE() << "a short record in m1.ful: " << line;
        records.push_back(record);
    }
    return records;
}

// "torque X 101.70 Y -99.86" and "temperature mesh 40.1 second ..." of gear-rig-sim's state.
double stateValue(const std::vector<std::string>& state, const std::string& line, const std::string& word) {
    for (const auto& item : state) {
        if (item.rfind(line + " ", 0) != 0) continue;
        std::istringstream in(item);
        for (std::string w; in >> w;)
            if (w == word && in >> w) return std::stod(w);
    }
    ADD_FAILURE() << "no " << line << " " << word << " in gear-rig-sim's state";
    return NAN;
}

TEST(RealRig, AnEnduranceTestRecordsTheRigsSignalsOverModbusAndASilentModuleStopsIt) {
    testing::RigSimProcess rig(GT_RIG_SIM_BINARY, {"--control-port", "0", "--modbus-port", "0"});
    ASSERT_FALSE(rig.address().empty());
    ASSERT_GT(rig.modbusPort(), 0);
    testing::TempDir work;
    const fs::path installDir = work.path() / "install";
    fs::copy(folder / "hardware.install", installDir, fs::copy_options::recursive);
    std::ofstream(installDir / "ethernet.yes", std::ios::binary) << rig.address() << "\r\n";
    const std::string port = std::to_string(rig.modbusPort());
    // The rig's module as the guide describes it; a generous time-out, since the machine is busy.
    std::ofstream(installDir / "acquisition_map.txt", std::ios::binary)
        << "module modbus-tcp 127.0.0.1:" << port << " unit 1 timeout-ms 2000\n"
        << "left-torque input 0 int16 scale 0.001\nleft-current input 1 int16 scale 0.001\n"
        << "right-torque input 2 int16 scale 0.001\nright-current input 3 int16 scale 0.001\n"
        << "infrared input 4 int16 scale 0.001\n";
    const std::string unit = "Modbus module 127.0.0.1:" + port + " unit 1";
    std::string script = fileText(folder / "seal_pause_on_modbus.gts");
    script.replace(script.find("MODBUS_UNIT: "), 11, unit);
    std::ofstream(work.path() / "test.gts", std::ios::binary) << script;

    const fs::path log = work.path() / "tester.log";
    testing::GearTesterProcess tester(work.path() / "test.gts", installDir, 5, log, {"--rig", "hardware"});
    ASSERT_TRUE(tester.started());

    // Three readings of the test proper after the one at the seal-torque pause's start.
    // The rig is asked as soon as a record is there: its temperatures move on meanwhile.
    testing::LineClient control(rig.controlPort());
    const auto deadline = Clock::now() + std::chrono::minutes(15);
    auto stateAtRecord = [&](std::size_t count) {
        while (tester.running() && fullRecords(installDir).size() < count && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return control.ask("state");
    };
    const auto atFirst = stateAtRecord(1);
    const auto state = stateAtRecord(4);
    const auto records = fullRecords(installDir);
    ASSERT_GE(records.size(), 4u) << "gear-tester did not record; see " << fileText(log);

    // The last record against the rig. The torques hold: the record (readings of 64 samples
    // each, with a tenth of the noise of one) is the motor's torque with the seals' drag on top,
    // which the factory calibration does not take off. The mesh warms all along, and a record
    // averages the test's latest readings: its temperature lies between the rig's at the first
    // record and now. The program reads the probe's 4-20 mA loop as if it gave 1 V at 4 mA,
    // which puts the mesh up to 0.5 °F low near room temperature.
    const auto& last = records.back();
    ASSERT_GT(last.size(), column::infraredFahrenheit);
    for (const auto& [field, axis] : {std::pair{column::leftTorque, "X"}, std::pair{column::rightTorque, "Y"}})
        EXPECT_NEAR(last[field], std::fabs(stateValue(state, "torque", axis) + stateValue(state, "seal-drag", axis)),
                    0.5)
            << axis;
    const double coolest = 32 + 1.8 * stateValue(atFirst, "temperature", "mesh");
    const double warmest = 32 + 1.8 * stateValue(state, "temperature", "mesh");
    EXPECT_GT(warmest, coolest + 1) << "the mesh did not warm under the test's torque";
    EXPECT_GE(last[column::infraredFahrenheit], coolest - 0.6);
    EXPECT_LE(last[column::infraredFahrenheit], warmest + 0.2);
    const std::string startUp = fileText(log);
    EXPECT_NE(startUp.find("acquisition unit: " + unit + " (acquisition_map.txt)"), std::string::npos) << startUp;

    // The module stops answering in the middle of the test: the safe stop names it (the script
    // checks the message and the main window, and ends 0 when they are right).
    EXPECT_EQ(control.ask("fault modbus silent").back(), "ok");
    EXPECT_EQ(tester.waitForExit(std::chrono::minutes(5)), 0) << fileText(log);
    // Both motors are off at the rig.
    int off = 0;
    for (const auto& item : control.ask("state"))
        if (item.rfind("axis ", 0) == 0 && item.find("motor off") != std::string::npos) ++off;
    EXPECT_EQ(off, 2);
}

}  // namespace
}  // namespace gt
