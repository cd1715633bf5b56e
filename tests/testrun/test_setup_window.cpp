/*
 * Drives the set-up window through SetupWindowTest, which shows it and runs each test's steps
 * inside it through control events. It answers every message with Ok and cancels whatever is left
 * open. The tests cover what an accepted Start stores in the setup table, m1.stp, m1.set and the
 * history lists. They also cover the name rules and required-data checks, each refusing before any
 * file is written and leaving the focus on the faulty field. The rest cover metric conversion, the
 * million-cycles duration, loading from the last set-up, Same as Left, Clear Form and the window's
 * design.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup_window_test.h"

namespace gt {
namespace {

using testing::SetupWindowTest;

// These are the refusal texts the window shows; the tests compare the answered messages with them
// exactly.
const std::string tooLong = "Filename is not valid - too many characters.";
const std::string illegal = "Filename is not valid - uses illegal character(s).";
const std::string reserved = "Filename is not valid - uses a reserved name.";
const std::string missing = "Required data is missing.";

// These are the bytes fillValid writes to m1.stp once the right material is changed to AISI 9310:
// fourteen entries, one per line.
const std::string acceptedSetupBytes =
    "T17\r\nBob\r\n40\r\n40\r\n10\r\n10\r\n20\r\n20\r\nsteel\r\nAISI 9310\r\n4.0\r\n1000\r\n100\r\n24\r\n";

TEST_F(SetupWindowTest, AcceptedStartStoresTheSetupInTheTableTheFilesAndTheHistoryLists) {
    fx.tester.state.installation.client2Option = true;
    bool started = run([&](Form& w) {
        fillValid(w);
        // A material that is no number is a material, not missing data.
        type(w, "mat", "AISI 9310", 1);
        // Start closes the window once every check passes, so run returns true and the window is
        // unloaded.
        click(w, "Start");
    });
    EXPECT_TRUE(started);
    EXPECT_EQ(fx.windows.find("inpum5"), nullptr);
    EXPECT_TRUE(messages->empty());

    const auto& setup = fx.tester.state.testSetup;
    EXPECT_EQ(setup[0][0], "T17");
    EXPECT_EQ(setup[4][1], "AISI 9310");
    // Row 6's right cell holds the duration in hours, here the 24 typed into tdh.
    EXPECT_EQ(setup[6][1], "24");
    EXPECT_EQ(file("m1.stp"), acceptedSetupBytes);
    EXPECT_EQ(file("m1.set"),
              "Filename: T17\r\nOperator: Bob\r\nLeft Gear No. of Teeth: 40\r\nRight Gear No. of Teeth: 40\r\n"
              "Left Gear Dp: 10\r\nRight Gear Dp: 10\r\nLeft Gear Pressure Angle: 20\r\n"
              "Right Gear Pressure Angle: 20\r\nLeft Gear Material: steel\r\nRight Gear Material: AISI 9310\r\n"
              "Operating Center Distance (in): 4.0\r\nLeft Gear Speed(RPM): 1000\r\nTorque (in-lb): 100\r\n"
              "Test Duration (hr): 24\r\n");

    // Left and right share a list; an entry already there is not added again.
    EXPECT_EQ(file("oper.inp"), "Bob\r\n");
    // Both gears' 40 teeth give a single entry, because left and right share nt.inp and a repeat
    // is not added.
    EXPECT_EQ(file("nt.inp"), "40\r\n");
    EXPECT_EQ(file("dp.inp"), "10\r\n");
    EXPECT_EQ(file("pa.inp"), "20\r\n");
    // Two different materials give two entries, left first.
    EXPECT_EQ(file("mat.inp"), "steel\r\nAISI 9310\r\n");
    EXPECT_EQ(file("ocd.inp"), "4.0\r\n");
    EXPECT_EQ(file("lgs.inp"), "1000\r\n");
    EXPECT_EQ(file("tor.inp"), "100\r\n");
    EXPECT_EQ(file("tdh.inp"), "24\r\n");
    // Only the duration field in use gets its list: with Hours chosen, tdmc.inp is not created.
    EXPECT_FALSE(fx.installDir.exists("tdmc.inp"));
}

// Each case is one name tried in the Filename field, with the messages expected, whether Start
// goes through, and what the field holds after a refusal.
struct NameCase {
    std::string name;
    std::vector<std::string> messages;
    bool accepted;
    std::string nameFieldAfter;
};

class SetupNameRules : public SetupWindowTest, public ::testing::WithParamInterface<NameCase> {};

// Each refusal must happen before m1.stp or any history list is written; the checks run right
// after Start, while the window is still open.
TEST_P(SetupNameRules, RefuseBadNamesBeforeWritingAnything) {
    const auto& c = GetParam();
    bool started = run([&](Form& w) {
        fillValid(w, c.name);
        click(w, "Start");
        if (!c.accepted) {
            // Some refusals keep the typed name and some empty the field; the reserved names below
            // leave it empty.
            EXPECT_EQ(w("fn").text, c.nameFieldAfter);
            EXPECT_EQ(w.focused(), &w("fn"));
            EXPECT_FALSE(fx.installDir.exists("m1.stp"));
            EXPECT_FALSE(fx.installDir.exists("oper.inp"));
        }
    });
    EXPECT_EQ(started, c.accepted);
    EXPECT_EQ(testing::textsOf(*messages), c.messages);
    if (c.accepted) {
        EXPECT_EQ(fx.tester.state.testSetup[0][0], c.name);
    }
}

// 21 characters is too long while 20 is accepted; m1 and M2 are refused as reserved while M10
// passes; a space, a dot or a comma is illegal; a long name with spaces gets both messages, too
// long first.
INSTANTIATE_TEST_SUITE_P(
    SetupWindow, SetupNameRules,
    ::testing::Values(NameCase{std::string(21, 'n'), {tooLong}, false, std::string(21, 'n')},
                      NameCase{std::string(20, 'n'), {}, true, ""}, NameCase{"m1", {reserved}, false, ""},
                      NameCase{"M2", {reserved}, false, ""}, NameCase{"M10", {}, true, ""},
                      NameCase{"gear 7", {illegal}, false, "gear 7"},
                      NameCase{"gear.7,b", {illegal}, false, "gear.7,b"},
                      NameCase{"endurance test number 007", {tooLong, illegal}, false, "endurance test number 007"}));

// An empty name gets its own message and title, not the too-long or missing-data text.
TEST_F(SetupWindowTest, EmptyNameIsRefused) {
    bool started = run([&](Form& w) {
        fillValid(w, "");
        click(w, "Start");
    });
    EXPECT_FALSE(started);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ((*messages)[0].title, "ERROR!");
    EXPECT_EQ((*messages)[0].text, "No filename entered.");
    EXPECT_FALSE(fx.installDir.exists("m1.stp"));
}

// The location list stores t17 in lower case, and typing T17 still counts as in use because the
// check ignores case.
TEST_F(SetupWindowTest, NameOfAnArchivedTestIsInUseWhateverItsCase) {
    fx.installDir.write("stp_location.inp",
                        "\"gear7\", \"C:\\gear_tester\\1-2026\\gear7\\\"\r\n"
                        "\"t17\", \"C:\\gear_tester\\3-2005\\t17\\\"\r\n");
    bool started = run([&](Form& w) {
        fillValid(w, "T17");
        click(w, "Start");
        // The refused name stays in the field with the focus on it, ready to be edited.
        EXPECT_EQ(w.focused(), &w("fn"));
        EXPECT_EQ(w("fn").text, "T17");
    });
    EXPECT_FALSE(started);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ((*messages)[0], (testing::ShownMessage{"ERROR!", "Filename already in use."}));
    EXPECT_FALSE(fx.installDir.exists("m1.stp"));
    EXPECT_FALSE(fx.installDir.exists("oper.inp"));
}

// Each case is a field, its index (-1 for a single field, 0 for the left gear and 1 for the right)
// and the text typed over fillValid's valid entry.
struct MissingCase {
    const char* field;
    int index;
    std::string text;
};

class SetupRequiredData : public SetupWindowTest, public ::testing::WithParamInterface<MissingCase> {};

// Every case must give exactly one missing-data message, put the focus on the faulty field, and
// write no file, not even a history list.
TEST_P(SetupRequiredData, ZeroOrEmptyEntryIsRefusedWithTheFocusOnIt) {
    const auto& c = GetParam();
    bool started = run([&](Form& w) {
        fillValid(w);
        type(w, c.field, c.text, c.index);
        click(w, "Start");
        EXPECT_EQ(w.focused(), &w(c.field, c.index)) << w.focused()->fullName();
    });
    EXPECT_FALSE(started);
    EXPECT_EQ(testing::textsOf(*messages), std::vector<std::string>{missing});
    EXPECT_EQ(messages->at(0).title, "ERROR!");
    EXPECT_FALSE(fx.installDir.exists("m1.stp"));
    EXPECT_FALSE(fx.installDir.exists("nt.inp"));
}

// For the number fields, zero, 0.0, empty text and non-numeric text all count as missing;
// materials are refused only when empty.
INSTANTIATE_TEST_SUITE_P(SetupWindow, SetupRequiredData,
                         ::testing::Values(MissingCase{"nt", 0, "0"}, MissingCase{"nt", 1, ""},
                                           MissingCase{"dp", 0, "abc"}, MissingCase{"dp", 1, "0.0"},
                                           MissingCase{"pa", 0, ""}, MissingCase{"pa", 1, "0"},
                                           MissingCase{"ocd", -1, ""}, MissingCase{"lgs", -1, "0"},
                                           MissingCase{"tor", -1, ""}, MissingCase{"tdh", -1, "0"},
                                           MissingCase{"mat", 0, ""}, MissingCase{"mat", 1, ""}));

// Three faults are set at once: the left material empty, the torque zero and the right teeth zero.
// Only one message comes, with the focus on the right teeth, so numbers are checked before
// materials and nt comes before tor.
TEST_F(SetupWindowTest, NumbersAreCheckedBeforeMaterialsAndInTheOrderOfTheWindow) {
    run([&](Form& w) {
        fillValid(w);
        type(w, "mat", "", 0);
        type(w, "tor", "0");
        type(w, "nt", "0", 1);
        click(w, "Start");
        EXPECT_EQ(w.focused(), &w("nt", 1));
    });
    EXPECT_EQ(testing::textsOf(*messages), std::vector<std::string>{missing});
}

// With Million_Cycles chosen the duration is stored in hours: 2.5 million cycles at the left
// gear's 1000 RPM take 2,500,000 / 1000 = 2500 minutes, which is 41.667 hours to three decimals.
TEST_F(SetupWindowTest, MillionCyclesAreStoredAsTheHoursTheSpeedNeeds) {
    bool started = run([&](Form& w) {
        fillValid(w);
        click(w, "Million_Cycles");
        EXPECT_TRUE(w("tdmc").visible);
        EXPECT_FALSE(w("tdh").visible);
        type(w, "tdmc", "2.5");
        click(w, "Start");
    });
    EXPECT_TRUE(started);
    EXPECT_EQ(fx.tester.state.testSetup[6][1], "41.667");
    EXPECT_TRUE(file("m1.stp").ends_with("\r\n100\r\n41.667\r\n"));
    // The million-cycles entry goes to tdmc.inp, and the hours list is left untouched.
    EXPECT_EQ(file("tdmc.inp"), "2.5\r\n");
    EXPECT_FALSE(fx.installDir.exists("tdh.inp"));
    EXPECT_FALSE(fx.installDir.exists("m1.set"));
}

// The hours are worked out from speed and cycles, so a zero in either is missing data. After the
// first refusal the window stays open, and a second Start is tried in the same showing.
TEST_F(SetupWindowTest, MillionCyclesWithoutSpeedOrCountAreMissingData) {
    run([&](Form& w) {
        fillValid(w);
        click(w, "Million_Cycles");
        type(w, "tdmc", "2.5");
        type(w, "lgs", "0");
        click(w, "Start");
        // The focus goes to the zero speed, not to tdmc, which holds 2.5.
        EXPECT_EQ(w.focused(), &w("lgs"));
        type(w, "lgs", "1000");
        type(w, "tdmc", "0");
        click(w, "Start");
        EXPECT_EQ(w.focused(), &w("tdmc"));
    });
    // Two refused Starts give one message each.
    EXPECT_EQ(testing::textsOf(*messages), (std::vector<std::string>{missing, missing}));
    EXPECT_FALSE(fx.installDir.exists("m1.stp"));
}

// With metric units the labels change, the entries are stored in English units, and a later
// showing converts them back for display.
TEST_F(SetupWindowTest, SiEntriesAreStoredInEnglishUnitsAndShownAgainInSi) {
    fx.tester.state.defaults.metricUnits = true;
    bool started = run([&](Form& w) {
        EXPECT_EQ(w("dp_label").caption, "Module:");
        EXPECT_EQ(w("tor_label").caption, "Torque (N-m):");
        EXPECT_EQ(w("ocd_label").caption, "Operating Center Distance (mm.):");
        fillValid(w);
        type(w, "dp", "2", 0);
        type(w, "dp", "2", 1);
        type(w, "tor", "10");
        type(w, "ocd", "101.6");
        click(w, "Start");
    });
    ASSERT_TRUE(started);
    const auto& setup = fx.tester.state.testSetup;
    // A module of 2 mm is stored as Dp 25.4 / 2 = 12.700, to three decimals.
    EXPECT_EQ(setup[2][0], "12.700");
    EXPECT_EQ(setup[2][1], "12.700");
    // 10 N-m is stored as 88.496, which is 10 / 0.113 to three decimals.
    EXPECT_EQ(setup[6][0], "88.496");
    // 101.6 mm is stored as 101.6 / 25.4 = 4.0000 in., to four decimals.
    EXPECT_EQ(setup[5][0], "4.0000");
    EXPECT_EQ(file("m1.stp"),
              "T17\r\nBob\r\n40\r\n40\r\n12.700\r\n12.700\r\n20\r\n20\r\nsteel\r\nsteel\r\n4.0000\r\n1000\r\n"
              "88.496\r\n24\r\n");
    EXPECT_EQ(file("dp.inp"), "12.700\r\n");
    EXPECT_EQ(file("tor.inp"), "88.496\r\n");
    EXPECT_EQ(file("ocd.inp"), "4.0000\r\n");

    // Entries that are no number have no module or N-m: they are shown as they stand.
    fx.installDir.write("dp.inp", file("dp.inp") + "abc\r\n0\r\n");
    fx.installDir.write("tor.inp", file("tor.inp") + "n/a\r\n");
    run([&](Form& w) {
        // The stored Dp 12.700 shows as module 2.0, and 4.0000 in. as 101.60 mm; the field texts
        // carry one or two decimals.
        EXPECT_EQ(w("dp", 0).text, "2.0");
        EXPECT_EQ(w("dp", 1).text, "2.0");
        EXPECT_EQ(w("tor").text, "10.0");
        EXPECT_EQ(w("ocd").text, "101.60");
        EXPECT_EQ(w("ocd").items, (std::vector<std::string>{"101.60"}));
        // The list items convert too, but 12.700 shows as 2.000 there; 0 and abc give no module
        // and stay as written, and the items come sorted.
        EXPECT_EQ(w("dp", 0).items, (std::vector<std::string>{"0", "2.000", "abc"}));
        EXPECT_EQ(w("dp", 1).items, w("dp", 0).items);
        EXPECT_EQ(w("tor").items, (std::vector<std::string>{"10.0", "n/a"}));
        click(w, "Cancel");
    });
}

// A center distance the slide's scale cannot show would never be reached in the center-distance
// window: it is refused with the scale's range, in the window's units, and nothing is written.
struct CenterDistanceCase {
    // metric selects the units of both the typed text and the range named in the refusal.
    bool metric;
    std::string typed;
    std::string refusal;  // empty: accepted
};

class SetupCenterDistance : public SetupWindowTest, public ::testing::WithParamInterface<CenterDistanceCase> {};

TEST_P(SetupCenterDistance, OutsideTheScalesRangeIsRefusedNamingTheRange) {
    const auto& c = GetParam();
    fx.tester.state.defaults.metricUnits = c.metric;
    // With this calibration zero, the cases below expect the scale to run from 0.0000 to 5.5320
    // in., shown as 0.00 to 140.51 mm (5.5320 × 25.4 = 140.51).
    fx.tester.state.calibration.centerDistanceZero = 0.452283464566929;
    const bool started = run([&](Form& w) {
        fillValid(w);
        type(w, "ocd", c.typed);
        click(w, "Start");
        if (!c.refusal.empty()) {
            EXPECT_EQ(w.focused(), &w("ocd"));
        }
    });
    // An accepted case must show no message at all.
    EXPECT_EQ(started, c.refusal.empty());
    if (c.refusal.empty()) {
        EXPECT_TRUE(messages->empty());
        return;
    }
    EXPECT_EQ(testing::textsOf(*messages),
              std::vector<std::string>{"Operating Center Distance is outside the range of the center-distance scale (" +
                                       c.refusal + ").  Enter a center distance within it."});
    EXPECT_FALSE(fx.installDir.exists("m1.stp"));
}

// 101.6 is within range as mm (4 in.) but not as inches; -1 lies below zero; 140.6 mm lies above
// 140.51.
INSTANTIATE_TEST_SUITE_P(SetupWindow, SetupCenterDistance,
                         ::testing::Values(CenterDistanceCase{false, "4.0", ""},
                                           CenterDistanceCase{false, "101.6", "0.0000 to 5.5320 in."},
                                           CenterDistanceCase{false, "-1", "0.0000 to 5.5320 in."},
                                           CenterDistanceCase{true, "101.6", ""},
                                           CenterDistanceCase{true, "140.6", "0.00 to 140.51 mm."}));

// Three Starts in turn: Bob, then an empty operator twice.
TEST_F(SetupWindowTest, EmptyOperatorIsAddedToItsListOnce) {
    for (const char* operatorName : {"Bob", "", ""}) {
        bool started = run([&](Form& w) {
            fillValid(w);
            type(w, "oper", operatorName);
            click(w, "Start");
        });
        EXPECT_TRUE(started);
    }
    // The empty operator is stored as one empty line, because the second empty entry finds it
    // already in the list.
    EXPECT_EQ(file("oper.inp"), "Bob\r\n\r\n");
    EXPECT_EQ(fx.tester.state.testSetup[0][1], "");
}

// The last set-up's fourteen entries fill the fields, except the name, which starts empty with the
// focus on it; the notes after the entries are ignored.
TEST_F(SetupWindowTest, LoadFillsTheFieldsFromTheLastSetupAndTheListsFromTheHistory) {
    fx.installDir.write("m1.stp",
                        "T9\r\nAnn\r\n40\r\n41\r\n10\r\n12\r\n20\r\n25\r\nsteel, hardened\r\nbronze\r\n3.5\r\n"
                        "1200\r\n150\r\n48\r\n3/15/2005\r\nAnn\r\nno pitting\r\n");
    fx.installDir.write("oper.inp", "zed\r\nAnn\r\nbob\r\n");
    fx.installDir.write("nt.inp", "41\r\n40\r\n");
    fx.installDir.write("tdmc.inp", "5\r\n2.5\r\n10\r\n");
    run([&](Form& w) {
        EXPECT_EQ(w.focused(), &w("fn"));
        EXPECT_EQ(w("fn").text, "");
        EXPECT_EQ(w("oper").text, "Ann");
        EXPECT_EQ(w("nt", 0).text, "40");
        EXPECT_EQ(w("nt", 1).text, "41");
        EXPECT_EQ(w("dp", 1).text, "12");
        EXPECT_EQ(w("pa", 1).text, "25");
        EXPECT_EQ(w("mat", 0).text, "steel, hardened");
        EXPECT_EQ(w("mat", 1).text, "bronze");
        EXPECT_EQ(w("ocd").text, "3.5");
        EXPECT_EQ(w("lgs").text, "1200");
        EXPECT_EQ(w("tor").text, "150");
        EXPECT_EQ(w("tdh").text, "48");
        EXPECT_EQ(w("dp_label").caption, "Dp:");
        // The operator list shows sorted, although the file starts with zed.
        EXPECT_EQ(w("oper").items, (std::vector<std::string>{"Ann", "bob", "zed"}));
        EXPECT_EQ(w("nt", 0).items, (std::vector<std::string>{"40", "41"}));
        EXPECT_EQ(w("nt", 1).items, (std::vector<std::string>{"40", "41"}));
        // tdmc is not sorted, so 5, 2.5 and 10 keep their file order.
        EXPECT_EQ(w("tdmc").items, (std::vector<std::string>{"5", "2.5", "10"}));
        // There is no tdh.inp, so the hours list is empty although its field shows 48.
        EXPECT_TRUE(w("tdh").items.empty());
        click(w, "Cancel");
    });
    // Loading puts the last set-up into the table even when the window is then cancelled.
    EXPECT_EQ(fx.tester.state.testSetup[4][0], "steel, hardened");
    EXPECT_EQ(fx.tester.state.testSetup[6][1], "48");
}

// Cancel after filling every field must leave the installation folder empty: no set-up file and no
// history list.
TEST_F(SetupWindowTest, CancelWritesNothing) {
    bool started = run([&](Form& w) {
        fillValid(w);
        click(w, "Cancel");
    });
    EXPECT_FALSE(started);
    EXPECT_TRUE(fx.tester.state.dialog.dialogCancelled);
    EXPECT_EQ(fx.windows.find("inpum5"), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(fx.installDir.path()));
}

// For each field, Enter with valid entries starts the test; each round shows the window afresh on
// the same fixture.
TEST_F(SetupWindowTest, EnterInAnyFieldActsAsStart) {
    const std::vector<std::pair<const char*, int>> fields{
        {"fn", -1}, {"oper", -1}, {"nt", 0},  {"nt", 1},   {"dp", 0},   {"dp", 1},   {"pa", 0},
        {"pa", 1},  {"mat", 0},   {"mat", 1}, {"ocd", -1}, {"lgs", -1}, {"tor", -1}, {"tdh", -1}};
    // Not a structured binding: clang 14 cannot capture one in the lambda.
    for (const auto& field : fields) {
        bool started = run([&](Form& w) {
            fillValid(w);
            enterIn(w, field.first, field.second);
        });
        EXPECT_TRUE(started) << field.first << " " << field.second;
    }
    // Enter in tdmc starts too, once Million_Cycles has made it visible.
    bool started = run([&](Form& w) {
        fillValid(w);
        click(w, "Million_Cycles");
        type(w, "tdmc", "1");
        enterIn(w, "tdmc");
    });
    EXPECT_TRUE(started);
    EXPECT_TRUE(messages->empty());
}

// Clicking Same as Left copies the left gear's teeth, Dp, pressure angle and material to the right
// gear.
TEST_F(SetupWindowTest, SameAsLeftCopiesTheLeftGear) {
    run([&](Form& w) {
        fillValid(w);
        type(w, "nt", "52", 0);
        type(w, "mat", "bronze", 0);
        click(w, "Check1");
        EXPECT_TRUE(w("Check1").checked);
        EXPECT_EQ(w("nt", 1).text, "52");
        EXPECT_EQ(w("mat", 1).text, "bronze");

        // Leaving a left field copies it while the box is checked...
        focusControl(fx.host, w, w("pa", 0));
        type(w, "pa", "25", 0);
        focusControl(fx.host, w, w("mat", 0));
        // The right pressure angle took 25 when the focus moved off the left one.
        EXPECT_EQ(w("pa", 1).text, "25");

        // ...and not once it is unchecked, though the click itself copies all four again.
        type(w, "dp", "8", 0);
        // Unchecking copies dp's 8 once more; after that, leaving the left dp with 6 in it changes
        // nothing on the right.
        click(w, "Check1");
        EXPECT_FALSE(w("Check1").checked);
        EXPECT_EQ(w("dp", 1).text, "8");
        focusControl(fx.host, w, w("dp", 0));
        type(w, "dp", "6", 0);
        focusControl(fx.host, w, w("fn"));
        EXPECT_EQ(w("dp", 1).text, "8");
        click(w, "Cancel");
    });
}

// Enter comes straight after typing 52, without leaving the field; the stored right teeth of 52
// show the copy is made before the set-up is taken.
TEST_F(SetupWindowTest, EnterInALeftFieldWithSameAsLeftTakesTheCopyIntoTheSetup) {
    bool started = run([&](Form& w) {
        fillValid(w);
        click(w, "Check1");
        focusControl(fx.host, w, w("nt", 0));
        type(w, "nt", "52", 0);
        pressKey(fx.host, w, 13);
    });
    EXPECT_TRUE(started);
    EXPECT_EQ(fx.tester.state.testSetup[1][1], "52");
}

// Clear_Form empties every text and combo box, unchecks Same as Left, and switches the duration
// back to Hours, with tdh shown and tdmc hidden.
TEST_F(SetupWindowTest, ClearFormEmptiesEveryEntryAndSelectsHours) {
    run([&](Form& w) {
        fillValid(w);
        click(w, "Check1");
        click(w, "Million_Cycles");
        type(w, "tdmc", "3");
        click(w, "Clear_Form");
        for (const auto& control : w.controls())
            if (control->kind == ControlKind::TextBox || control->kind == ControlKind::ComboBox) {
                EXPECT_EQ(control->text, "") << control->fullName();
            }
        EXPECT_FALSE(w("Check1").checked);
        EXPECT_TRUE(w("hours").checked);
        EXPECT_FALSE(w("Million_Cycles").checked);
        EXPECT_TRUE(w("tdh").visible);
        EXPECT_FALSE(w("tdmc").visible);

        // Going to Million Cycles and back to Hours shows tdh again and hides tdmc.
        click(w, "Million_Cycles");
        click(w, "hours");
        EXPECT_TRUE(w("tdh").visible);
        EXPECT_FALSE(w("tdmc").visible);
        click(w, "Cancel");
    });
}

// Each listed control must exist with its kind and caption; index -1 picks a single control.
TEST_F(SetupWindowTest, WindowHoldsEveryControlOfItsDesign) {
    struct Design {
        const char* name;
        int index;
        ControlKind kind;
        const char* caption;
    };
    const std::vector<Design> design{{"fn", -1, ControlKind::TextBox, ""},
                                     {"fn_label", -1, ControlKind::Label, "Filename:"},
                                     {"oper", -1, ControlKind::ComboBox, ""},
                                     {"oper_label", -1, ControlKind::Label, "Operator:"},
                                     {"left_heading", -1, ControlKind::Label, "Left Gear"},
                                     {"right_heading", -1, ControlKind::Label, "Right Gear"},
                                     {"nt_label", -1, ControlKind::Label, "# of Teeth:"},
                                     {"dp_label", -1, ControlKind::Label, "Dp:"},
                                     {"pa_label", -1, ControlKind::Label, "Pressure Angle:"},
                                     {"mat_label", -1, ControlKind::Label, "Material:"},
                                     {"ocd_label", -1, ControlKind::Label, "Operating Center Distance (in.):"},
                                     {"lgs_label", -1, ControlKind::Label, "Left Gear Speed (RPM):"},
                                     {"tor_label", -1, ControlKind::Label, "Torque (in-lb):"},
                                     {"duration_frame", -1, ControlKind::Frame, "Test Duration:"},
                                     {"hours", -1, ControlKind::OptionButton, "Hours"},
                                     {"Million_Cycles", -1, ControlKind::OptionButton, "Million Cycles"},
                                     {"tdh", -1, ControlKind::ComboBox, ""},
                                     {"tdmc", -1, ControlKind::ComboBox, ""},
                                     {"Check1", -1, ControlKind::CheckBox, "Same as Left"},
                                     {"Clear_Form", -1, ControlKind::Button, "Clear Form"},
                                     {"Start", -1, ControlKind::Button, "Start"},
                                     {"Cancel", -1, ControlKind::Button, "Cancel"}};
    run([&](Form& w) {
        EXPECT_EQ(w.caption, "Gear Test Set-Up");
        EXPECT_FALSE(w.controlBox);
        for (const auto& d : design) {
            const Control* control = w.find(d.name, d.index);
            ASSERT_NE(control, nullptr) << d.name;
            EXPECT_EQ(control->kind, d.kind) << d.name;
            EXPECT_EQ(control->caption, d.caption) << d.name;
        }
        // Each of the four per-gear fields is a sorted combo box lined up with its gear's heading.
        for (const char* name : {"nt", "dp", "pa", "mat"})
            for (int gear = 0; gear < 2; ++gear) {
                EXPECT_EQ(w(name, gear).kind, ControlKind::ComboBox);
                EXPECT_TRUE(w(name, gear).sorted);
                // Right of the left gear's heading, or of the right gear's.
                EXPECT_EQ(w(name, gear).rect.left, w(gear == 0 ? "left_heading" : "right_heading").rect.left);
            }
        // Only tdmc keeps its list unsorted; the hours, operator and torque lists sort.
        EXPECT_FALSE(w("tdmc").sorted);
        EXPECT_TRUE(w("tdh").sorted && w("oper").sorted && w("tor").sorted);
        EXPECT_TRUE(w("hours").checked);
        EXPECT_TRUE(w("tdh").visible);
        EXPECT_FALSE(w("tdmc").visible);
        // Controls with a parent sit inside a frame and are skipped; each top-level control must
        // fit within the window's width and height.
        for (const auto& control : w.controls()) {
            if (!control->parent.empty()) continue;
            EXPECT_GE(control->rect.left, 0) << control->fullName();
            EXPECT_LE(control->rect.left + control->rect.width, w.rect.width) << control->fullName();
            EXPECT_LE(control->rect.top + control->rect.height, w.rect.height) << control->fullName();
        }
        click(w, "Cancel");
    });
}

}  // namespace
}  // namespace gt
