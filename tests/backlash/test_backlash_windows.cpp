/*
 * Drives the two backlash entry windows through the tester fixture: a case types into fields,
 * presses Start or Done, then checks whether the entries were accepted, which messages were shown
 * and what the tester state now holds. Every message box is answered automatically and gathered
 * into `messages`, so each case compares only the messages added after the count it took first. A
 * window that refuses its entries is closed with Cancel, so the wait for the dialog always ends
 * and the result is read from dialogDone.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "backlash/backlash_gear_window.h"
#include "backlash/backlash_schedule_window.h"
#include "core/form_events.h"
#include "core/modal.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

using testing::TesterFixture;

struct WindowTest : ::testing::Test {
    TesterFixture fx;
    // Collects every message shown from the fixture's start; cases slice it from a size recorded
    // before they act.
    std::shared_ptr<const std::vector<testing::ShownMessage>> messages = testing::answerEveryMessage(fx.tester);

    // Index 0 and 1 pick the left and right gear's control of a field shared by both gears; fields
    // used once, such as nttc, keep the default.
    void type(Form& window, const std::string& field, const std::string& text, int index = -1) {
        changeText(fx.host, window, window(field, index), text);
    }
    void click(Form& window, const std::string& control) { clickControl(fx.host, window, window(control)); }

    // Shows the Backlash gear window alone and presses Start after `fill`; true when Start
    // accepted the entries (what makes the menu command measure).
    bool startGearWindow(const std::function<void(Form&)>& fill) {
        auto window = buildBacklashGearWindow(fx.tester);
        // Fills the window from the tester state before it is shown, so the typed text replaces
        // what loading put there.
        loadBacklashGearWindow(fx.tester, *window);
        Form& form = fx.windows.load(std::move(window));
        form.visible = true;
        fx.whenShown("sbkm5", [&](Form& w) {
            fill(w);
            click(w, "Start");
            // Start leaves dialogDone false when it refuses the entries, and only Cancel then ends
            // the dialog that waitForDialogFlag waits on.
            if (!fx.tester.state.dialog.dialogDone) click(w, "Cancel");
        });
        waitForDialogFlag(fx.tester);
        return fx.tester.state.dialog.dialogDone;
    }

    // runBacklashSchedule shows the schedule window itself and returns its own verdict; the
    // callback only fills it and presses Done, or Cancel after a refusal.
    bool doneScheduleWindow(const std::function<void(Form&)>& fill) {
        fx.whenShown("bklm5", [&](Form& w) {
            fill(w);
            click(w, "Done");
            if (!fx.tester.state.dialog.dialogDone) click(w, "Cancel");
        });
        return runBacklashSchedule(fx.tester);
    }
};

struct GearCase {
    const char* teethToCheck;
    std::array<const char*, 3> left, right;  // teeth, Dp, pressure angle
    bool accepted;
    const char* message;  // "" when none
    // What state.test.teethToCheck must hold after Start, refused or not.
    const char* storedTeethToCheck;
};

// What Start takes: a whole number of teeth to check from 1 to the right gear's teeth, and both
// gears complete (teeth, Dp and pressure angle above 0, which the measurement divides by).
TEST_F(WindowTest, GearWindowStartTakesOnlyWhatTheMeasurementCanMeasure) {
    // The entry is rounded and stored before it is checked: "2.6" is stored as "3" and accepted,
    // an empty field is stored as "0" and refused, and "31" stays stored though refused. A Dp left
    // empty, or teeth or pressure angle of 0 on either gear, gives the missing-data message.
    for (auto c : {GearCase{"2.6", {"30", "8", "20"}, {"30", "8", "20"}, true, "", "3"},
                   GearCase{"30", {"30", "8", "20"}, {"30", "8", "20"}, true, "", "30"},
                   GearCase{"0", {"30", "8", "20"}, {"30", "8", "20"}, false, "Must check at least 1 tooth.", "0"},
                   GearCase{"", {"30", "8", "20"}, {"30", "8", "20"}, false, "Must check at least 1 tooth.", "0"},
                   GearCase{"31",
                            {"30", "8", "20"},
                            {"30", "8", "20"},
                            false,
                            "Can not check more teeth than the right gear has (30).",
                            "31"},
                   GearCase{"4", {"30", "8", "20"}, {"30", "", "20"}, false, "Required data is missing.", "4"},
                   GearCase{"4", {"0", "8", "20"}, {"30", "8", "20"}, false, "Required data is missing.", "4"},
                   GearCase{"4", {"30", "8", "20"}, {"30", "8", "0"}, false, "Required data is missing.", "4"}}) {
        // Clears dialogDone and the rest of the dialog state, so one case's accepted Start cannot
        // make the next case look accepted.
        fx.tester.state.dialog = {};
        fx.tester.state.testSetup[0][0] = "T17";
        const auto shownBefore = messages->size();
        const bool accepted = startGearWindow([&](Form& w) {
            type(w, "nttc", c.teethToCheck);
            for (int field = 0; field < 3; ++field) {
                const char* name = std::array{"nt", "dp", "pa"}[field];
                type(w, name, c.left[field], 0);
                type(w, name, c.right[field], 1);
            }
        });
        // Unloading and collecting the window makes the next case build and load a fresh one.
        fx.windows.unload("sbkm5");
        fx.windows.collectUnloaded();
        EXPECT_EQ(accepted, c.accepted) << c.teethToCheck;
        const std::vector<testing::ShownMessage> shown(messages->begin() + shownBefore, messages->end());
        if (*c.message)
            EXPECT_EQ(shown, (std::vector<testing::ShownMessage>{{"ERROR!", c.message}})) << c.teethToCheck;
        else
            EXPECT_TRUE(shown.empty()) << c.teethToCheck;
        EXPECT_EQ(fx.tester.state.test.teethToCheck, c.storedTeethToCheck);
        // The test name, which names the saved pictures, is left alone.
        EXPECT_EQ(fx.tester.state.testSetup[0][0], "T17");
    }
}

// In SI units the module is entered and Dp is stored and listed.
TEST_F(WindowTest, GearWindowStoresTheDpOfAModule) {
    fx.tester.state.defaults.metricUnits = true;
    const bool accepted = startGearWindow([&](Form& w) {
        EXPECT_EQ(w("dp_label").caption, "Module:");
        type(w, "nttc", "4");
        for (int gear = 0; gear < 2; ++gear) {
            type(w, "nt", "30", gear);
            type(w, "dp", "2", gear);
            type(w, "pa", "20", gear);
        }
    });
    EXPECT_TRUE(accepted);
    // Dp is 25.4 divided by the module, so a module of 2 gives 12.7, stored with three decimals
    // and written to dp.inp with a CRLF line end.
    EXPECT_EQ(fx.tester.state.testSetup[2][1], "12.700");
    EXPECT_EQ(fx.installDir.read("dp.inp"), "12.700\r\n");
    EXPECT_EQ(fx.installDir.read("nt.inp"), "30\r\n");
}

struct ScheduleCase {
    bool client2;
    // Set when the Option2 choice, which hides the increment field, is clicked.
    bool no;
    const char *increment, *move, *measurements;
    bool accepted;
    std::vector<std::string> messages;
    // What state.test.backlashSettings must hold after Done, whether it was accepted or not.
    std::array<float, 4> settings;
};

TEST_F(WindowTest, ScheduleWindowDoneChecksTheEntriesAndStoresThemFirst) {
    const std::string range = "Backlash increment is outside the 5-99% acceptable range.";
    const std::string count = "Number of backlash checks must be an integer and must be between 1 and 200.";
    const std::string cycles = "The increment must be a whole number of cycles, at least 1.";
    const std::string onlyTe = "No backlash will be taken. Only transmission error readings at the above increment.";
    // The third setting is 1 in every case. With client2 the increment is stored negated, so 5000
    // becomes -5000, -40 becomes 40 and is refused, and 2.5 becomes -2.5. Move 9 with 0
    // measurements shows two messages in the order listed, and the Option2 case stores {0, 0, 1,
    // 0} whatever was typed.
    for (const auto& c : std::vector<ScheduleCase>{
             {false, false, "5", "10", "200", true, {}, {5, 10, 1, 200}},
             {false, false, "99", "100", "3", true, {}, {99, 100, 1, 3}},
             {false, false, "4.9", "20", "3", false, {range}, {4.9f, 20, 1, 3}},
             {false, false, "99.5", "20", "3", false, {range}, {99.5f, 20, 1, 3}},
             {false, false, "25", "20", "201", false, {count}, {25, 20, 1, 201}},
             {false, false, "25", "20", "2.5", false, {count}, {25, 20, 1, 2.5f}},
             {false, false, "25", "9", "0", false, {onlyTe, "Move is below the 10% minimum."}, {25, 9, 1, 0}},
             {false, false, "25", "150", "3", false, {"Move is above the 100% maximum."}, {25, 150, 1, 3}},
             {true, false, "5000", "20", "3", true, {}, {-5000, 20, 1, 3}},
             {true, false, "0", "20", "3", false, {cycles}, {0, 20, 1, 3}},
             {true, false, "-40", "20", "3", false, {cycles}, {40, 20, 1, 3}},
             {true, false, "2.5", "20", "3", false, {cycles}, {-2.5f, 20, 1, 3}},
             {false, true, "1", "2", "3", true, {}, {0, 0, 1, 0}}}) {
        fx.tester.state.installation.client2Option = c.client2;
        const auto shownBefore = messages->size();
        const bool accepted = doneScheduleWindow([&](Form& w) {
            if (c.client2) EXPECT_EQ(w("Label1").caption, "Increment (Every XX cycles):");
            type(w, "Text1", c.increment);
            type(w, "Text2", c.move);
            type(w, "Text3", c.measurements);
            if (c.no) {
                click(w, "Option2");
                EXPECT_FALSE(w("Text1").visible);
            }
        });
        EXPECT_EQ(accepted, c.accepted) << c.increment << " " << c.move << " " << c.measurements;
        std::vector<std::string> shown;
        for (auto m = messages->begin() + shownBefore; m != messages->end(); ++m) shown.push_back(m->text);
        EXPECT_EQ(shown, c.messages) << c.increment << " " << c.move << " " << c.measurements;
        EXPECT_EQ(fx.tester.state.test.backlashSettings, c.settings) << c.increment;
    }
}

}  // namespace
}  // namespace gt
