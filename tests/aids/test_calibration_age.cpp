/*
 * Tests the calibration-age check made when a test starts. start() writes calib_age.yes and the
 * calibration dates file when given. It answers every "CALIBRATION DUE" message with the given
 * button, then loads the main window and starts a test. The set-up window "inpum5" is cancelled as
 * soon as it shows, and setUpShown records that the start got past the check. The last test only
 * loads the main window to see how calib_age.yes is parsed and reported.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calibration/calibration_dates.h"
#include "core/form_events.h"
#include "core/numeric_text.h"
#include "shell/startup.h"
#include "support/message_answerer.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"
#include "testrun/test_start.h"

namespace gt {
namespace {

// One dates-file line: the quoted name, a comma, the serial date and CRLF.
std::string datesLine(const char* name, double serial) {
    return std::string("\"") + name + "\"," + shortestNumber(serial) + "\r\n";
}

struct CalibrationAge : ::testing::Test, testing::TesterFixture {
    testing::SimulatedRig rig{host, devices};
    std::shared_ptr<const std::vector<testing::ShownMessage>> messages;
    Form* main = nullptr;
    bool setUpShown = false;

    void start(std::optional<std::string> marker, const std::string& dates, const char* answer) {
        // nullopt leaves out the marker file. An empty string writes an empty marker, which still
        // turns the check on.
        if (marker) installDir.write("calib_age.yes", *marker);
        // Empty dates leave out the dates file, so no calibration has a date.
        if (!dates.empty()) installDir.write(calibrationDatesFileName, dates);
        // Any other message is still answered, so a stray one cannot block the polling loops.
        messages = testing::answerEveryMessage(tester, {{"CALIBRATION DUE", {answer}}});
        main = &loadMainWindow(tester);
        whenShown("inpum5", [&](Form& form) {
            setUpShown = true;
            clickControl(host, form, form("Cancel"));
        });
        startTest(tester);
    }
    std::vector<std::string> dueTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : *messages)
            if (message.title == "CALIBRATION DUE") texts.push_back(message.text);
        return texts;
    }
};

TEST_F(CalibrationAge, AMissingOrOldCalibrationWarnsAndCancelGoesBackToTheMenus) {
    const double now = testing::testStartSerial;
    // With a 30-day limit, the left motor at 31 days is due and the seal at 29 days is not. The
    // right motor has no line, so it is listed as having no date. The lines are joined with "\r".
    start("30", datesLine("left motor torque", now - 31) + datesLine("seal torque", now - 29), "cancel");
    ASSERT_EQ(dueTexts().size(), 1u);
    EXPECT_EQ(dueTexts()[0],
              "Calibrations due (every 30 days):\rleft motor torque: saved 31 days ago\r"
              "right motor torque: no date of its last save\rStart Test anyway?");
    // Cancel returns to the menus: no set-up window, and the menu item stays enabled.
    EXPECT_FALSE(setUpShown);
    EXPECT_TRUE((*main)("mnus").enabled);
}

TEST_F(CalibrationAge, TheOperatorMayGoOn) {
    // The empty marker keeps the standard 180 days, and the missing dates file leaves all three
    // undated.
    start("", "", "okay");
    ASSERT_EQ(dueTexts().size(), 1u);
    EXPECT_NE(dueTexts()[0].find("every 180 days"), std::string::npos) << "the standard age";
    EXPECT_NE(dueTexts()[0].find("seal torque: no date"), std::string::npos);
    EXPECT_TRUE(setUpShown);
}

TEST_F(CalibrationAge, RecentCalibrationsSayNothing) {
    const double now = testing::testStartSerial;
    // 179 days, 1 day and today all lie inside 180 days, so nothing is asked.
    start("180",
          datesLine("left motor torque", now - 179) + datesLine("right motor torque", now - 1) +
              datesLine("seal torque", now),
          "cancel");
    EXPECT_TRUE(dueTexts().empty());
    EXPECT_TRUE(setUpShown);
}

TEST_F(CalibrationAge, WithoutTheMarkerNothingIsAsked) {
    start(std::nullopt, "", "cancel");
    EXPECT_TRUE(dueTexts().empty());
    EXPECT_TRUE(setUpShown);
}

// A date after now would keep a calibration fresh for ever: it is due, with the file and the
// value named.
TEST_F(CalibrationAge, ADateAfterNowIsRefusedWithTheFileAndTheValue) {
    const double now = testing::testStartSerial;
    // 1e308 shows as "1E+308" and now + 2 in its shortest form. The seal at now − 1 is not listed.
    start("30",
          datesLine("left motor torque", 1e308) + datesLine("right motor torque", now + 2) +
              datesLine("seal torque", now - 1),
          "cancel");
    ASSERT_EQ(dueTexts().size(), 1u);
    EXPECT_EQ(dueTexts()[0],
              "Calibrations due (every 30 days):\rleft motor torque: calib-dates.inp gives 1E+308, a "
              "date after now\rright motor torque: calib-dates.inp gives " +
                  shortestNumber(now + 2) + ", a date after now\rStart Test anyway?");
}

// Nonsense in calib_age.yes is refused once, naming the file and the value, and the standard
// age holds.
TEST(CalibrationAgeMarker, NonsenseIsRefusedWithTheFileAndTheValue) {
    struct Case {
        std::string content;
        const char* shown;  // nullptr: accepted without a word
        double days;
    };
    // Only "30" and an empty file are taken without a word. Every other content is refused and
    // leaves 180 days.
    for (const auto& c : std::vector<Case>{{"30\r\n", nullptr, 30},
                                           {"", nullptr, 180},
                                           {"0\r\n", "0", 180},
                                           {"-5\r\n", "-5", 180},
                                           {"NaN\r\n", "NaN", 180},
                                           {"inf\r\n", "inf", 180},
                                           {"1e308\r\n", "1e308", 180},
                                           {std::string("\x01\x02\xff", 3), "???", 180}}) {
        // Each case gets its own fixture and installation folder, so no earlier file or message
        // carries over.
        testing::TesterFixture fx;
        testing::SimulatedRig rig{fx.host, fx.devices};
        fx.installDir.write("calib_age.yes", c.content);
        auto messages = testing::answerEveryMessage(fx.tester);
        loadMainWindow(fx.tester);
        EXPECT_EQ(fx.tester.state.installation.calibrationAgeLimitDays, c.days) << c.content;
        std::vector<std::string> shown;
        for (const auto& message : *messages)
            if (message.text.find("calib_age.yes") != std::string::npos) shown.push_back(message.text);
        // A nullptr case expects no message naming the file at all.
        if (!c.shown) {
            EXPECT_TRUE(shown.empty()) << c.content;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << c.content;
        EXPECT_EQ(shown[0], std::string("The installation file calib_age.yes holds \"") + c.shown +
                                "\" as the days a calibration holds: it must be a number of days from 1 to 3650.  "
                                "Calibrations are taken as due after 180 days.");
    }
}

}  // namespace
}  // namespace gt
