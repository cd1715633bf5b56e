#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "calibration/center_distance_zero.h"
#include "instruments/center_distance_window_fixture.h"

namespace gt {
namespace {

using testing::CenterDistanceWindowFixture;
using testing::ShownMessage;

constexpr double factoryZero = 0.452283464566929;

struct ZeroCase {
    const char* name;
    std::function<void(CenterDistanceWindowFixture&)> arrange;
    const char* button;  // how the window ends
    const char* shown;   // Label1 while the window is open
    double zero;         // afterwards
    std::vector<ShownMessage> messages;
};
void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.name; }

class ResettingTheZero : public ::testing::TestWithParam<ZeroCase> {};

// The window in zeroing mode shows the absolute position; Set Zero keeps it as the zero, in
// calib-m5.inp too, unless the encoder has no position (or the rig runs without hardware).
// Cancel keeps the old zero. The menus are idle afterwards in every case.
TEST_P(ResettingTheZero, KeepsThePositionOrTheOldZero) {
    CenterDistanceWindowFixture fx;
    GetParam().arrange(fx);
    fx.at(0.4, [&](Form& form) {
        EXPECT_EQ(form.caption, "Setting Zero Center Distance");
        EXPECT_EQ(form("Done").caption, "Set Zero");
        EXPECT_FALSE(form("Label2").visible);
        EXPECT_EQ(form.focused(), &form("Done"));
        EXPECT_EQ(form("Label1").caption, GetParam().shown);
        fx.click(GetParam().button);
    });
    resetZeroCenterDistance(fx.tester);

    EXPECT_EQ(fx.zero(), GetParam().zero);
    EXPECT_EQ(*fx.messages, GetParam().messages);
    EXPECT_TRUE(fx.menusIdle());
    // Line 8 of calib-m5.inp is the zero; the file is written only for a new one.
    if (GetParam().zero == factoryZero)
        EXPECT_FALSE(fx.installDir.exists("calib-m5.inp"));
    else
        EXPECT_NE(fx.installDir.read("calib-m5.inp").find("\r\n.5\r\n"), std::string::npos);
}

const ZeroCase cases[] = {
    {"SetZero",
     [](CenterDistanceWindowFixture& fx) {
         fx.slide().moveTo(sim::CenterDistanceSlide::referenceMm);
         fx.slide().moveTo(12.7);
     },
     "Done",
     "Absolute Position (in.): 0.5000",
     0.5,
     {{"NOTICE!", "Zero Center Distance has been reset."}}},
    {"SetZeroInSI",
     [](CenterDistanceWindowFixture& fx) {
         fx.tester.state.defaults.metricUnits = true;
         fx.slide().moveTo(sim::CenterDistanceSlide::referenceMm);
         fx.slide().moveTo(12.7);
     },
     "Done",
     "Absolute Position (mm.): 12.70",
     0.5,
     {{"NOTICE!", "Zero Center Distance has been reset."}}},
    {"NotInitialized",
     [](CenterDistanceWindowFixture&) {},
     "Done",
     "ERROR! The linear encoder is not initialized.  Move the slide until this message clears.",
     factoryZero,
     {{"ERROR!", "Linear encoder did not intialize.  Zero Center Distance has NOT been changed."}}},
    {"WithoutHardware",
     [](CenterDistanceWindowFixture& fx) { fx.tester.state.installation.noHardwareMode = true; },
     "Done",
     "Absolute Position (in.): 1.9685",
     factoryZero,
     {{"ERROR!", "Linear encoder did not intialize.  Zero Center Distance has NOT been changed."}}},
    {"Cancel",
     [](CenterDistanceWindowFixture& fx) {
         fx.slide().moveTo(sim::CenterDistanceSlide::referenceMm);
         fx.slide().moveTo(12.7);
     },
     "Cancel",
     "Absolute Position (in.): 0.5000",
     factoryZero,
     {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ResettingTheZero, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gt
