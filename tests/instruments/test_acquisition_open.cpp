/*
 * Checks the opening, scan set-up, error reporting and closing of the acquisition unit against a
 * recording driver. Each test builds an AcquisitionFixture, then either changes the state or makes
 * the simulated unit fail one named call. It then runs openAcquisition, reportAcquisitionError or
 * closeAcquisition. Afterwards it compares the recorded driver calls, the instrument state and the
 * shown messages. Transcripts come through expectedTranscript, so the whole call sequence of an
 * open is fixed by a file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "core/errors.h"
#include "instruments/acquisition.h"
#include "instruments/acquisition_fixture.h"

namespace gt {
namespace {

using testing::AcquisitionFixture;
using testing::expectedTranscript;
using testing::ShownMessage;

// One scan configuration: install changes the state before the open, scanLength is the expected
// number of scan entries, and transcript names the file of expected calls.
struct OpenCase {
    const char* name;
    std::function<void(TesterState&)> install;
    int scanLength;
    const char* transcript;
};
// Lets gtest print a case by its name in test output.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class OpeningTheUnit : public ::testing::TestWithParam<OpenCase> {};

// The driver calls of the open and the scan set-up, their arguments and their order, compared
// whole with the transcript of the scan length.
TEST_P(OpeningTheUnit, MakesTheDriverCallsOfItsScan) {
    AcquisitionFixture fx;
    // Runs before the open because the scan it sets up follows from these settings.
    GetParam().install(fx.state());

    openAcquisition(fx.tester);

    const auto& instruments = fx.state().instruments;
    // The actual text is passed in so that GT_UPDATE_TRANSCRIPTS can rewrite the file from it.
    EXPECT_EQ(fx.transcript(), expectedTranscript(GetParam().transcript, fx.transcript()));
    EXPECT_EQ(instruments.scanLength, GetParam().scanLength);
    // A successful open leaves handle 1, error trap 100 and no last error.
    EXPECT_EQ(instruments.daqHandle, 1);
    EXPECT_EQ(instruments.daqErrorTrap, 100);
    EXPECT_EQ(instruments.daqLastError, 0);
    EXPECT_TRUE(fx.messages->empty());
}

INSTANTIATE_TEST_SUITE_P(
    ScanLengths, OpeningTheUnit,
    ::testing::Values(OpenCase{"FiveEntries", [](TesterState&) {}, 5, "open_scan5.txt"},
                      OpenCase{"SixWithTheSecondThermocouple",
                               [](TesterState& s) { s.defaults.secondThermocouple = true; }, 6, "open_scan6.txt"},
                      OpenCase{"SevenWithTheAlarm", [](TesterState& s) { s.installation.alarmOption = true; }, 7,
                               "open_scan7.txt"},
                      OpenCase{"SevenWithTheAlarmAndTheSecondThermocouple",
                               [](TesterState& s) {
                                   // Alarm and second thermocouple together still give seven
                                   // entries and the same transcript as the alarm alone.
                                   s.installation.alarmOption = true;
                                   s.defaults.secondThermocouple = true;
                               },
                               7, "open_scan7.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpeningTheUnit, PassesOverADeviceOfAnotherTypeAndOpensTheUnitSecondInTheList) {
    // With a device of another type listed first, the unit still gets handle 1.
    AcquisitionFixture fx(sim::UnitPlace::second);
    openAcquisition(fx.tester);

    EXPECT_EQ(fx.transcript(), expectedTranscript("open_unit_second.txt", fx.transcript()));
    EXPECT_EQ(fx.state().instruments.daqHandle, 1);
    EXPECT_TRUE(fx.unit.isOpen());
}

TEST(OpeningTheUnit, PassesOverADeviceWhosePropertiesCannotBeRead) {
    AcquisitionFixture fx(sim::UnitPlace::second);
    // Only the first device's property read fails. The open passes over that device, opens the
    // second and still sets up the five-entry scan without a message.
    fx.unit.failNextCall("getDeviceProperties", acquisitionResult::deviceFault);
    openAcquisition(fx.tester);

    EXPECT_EQ(fx.state().instruments.daqHandle, 1);
    EXPECT_EQ(fx.state().instruments.scanLength, 5);
    EXPECT_TRUE(fx.messages->empty());
}

struct MissingUnitCase {
    const char* name;
    sim::UnitPlace place;
    // With "open" failing on the first-place unit, the second message shows "2D". With no device
    // of its type it shows "0".
    const char* failingCall;  // or nullptr
    const char* code;         // what the second message shows
};
void PrintTo(const MissingUnitCase& c, std::ostream* os) { *os << c.name; }

class WithoutTheUnit : public ::testing::TestWithParam<MissingUnitCase> {};

// Two plain message boxes, no handle, no trap, no set-up; the caller (the start-up) goes on.
TEST_P(WithoutTheUnit, TheOperatorIsToldAndTheProgramGoesOnWithoutIt) {
    AcquisitionFixture fx(GetParam().place);
    // With failingCall null, no call fails and the unit is simply absent.
    if (GetParam().failingCall) fx.unit.failNextCall(GetParam().failingCall, acquisitionResult::deviceFault);

    EXPECT_NO_THROW(openAcquisition(fx.tester));

    const auto& instruments = fx.state().instruments;
    EXPECT_EQ(*fx.messages,
              (std::vector<ShownMessage>{{"Gear Tester", "Cannot open PersonalDaq!"},
                                         {"Gear Tester", std::string("daqErrno& : ") + GetParam().code}}));
    // A failed open leaves handle -1 and trap 0. Closing later depends on this.
    EXPECT_EQ(instruments.daqHandle, -1);
    EXPECT_EQ(instruments.daqErrorTrap, 0);
    // rfind with position 0 tests for a prefix: no adc call and no setOption may follow a failed
    // open.
    for (const auto& call : fx.driver.calls())
        EXPECT_TRUE(call.call.rfind("adc", 0) != 0 && call.call != "setOption") << call.call << " after no open";
}

INSTANTIATE_TEST_SUITE_P(Cases, WithoutTheUnit,
                         ::testing::Values(MissingUnitCase{"NoDeviceOfItsType", sim::UnitPlace::absent, nullptr, "0"},
                                           MissingUnitCase{"TheUnitCannotBeOpened", sim::UnitPlace::first, "open",
                                                           "2D"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpeningTheUnit, ASetUpErrorIsReportedAndTheUnitClosed) {
    AcquisitionFixture fx;
    // A failing scan set-up call gives one error box with BASIC error 100 and the driver code 10.
    // A close is then the last driver call.
    fx.unit.failNextCall("adcSetTrigEnhanced", acquisitionResult::invalidArgument);

    EXPECT_NO_THROW(openAcquisition(fx.tester));

    EXPECT_EQ(*fx.messages,
              (std::vector<ShownMessage>{{"Error!", "ERROR in MULT1\nBASIC Error : 100\nPersonalDaq Error : 10"}}));
    EXPECT_EQ(fx.driver.calls().back().call, "close");
    EXPECT_FALSE(fx.unit.isOpen());
    // Handle 1 and trap 100 remain though the unit is closed. That is why a second close fails in
    // the driver.
    EXPECT_EQ(fx.state().instruments.daqHandle, 1);
    EXPECT_EQ(fx.state().instruments.daqErrorTrap, 100);
}

TEST(ReportingAnAcquisitionError, ShowsTheDriverCodeOnlyForErrorHundred) {
    AcquisitionFixture fx;
    // Shown for error 100 as FFFFFFFE, the code's 32-bit two's-complement hex.
    fx.state().instruments.daqLastError = -2;
    reportAcquisitionError(fx.tester, 100);
    // Any code other than 100 shows only the BASIC line.
    reportAcquisitionError(fx.tester, 6);

    EXPECT_EQ(*fx.messages,
              (std::vector<ShownMessage>{{"Error!", "ERROR in MULT1\nBASIC Error : 100\nPersonalDaq Error : FFFFFFFE"},
                                         {"Error!", "ERROR in MULT1\nBASIC Error : 6"}}));
}

TEST(ClosingTheUnit, ReleasesItAndNeverRaises) {
    AcquisitionFixture fx;
    fx.openQuietly();
    closeAcquisition(fx.tester);
    EXPECT_FALSE(fx.unit.isOpen());
    // The call is recorded with handle 1 and result 0.
    EXPECT_EQ(fx.transcript(), "close 1 -> 0\n");

    // A second close (after a set-up error closed it) fails in the driver, and Exit goes on.
    EXPECT_NO_THROW(closeAcquisition(fx.tester));
    // The stale handle 1 is rejected by the driver, and the result is kept in daqLastError instead
    // of raised.
    EXPECT_EQ(fx.state().instruments.daqLastError, acquisitionResult::invalidHandle);
}

TEST(ClosingTheUnit, AfterAFailedOpenCallsTheDriverWithNoHandle) {
    AcquisitionFixture fx(sim::UnitPlace::absent);
    // No device of its type exists, so the open fails and leaves handle -1.
    openAcquisition(fx.tester);
    fx.driver.clear();
    EXPECT_NO_THROW(closeAcquisition(fx.tester));
    // The close still reaches the driver, passing the -1 handle.
    EXPECT_EQ(fx.transcript(), "close -1 -> 11\n");
}

}  // namespace
}  // namespace gt
