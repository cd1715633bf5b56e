/*
 * Tests a simulated acquisition unit that runs on a virtual host clock. It checks that a
 * configured scan holds the host for the scan's whole duration and writes samples in order into
 * the caller's buffer. It also checks injected faults, disconnection, handle checks, and where the
 * unit appears in the device list. MomentInputs makes every sample encode its channel and its 50
 * ms step, so the buffer shows when each value was taken. The fixture opens the unit in SetUp,
 * configure() must run before acquire(), and acquire() starts, arms and polls the transfer the way
 * the program does.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "core/virtual_host.h"
#include "sim/acquisition/simulated_acquisition.h"

namespace gt::sim {
namespace {

constexpr double start = 46027.5;  // 12:00 on 5 January 2026
// The virtual clock counts seconds since 1899: steps of 50 ms add up with rounding of ~1e-5 s.

// Inputs that tell the channel and the moment of every sample: the channel plus a hundredth
// for every 50 ms since the start.
struct MomentInputs : AnalogInputs {
    // Set in SetUp to the host's start in seconds. Subtracting it keeps the quotient small, so
    // rounding to whole 50 ms steps comes out exact.
    double origin = 0;
    float sample(std::int32_t channel, std::uint32_t, double seconds) override {
        // Example: a channel 3 sample taken 150 ms after origin gives round(3.0) / 100 = 0.03, so
        // 3.03. The first scan reads one step in, giving 1.01 on channel 1.
        return static_cast<float>(channel + std::round((seconds - origin) / 0.05) / 100);
    }
};

struct UnitFixture : ::testing::Test {
    VirtualHost host{start};
    MomentInputs inputs;
    SimulatedAcquisition unit{host, inputs};
    // Every slot starts at -1, so any slot the transfer leaves alone stays visible. 64 scans of
    // two channels write only the first 128 slots.
    std::vector<float> buffer = std::vector<float>(448, -1.0f);
    std::int32_t handle = -1;

    void SetUp() override {
        // Multiplying by 86400 turns the host's time into seconds, the unit MomentInputs receives.
        inputs.origin = host.now() * 86400.0;
        handle = unit.open(SimulatedAcquisition::unitName);
        // Every test relies on the first open returning handle 1.
        ASSERT_EQ(handle, 1);
    }

    // A scan of channels 1 and 3, 64 scans at 20 per second into the buffer.
    void configure() {
        const std::array<std::int32_t, 2> channels{1, 3};
        const std::array<std::int32_t, 2> gains{24, 0};
        const std::array<std::uint32_t, 2> flags{0x700000, 0x700008};
        float actual = 0;
        ASSERT_EQ(unit.adcSetDataFormat(handle, 2, 0), 0);
        ASSERT_EQ(unit.adcSetScan(handle, channels, gains, flags, 2), 0);
        // 64 scans at the rate of 20 per second set below take 64 / 20 = 3.2 s, the span the
        // timing tests expect.
        ASSERT_EQ(unit.adcSetAcq(handle, 0, 0, 64), 0);
        ASSERT_EQ(unit.adcSetRate(handle, 1, 1, 20.0f, actual), 0);
        ASSERT_EQ(unit.adcTransferSetBuffer(handle, buffer, 64, 0), 0);
    }

    // Polls like the program until the transfer ends; returns the scans and counts the polls.
    std::uint32_t acquire(int& polls) {
        EXPECT_EQ(unit.adcTransferStart(handle), 0);
        EXPECT_EQ(unit.adcArm(handle), 0);
        std::uint32_t status = 0, scans = 0;
        polls = 0;
        // The loop ends when the active bit clears. The cap of 1000 polls keeps a transfer that
        // stays active from hanging the test.
        do {
            // Both outputs are cleared before each poll, so a value left from the previous poll
            // cannot pass for this one.
            status = scans = 0;
            EXPECT_EQ(unit.adcTransferGetStat(handle, status, scans), 0);
            ++polls;
        } while ((status & acquisitionDevice::transferActiveBit) && polls < 1000);
        return scans;
    }
};

// The acquisition blocks: the host's time moves on by 3.2 s while no event or timer runs.
TEST_F(UnitFixture, SixtyFourScansAtTwentyPerSecondTakeThreePointTwoSecondsWithoutEvents) {
    configure();
    bool eventRan = false;
    int ticks = 0;
    // The event and the timer are armed before the transfer. Since the acquisition holds the host,
    // neither may run while it lasts.
    host.post([&] { eventRan = true; });
    Timer timer(
        host, [&] { ++ticks; }, 100);
    timer.setEnabled(true);
    const double before = host.clockSeconds();

    int polls = 0;
    EXPECT_EQ(acquire(polls), 64u);

    EXPECT_NEAR(host.clockSeconds() - before, 3.2, 1e-4);
    // 64 polls spanning 3.2 s means each poll moved the clock on by one 50 ms scan period.
    EXPECT_EQ(polls, 64);
    EXPECT_FALSE(eventRan);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(unit.adcTransferStop(handle), 0);
}

TEST_F(UnitFixture, ScansLandInTheBufferInOrderEachAtItsMoment) {
    configure();
    int polls = 0;
    acquire(polls);
    for (int s : {0, 1, 31, 63}) {
        // Scan s is taken at step s + 1, and the two channels interleave. For example, scan 31
        // puts 1.32 at buffer[62] and 3.32 at buffer[63].
        EXPECT_FLOAT_EQ(buffer[2 * s], 1 + (s + 1) / 100.0f) << "scan " << s;
        EXPECT_FLOAT_EQ(buffer[2 * s + 1], 3 + (s + 1) / 100.0f) << "scan " << s;
    }
    EXPECT_EQ(buffer[128], -1.0f);  // nothing beyond 64 scans of the scan's length
}

TEST_F(UnitFixture, ASingleChannelReadTakesItsSamplesAndReplacesTheScan) {
    configure();
    const double before = host.clockSeconds();
    // Reads 64 samples of channel 2 at 20 per second: 3.2 s, with values from 2.01 to 2.64. The
    // read discards the configured scan, so the transfer start below reports notConfigured until
    // configure() runs again.
    ASSERT_EQ(unit.adcRdN(handle, 2, buffer, 64, 0, 0, 0.0f, 20.0f, 24, 0x700000), 0);
    EXPECT_NEAR(host.clockSeconds() - before, 3.2, 1e-4);
    EXPECT_FLOAT_EQ(buffer[0], 2.01f);
    EXPECT_FLOAT_EQ(buffer[63], 2.64f);

    EXPECT_EQ(unit.adcTransferStart(handle), acquisitionResult::notConfigured);
    configure();
    EXPECT_EQ(unit.adcTransferStart(handle), 0);
}

TEST_F(UnitFixture, AFailingCallFailsOnceAndDoesNothing) {
    configure();
    // Only the next adcArm fails, getLastError reports the same code, and the arm after it
    // succeeds. An unknown call name throws.
    unit.failNextCall("adcArm", acquisitionResult::deviceFault);
    ASSERT_EQ(unit.adcTransferStart(handle), 0);
    EXPECT_EQ(unit.adcArm(handle), acquisitionResult::deviceFault);
    std::int32_t code = 0;
    unit.getLastError(handle, code);
    EXPECT_EQ(code, acquisitionResult::deviceFault);
    EXPECT_EQ(unit.adcArm(handle), 0);

    EXPECT_THROW(unit.failNextCall("daqArm"), std::invalid_argument);
}

TEST_F(UnitFixture, ATransferCanEndWithNoScans) {
    configure();
    // The next transfer ends at once with zero scans: one poll and no clock movement. The
    // following transfer delivers all 64.
    unit.deliverNoScans();
    const double before = host.clockSeconds();
    int polls = 0;
    EXPECT_EQ(acquire(polls), 0u);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(host.clockSeconds(), before);

    EXPECT_EQ(acquire(polls), 64u);  // the fault was for one transfer
}

TEST_F(UnitFixture, AUnitThatStopsAnsweringFailsEveryCall) {
    configure();
    // While the unit is disconnected, both the transfer start and the rate call return
    // deviceFault.
    unit.setDisconnected(true);
    EXPECT_EQ(unit.adcTransferStart(handle), acquisitionResult::deviceFault);
    float actual = 0;
    EXPECT_EQ(unit.adcSetRate(handle, 1, 1, 20.0f, actual), acquisitionResult::deviceFault);
    unit.setDisconnected(false);
    EXPECT_EQ(unit.adcTransferStart(handle), 0);
}

TEST_F(UnitFixture, CallsNeedTheOpenUnitsHandle) {
    // -1 is not the open handle. After close, the old handle is rejected too, even by close
    // itself.
    EXPECT_EQ(unit.adcSetDataFormat(-1, 2, 0), acquisitionResult::invalidHandle);
    EXPECT_EQ(unit.close(handle), 0);
    EXPECT_FALSE(unit.isOpen());
    EXPECT_EQ(unit.adcSetDataFormat(handle, 2, 0), acquisitionResult::invalidHandle);
    EXPECT_EQ(unit.close(handle), acquisitionResult::invalidHandle);
}

struct ListCase {
    UnitPlace place;
    std::vector<std::string> names;
};

// The place decides whether DaqUnit1 appears before TempBook0, after it, or not at all. Each name
// sits at the start of its own 64-byte field. Only DaqUnit1 may report deviceType 256, and
// TempBook0 cannot be opened.
TEST(SimulatedDeviceList, PutsTheUnitFirstSecondOrNowhere) {
    VirtualHost host{start};
    MomentInputs inputs;
    for (const auto& [place, names] :
         {ListCase{UnitPlace::first, {"DaqUnit1"}}, ListCase{UnitPlace::second, {"TempBook0", "DaqUnit1"}},
          ListCase{UnitPlace::absent, {"TempBook0"}}}) {
        SimulatedAcquisition unit(host, inputs, place);
        std::int32_t count = 0;
        ASSERT_EQ(unit.getDeviceCount(count), 0);
        std::vector<char> fields(static_cast<std::size_t>(count) * 64, 'x');
        ASSERT_EQ(unit.getDeviceList(fields, count), 0);
        std::vector<std::string> listed;
        for (int i = 0; i < count; ++i) listed.emplace_back(fields.data() + 64 * i);
        EXPECT_EQ(listed, names);
        AcquisitionDeviceProperties properties;
        for (const auto& name : names) {
            ASSERT_EQ(unit.getDeviceProperties(name, properties), 0);
            EXPECT_EQ(properties.deviceType == 256, name == "DaqUnit1");
        }
        EXPECT_EQ(unit.open("TempBook0"), -1);
    }
}

}  // namespace
}  // namespace gt::sim
