#include <gtest/gtest.h>

#include <cmath>

#include "core/units.h"
#include "instruments/center_distance_window.h"
#include "instruments/center_distance_window_fixture.h"

namespace gt {
namespace {

using testing::CenterDistanceWindowFixture;
using testing::ShownMessage;

constexpr const char* notInitialized =
    "ERROR! The linear encoder is not initialized.  Move the slide until this message clears.";

// The slide brought to the set-up's 4 in: the error text until the encoder finds its position,
// then the target and the position; Finished while within the tolerance, taking the focus only
// when it appears; away again, it goes.
TEST(CenterDistanceWindow, TargetModeOffersFinishedWithinTheTolerance) {
    CenterDistanceWindowFixture fx;
    fx.tester.state.testSetup[setupRow::centerDistanceAndSpeed][0] = "4";
    fx.tester.state.defaults.centerDistanceTolerance = 0.001;
    const double targetMm = (4 + fx.zero()) * millimetresPerInch;

    fx.at(0.3, [&](Form& form) {
        EXPECT_EQ(form.caption, "Operating Center Distance Set-up");
        EXPECT_EQ(form("Label1").caption, notInitialized);
        EXPECT_FALSE(form("Label2").visible);
        EXPECT_FALSE(form("Done").visible);
        fx.slide().moveTo(targetMm - 0.0009 * millimetresPerInch);
    });
    fx.at(0.6, [&](Form& form) {
        EXPECT_EQ(form("Label1").caption, "Target Position (in.): 4.0000");
        EXPECT_EQ(form("Label2").caption, "Actual Current Position (in.): 3.9991");
        EXPECT_TRUE(form("Label2").visible);
        EXPECT_TRUE(form("Done").visible);
        EXPECT_EQ(form("Done").caption, "Finished");
        EXPECT_EQ(form.focused(), &form("Done"));
        form.setFocus(form("Cancel"));
    });
    fx.at(0.9, [&](Form& form) {
        EXPECT_EQ(form.focused(), &form("Cancel")) << "the focus is taken once";
        fx.slide().moveBy(0.002 * millimetresPerInch);
    });
    fx.at(1.2, [&](Form& form) {
        EXPECT_FALSE(form("Done").visible);
        EXPECT_EQ(form("Done").caption, "");
        fx.slide().moveTo(targetMm);
    });
    fx.at(1.5, [&](Form& form) {
        EXPECT_EQ(form.focused(), &form("Done"));
        fx.click("Done");
    });
    EXPECT_TRUE(runCenterDistanceWindow(fx.tester, CenterDistanceMode::target));
    EXPECT_EQ(fx.windows.find("cendis"), nullptr);
}

// The tolerance is strict: a position exactly the tolerance away is not close enough.
TEST(CenterDistanceWindow, ThePositionMustBeStrictlyWithinTheTolerance) {
    for (const bool justInside : {false, true}) {
        CenterDistanceWindowFixture fx;
        fx.tester.state.testSetup[setupRow::centerDistanceAndSpeed][0] = "4";
        fx.slide().moveTo(sim::CenterDistanceSlide::referenceMm);
        fx.slide().moveTo(101.6);  // 4 in on the scale
        const double off = std::abs(4 - (101600 / 25400.0 - fx.zero()));
        fx.tester.state.defaults.centerDistanceTolerance = justInside ? std::nextafter(off, 1.0) : off;
        fx.at(0.3, [&](Form& form) {
            EXPECT_EQ(form("Done").visible, justInside) << off;
            fx.click("Cancel");
        });
        EXPECT_FALSE(runCenterDistanceWindow(fx.tester, CenterDistanceMode::target));
    }
}

// Show Center Distance with a zero of 0 shows the position and nothing to set; Cancel gives the
// menus back, Exit included. In SI units 1 in shows as 25.40.
TEST(CenterDistanceWindow, ShowingModeIsChosenByTheCommandWhateverTheZero) {
    CenterDistanceWindowFixture fx;
    fx.tester.state.calibration.centerDistanceZero = 0;
    fx.tester.state.defaults.metricUnits = true;
    fx.slide().moveTo(sim::CenterDistanceSlide::referenceMm);
    fx.slide().moveTo(25.4);
    fx.at(0.4, [&](Form& form) {
        EXPECT_FALSE(form("Done").visible);
        EXPECT_FALSE(form("Label1").visible);
        EXPECT_EQ(form("Label2").caption, "Actual Current Position (mm.): 25.40");
        EXPECT_FALSE(mainWindow(fx.tester)("mnue").enabled);
        fx.slide().loseReference();
    });
    fx.at(0.7, [&](Form& form) {
        EXPECT_EQ(form("Label1").caption, notInitialized);
        EXPECT_TRUE(form("Label1").visible);
        EXPECT_FALSE(form("Label2").visible);
        fx.slide().moveTo(sim::CenterDistanceSlide::referenceMm);
    });
    fx.at(1.0, [&](Form& form) {
        EXPECT_FALSE(form("Label1").visible);
        EXPECT_TRUE(form("Label2").visible);
        fx.click("Done");  // hidden: nothing happens
        fx.click("Cancel");
    });
    showCenterDistance(fx.tester);
    EXPECT_TRUE(fx.menusIdle());
    EXPECT_EQ(fx.zero(), 0);
    EXPECT_TRUE(fx.messages->empty());
}

// A board that fails while the window reads it is reported once and ends the window as Cancel:
// the test start that waited for it is abandoned.
TEST(CenterDistanceWindow, AFailingBoardIsReportedOnceAndEndsTheWindow) {
    CenterDistanceWindowFixture fx;
    fx.tester.state.testSetup[setupRow::centerDistanceAndSpeed][0] = "4";
    fx.at(0.1, [&](Form&) { fx.rig.devices.digitalIo.failNextCall("dIn"); });
    EXPECT_FALSE(runCenterDistanceWindow(fx.tester, CenterDistanceMode::target));
    ASSERT_EQ(fx.messages->size(), 1u);
    EXPECT_EQ((*fx.messages)[0].text,
              "The linear encoder could not be read.\rDigital I/O board 1, dIn port 11: The digital I/O board does "
              "not answer (error 6)");
}

}  // namespace
}  // namespace gt
