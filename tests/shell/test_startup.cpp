/*
 * Tests what the shell's start-up makes of its installation folder. Each case writes marker and
 * constant files into the fixture's empty installDir with mark, then calls start, which returns
 * the main Form. After that, installation() gives the options read, tester.state gives the state
 * set up, and messages holds every dialog shown, in order. Cases that need a folder of their own
 * build a fresh ShellFixture on each pass, so no marker carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "shell/shell_fixture.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace gt {
namespace {

using testing::ShellFixture;
using testing::ShownMessage;

// Deriving from ShellFixture as well lets each TEST_F body call mark, start and installation, and
// reach tester, installDir and messages, without a prefix.
struct StartupTest : ::testing::Test, ShellFixture {};

TEST_F(StartupTest, EmptyFolderGivesTheStandardInstallation) {
    Form& form = start();
    const auto& in = installation();

    EXPECT_FALSE(in.ethernetController);
    EXPECT_FALSE(in.glentekAmps);
    EXPECT_EQ(in.backlashProbeTorque, 7);
    EXPECT_FALSE(in.client1Option);
    EXPECT_FALSE(in.client2Option);
    EXPECT_FALSE(in.noHardwareMode);
    EXPECT_FALSE(in.noCenterDistanceScale);
    EXPECT_TRUE(in.soundEnabled);
    EXPECT_FALSE(in.efficiencyEnabled);
    EXPECT_TRUE(in.sealsOn);
    EXPECT_TRUE(in.graphsMenuManaged);
    EXPECT_EQ(in.backlashDat1, 30);
    EXPECT_EQ(in.backlashDat2, 1);
    EXPECT_EQ(in.irSenseResistorOhms, 247);
    EXPECT_EQ(in.rawDumpMinSeconds, 90000);
    EXPECT_EQ(in.countsPerRevolution, 4096);
    // In every altcolor.yes case below, entry 0 stays 0 with an empty name; entries 1 to 5 are the
    // ones that file replaces.
    EXPECT_EQ(in.plotColor, (std::array<int, 6>{0, 9, 2, 12, 11, 5}));
    EXPECT_EQ(in.plotColorName[5], "magenta");
    EXPECT_EQ(tester.state.readings.recentReadingIndex, -1);
    EXPECT_EQ(tester.state.calibration.sealReadingIndex, (std::array<int, 2>{-1, -1}));
    EXPECT_EQ(tester.state.instruments.daqHandle, 1);  // the unit of the simulated rig
    EXPECT_EQ(tester.state.instruments.dioBoardNumber, 1);

    EXPECT_TRUE(form.visible);
    EXPECT_TRUE(form.maximized);
    EXPECT_FALSE(form.controlBox);
    EXPECT_EQ(form.caption, "Idle - ZDQ-M5 Gear Tester Software (2.10h)");
    // Without client2.yes there is no Show Center Distance, though the scale is in use.
    EXPECT_FALSE(form("mnuscd").visible);
    EXPECT_FALSE(form("mnuscd").enabled);
    // Seals on: the entry shown is Seals On.
    EXPECT_TRUE(form("mnusoff").visible);
    EXPECT_FALSE(form("mnuson").visible);
    EXPECT_TRUE(form("mnucseal").enabled);
    // Efficiency off: its caption, scale, legend and six graphs are gone.
    for (const char* name : {"Label11"}) EXPECT_FALSE(form(name).visible);
    EXPECT_FALSE(form("lrl", 4).visible);
    EXPECT_FALSE(form("lbl_wt", 1).visible);
    EXPECT_FALSE(form("lbl_wt", 4).visible);
    for (const char* graph : {"mnusge", "mnusgwe", "mnusgei", "mnusges", "mnusgwei", "mnusgome"}) {
        EXPECT_FALSE(form(graph).visible) << graph;
        EXPECT_FALSE(form(graph).enabled) << graph;
    }
    EXPECT_TRUE(form("mnusgw").visible);
    EXPECT_TRUE(form("lrl", 6).visible);  // sound on
    // These are hidden here. In the later tests the client markers show Label4 and lr 6, and the
    // second-thermocouple setting shows lrl 3.
    EXPECT_FALSE(form("Label4").visible);
    EXPECT_FALSE(form("lr", 6).visible);
    EXPECT_FALSE(form("lrl", 3).visible);
    // English units from the design; the unit captions are only rewritten for SI.
    EXPECT_EQ(form("lrl", 1).caption, "Torque (in-lb):");
    EXPECT_EQ(form("lrl", 2).caption, "Wear (in.):");
    // Idle as designed: Stop is the one menu disabled.
    EXPECT_FALSE(form("mnustp").enabled);
    for (const char* menu : {"mnusetup", "mnus", "mnug", "mnuc", "mnud", "mnue"})
        EXPECT_TRUE(form(menu).enabled) << menu;

    // The start-up writes both settings files when they are absent, and it does so without showing
    // a message.
    EXPECT_TRUE(installDir.exists("calib-m5.inp"));
    EXPECT_TRUE(installDir.exists("dflt-m5.inp"));
    EXPECT_TRUE(messages->empty());
}

TEST_F(StartupTest, FilesWrittenInAnEmptyFolderHoldTheFactoryValues) {
    struct Case {
        bool vs1sd;
        const char* calibration;
    };
    // The two cases differ only in the seventh line of calib-m5.inp, which vs1sd.yes changes.
    // Every line ends in CR LF, and a value below 1 is written without its leading zero.
    for (auto [vs1sd, calibration] : {Case{false,
                                           "81.0944\r\n-199.4922\r\n-83.47692\r\n206.647\r\n1.8\r\n32\r\n4.64\r\n."
                                           "452283464566929\r\n0\r\n0\r\n0\r\n0\r\n"},
                                      Case{true,
                                           "81.0944\r\n-199.4922\r\n-83.47692\r\n206.647\r\n1.8\r\n32\r\n5.6\r\n."
                                           "452283464566929\r\n0\r\n0\r\n0\r\n0\r\n"}}) {
        ShellFixture fresh;
        if (vs1sd) fresh.mark("vs1sd.yes");
        fresh.start();
        EXPECT_EQ(fresh.installDir.read("calib-m5.inp"), calibration) << "vs1sd " << vs1sd;
        // The default settings file has the same content whichever marker is present.
        EXPECT_EQ(fresh.installDir.read("dflt-m5.inp"), "english\r\n240\r\n.001\r\n1\r\n.125\r\nno\r\n158313\r\n0\r\n");
        EXPECT_TRUE(fresh.messages->empty());
    }
}

TEST_F(StartupTest, EachMarkerSwitchesItsOwnOption) {
    struct Case {
        const char* file;
        // A pointer to the member the marker sets, so one loop can read any option off
        // installation().
        bool InstallationOptions::*option;
        // The option's value when the marker is present; without the marker the option holds the
        // opposite value.
        bool whenPresent;
    };
    const Case cases[] = {
        {"ethernet.yes", &InstallationOptions::ethernetController, true},
        {"vs1sd.yes", &InstallationOptions::vs1sdOption, true},
        {"client1.yes", &InstallationOptions::client1Option, true},
        {"client2.yes", &InstallationOptions::client2Option, true},
        {"progwork.yes", &InstallationOptions::noHardwareMode, true},
        {"zdqwork.yes", &InstallationOptions::workshopOption, true},
        {"nodmc.yes", &InstallationOptions::noController, true},
        {"noscale.yes", &InstallationOptions::noCenterDistanceScale, true},
        {"aux_encoders.yes", &InstallationOptions::auxEncoders, true},
        {"backlash.yes", &InstallationOptions::backlashOption, true},
        {"raytek_k.yes", &InstallationOptions::raytekKType, true},
        {"nosound.yes", &InstallationOptions::soundEnabled, false},
        {"effic.yes", &InstallationOptions::efficiencyEnabled, true},
        {"noseals.yes", &InstallationOptions::sealsOn, false},
    };
    for (const auto& c : cases) {
        ShellFixture fresh;
        // ethernet.yes is given an address, because without one the start-up shows a message, as
        // the next test shows.
        fresh.mark(c.file, std::string(c.file) == "ethernet.yes" ? "127.0.0.1\r\n" : "");
        fresh.start();
        EXPECT_EQ(fresh.installation().*c.option, c.whenPresent) << c.file;
        // No other marker's option follows it.
        for (const auto& other : cases) {
            // progwork.yes is left out of the cross check because it also turns off sound,
            // efficiency and seals and sets noCenterDistanceScale, as
            // WithoutTheMachineSoundEfficiencyAndSealsAreOff shows.
            if (other.option == c.option || std::string(c.file) == "progwork.yes") continue;
            EXPECT_EQ(fresh.installation().*other.option, !other.whenPresent) << c.file << " sets " << other.file;
        }
    }
}

// One message, and the start-up does not go on to ask the controller it could not reach.
TEST_F(StartupTest, AControllerLinkThatFailsIsReportedOnceAndTheStartUpGoesOn) {
    mark("ethernet.yes");  // no address in it
    Form& form = start();
    EXPECT_TRUE(form.visible);
    // ASSERT rather than EXPECT, so back() is never read from an empty list.
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->back().title, "Controller address not usable");
    EXPECT_NE(messages->back().text.find("ethernet.yes file and re-run the program"), std::string::npos);
    EXPECT_FALSE(tester.state.programEnded);
}

TEST_F(StartupTest, MarkerNumbersAreReadByTheLeadingNumberRule) {
    struct Case {
        const char* file;
        const char* content;
        // Each case checks the options with its own lambda, so one loop covers markers whose
        // numbers land in different fields.
        std::function<void(const InstallationOptions&)> check;
    };
    const Case cases[] = {
        {"glentek.yes", "2.5\r\n",
         [](auto& in) {
             EXPECT_TRUE(in.glentekAmps);
             EXPECT_EQ(in.glentekValue, 2.5);
             // The marker also raises backlashProbeTorque from the standard 7 to 15.
             EXPECT_EQ(in.backlashProbeTorque, 15);
         }},
        {"amp_split.yes", "1.1, .2\r\n1.3,-.4\r\n",
         [](auto& in) {
             EXPECT_TRUE(in.ampSplit);
             // Each line gives one pair: the first numbers go to ampSplitA and the second to
             // ampSplitB. A space before a number or a missing leading zero is read as usual.
             EXPECT_EQ(in.ampSplitA, (std::array<double, 2>{1.1, 1.3}));
             EXPECT_EQ(in.ampSplitB, (std::array<double, 2>{0.2, -0.4}));
         }},
        {"amp_split.yes", "1.1,0.2\r\n",
         [](auto& in) {
             // With only one line, the second entry of each array stays 0.
             EXPECT_EQ(in.ampSplitA, (std::array<double, 2>{1.1, 0}));
             EXPECT_EQ(in.ampSplitB, (std::array<double, 2>{0.2, 0}));
         }},
        {"alarm.yes", "150 F\r\n",
         [](auto& in) {
             EXPECT_TRUE(in.alarmOption);
             // The number is read up to the first character that cannot belong to it, so "150 F"
             // gives 150.
             EXPECT_EQ(in.alarmValue, 150);
         }},
        {"alarm.yes", "hot\r\n",
         [](auto& in) {
             EXPECT_TRUE(in.alarmOption);
             // Text with no leading number reads as 0, yet the option is still on.
             EXPECT_EQ(in.alarmValue, 0);
         }},
        {"raytek.yes", "0,500\r\n",
         [](auto& in) {
             EXPECT_TRUE(in.raytekProbe);
             EXPECT_EQ(in.raytekLow, 0);
             // Both cases fit raytekScale = (second number - first) / 5: here (500 - 0) / 5 = 100,
             // and in the next case (212 - 32) / 5 = 36.
             EXPECT_EQ(in.raytekScale, 100);
         }},
        {"raytek.yes", "32abc\r\n212\r\n",
         [](auto& in) {
             // The second number may come on the next line, and "32abc" reads as 32.
             EXPECT_EQ(in.raytekLow, 32);
             EXPECT_EQ(in.raytekScale, 36);
         }},
        {"backlash.dat", "45, 2.5\r\n",
         [](auto& in) {
             EXPECT_EQ(in.backlashDat1, 45);
             EXPECT_EQ(in.backlashDat2, 2.5);
         }},
        {"zdq.hi", "220\r\n60000\r\n8192\r\n",
         [](auto& in) {
             EXPECT_EQ(in.irSenseResistorOhms, 220);
             EXPECT_EQ(in.rawDumpMinSeconds, 60000);
             EXPECT_EQ(in.countsPerRevolution, 8192);
         }},
    };
    for (const auto& c : cases) {
        // The same file appears in several cases, so the trace names both the file and its
        // content.
        SCOPED_TRACE(std::string(c.file) + " holding \"" + c.content + "\"");
        ShellFixture fresh;
        fresh.mark(c.file, c.content);
        fresh.start();
        c.check(fresh.installation());
        // Even the cases that read 0 show no message.
        EXPECT_TRUE(fresh.messages->empty());
    }
}

// The option holds without its number; the currents it would scale read 0, and the operator is
// told so once, before any test.
TEST_F(StartupTest, AGlentekMarkerWithoutCurrentScaleIsSaidOnce) {
    for (const char* content : {"", "0\r\n", "none\r\n"}) {
        SCOPED_TRACE(std::string("glentek.yes holding \"") + content + "\"");
        ShellFixture fresh;
        fresh.mark("glentek.yes", content);
        fresh.start();
        EXPECT_TRUE(fresh.installation().glentekAmps);
        EXPECT_EQ(fresh.installation().glentekValue, 0);
        EXPECT_EQ(fresh.installation().backlashProbeTorque, 15);
        // Whether the file is empty, holds 0 or holds text, exactly one warning is shown.
        ASSERT_EQ(fresh.messages->size(), 1u);
        EXPECT_EQ(fresh.messages->front().title, "WARNING!");
        EXPECT_NE(fresh.messages->front().text.find("glentek.yes holds no current scale"), std::string::npos);
        EXPECT_NE(fresh.messages->front().text.find("currents will read 0"), std::string::npos);
    }
}

TEST_F(StartupTest, ShortConstantFilesKeepTheStandardValuesForWhatTheyLackAndSaySoOnce) {
    mark("zdq.hi", "300\r\n");
    mark("backlash.dat", "45\r\n");
    start();
    // Each file gives only its first number; the others keep their standard values.
    EXPECT_EQ(installation().irSenseResistorOhms, 300);
    EXPECT_EQ(installation().rawDumpMinSeconds, 90000);
    EXPECT_EQ(installation().countsPerRevolution, 4096);
    EXPECT_EQ(installation().backlashDat1, 45);
    EXPECT_EQ(installation().backlashDat2, 1);
    // backlash.dat's warning comes before zdq.hi's even though zdq.hi was marked first, so the
    // order follows the start-up's reading and not the marking.
    ASSERT_EQ(messages->size(), 2u);
    EXPECT_EQ((*messages)[0],
              (ShownMessage{"WARNING!",
                            "The installation file backlash.dat holds only 1 of its 2 numbers.  The standard "
                            "values (30, 1) are used for what is missing."}));
    EXPECT_EQ((*messages)[1].text,
              "The installation file zdq.hi holds only 1 of its 3 numbers.  The standard values "
              "(247, 90000, 4096) are used for what is missing.");
}

// Blank lines, text and 0 all read as 0: 0 counts per revolution once divided the first reading.
TEST_F(StartupTest, ZdqHiValuesThatCannotBeRightKeepTheStandardValuesAndSaySoOnce) {
    struct Case {
        const char* content;
        std::array<double, 3> values;  // resistor, dump seconds, counts per revolution
        const char* fault;
    };
    const Case cases[] = {
        {"\n\n\n", {247, 90000, 4096}, "has unusable values as numbers 1, 2 and 3"},
        {"247\r\n90000\r\n0\r\n", {247, 90000, 4096}, "has an unusable value as number 3"},
        {"ohms,60000,8192\r\n", {247, 60000, 8192}, "has an unusable value as number 1"},
        {"1e999,-60000,8192\r\n", {247, 90000, 8192}, "has unusable values as numbers 1 and 2"},
        {"300\r\n0\r\n", {300, 90000, 4096}, "holds only 2 of its 3 numbers and has an unusable value as number 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        ShellFixture fresh;
        // Values may sit on separate lines or be separated by commas on one line, and bare "\n"
        // line ends count as line ends.
        fresh.mark("zdq.hi", c.content);
        fresh.start();
        const auto& in = fresh.installation();
        // Every value that is missing, text, 0, negative or too large for a double (1e999) falls
        // back to its standard value, while the usable values in the same file are kept:
        // "ohms,60000,8192" keeps 60000 and 8192.
        EXPECT_EQ((std::array<double, 3>{in.irSenseResistorOhms, in.rawDumpMinSeconds, in.countsPerRevolution}),
                  c.values);
        // The whole list is compared, so each content gives exactly one message that names every
        // fault; in the last case the shortage and the unusable value appear together.
        EXPECT_EQ(*fresh.messages,
                  (std::vector<ShownMessage>{{"WARNING!", std::string("The installation file zdq.hi ") + c.fault +
                                                              " (each must be a number above 0).  The standard values "
                                                              "(247, 90000, 4096) are used for what is missing or "
                                                              "unusable."}}));
    }
}

// A gain of 0 or of text would reach the drive modes: backlash.dat keeps its standard values
// for what is not a number above 0, as zdq.hi does.
TEST_F(StartupTest, BacklashDatValuesThatCannotBeRightKeepTheStandardValues) {
    // Both values fail: nan is not a number above 0 and -2 is below 0, so both standard values
    // (30, 1) stay.
    mark("backlash.dat", "nan\r\n-2\r\n");
    start();
    EXPECT_EQ(installation().backlashDat1, 30);
    EXPECT_EQ(installation().backlashDat2, 1);
    EXPECT_EQ(*messages, (std::vector<ShownMessage>{{"WARNING!",
                                                     "The installation file backlash.dat has unusable values "
                                                     "as numbers 1 and 2 (each must be a number above 0).  "
                                                     "The standard values (30, 1) are used for what is "
                                                     "missing or unusable."}}));
}

TEST_F(StartupTest, AltColorChangesOnlyTheColoursItLists) {
    struct Case {
        const char* content;
        std::array<int, 6> colors;
        std::array<std::string, 6> names;
    };
    // Each number,name pair fills the next entry starting from 1. Entry 0 keeps 0 and an empty
    // name, and entries that no pair reaches keep their standard values.
    const Case cases[] = {
        {"4,\"dark red\"\r\n1,navy\r\n", {0, 4, 1, 12, 11, 5}, {"", "dark red", "navy", "red", "cyan", "magenta"}},
        // A trailing colour number without its name changes the number alone.
        {"4,darkred\r\n7\r\n", {0, 4, 7, 12, 11, 5}, {"", "darkred", "green", "red", "cyan", "magenta"}},
        {"1,a,2,b,3,c,4,d,5,e,6,f\r\n", {0, 1, 2, 3, 4, 5}, {"", "a", "b", "c", "d", "e"}},
    };
    for (const auto& c : cases) {
        ShellFixture fresh;
        fresh.mark("altcolor.yes", c.content);
        fresh.start();
        // In the third case six pairs meet five free entries, so the sixth pair, 6 and f, is
        // dropped. A quoted name loses its quotes and keeps its space.
        EXPECT_EQ(fresh.installation().plotColor, c.colors) << c.content;
        EXPECT_EQ(fresh.installation().plotColorName, c.names) << c.content;
    }
}

TEST_F(StartupTest, WithoutTheMachineSoundEfficiencyAndSealsAreOff) {
    mark("progwork.yes");
    mark("effic.yes");
    Form& form = start();
    // progwork.yes turns efficiency off even though effic.yes is present, and it makes the
    // installation count as having no scale.
    EXPECT_TRUE(installation().noHardwareMode);
    EXPECT_TRUE(installation().noCenterDistanceScale);
    EXPECT_FALSE(installation().soundEnabled);
    EXPECT_FALSE(installation().efficiencyEnabled);
    EXPECT_FALSE(installation().sealsOn);
    EXPECT_FALSE(form("lrl", 6).visible);
    EXPECT_FALSE(form("mnusge").visible);
    // The seal menu still names the file's state, and the seal lines in force are zero.
    EXPECT_TRUE(form("mnusoff").visible);
    EXPECT_FALSE(form("mnucseal").enabled);
    EXPECT_FALSE(form("mnuscd").visible);
}

TEST_F(StartupTest, WithoutTheMachineShowCenterDistanceStaysOutOfTheMenuStates) {
    mark("progwork.yes");
    mark("client2.yes");
    Form& form = start();
    // Unlike noscale.yes, the no-scale state that progwork.yes brings does not hide Show Center
    // Distance.
    EXPECT_TRUE(form("mnuscd").visible);
    EXPECT_TRUE(form("mnuscd").enabled);
    // setMenusEnabled turns the menus off but leaves mnuscd enabled.
    setMenusEnabled(tester, false, false, false);
    EXPECT_TRUE(form("mnuscd").enabled);
    EXPECT_FALSE(form("mnus").enabled);
}

TEST_F(StartupTest, ClientOptionsShowCyclesAndCenterDistance) {
    mark("client1.yes");
    mark("client2.yes");
    Form& form = start();
    EXPECT_TRUE(form("Label4").visible);
    EXPECT_TRUE(form("lr", 6).visible);
    EXPECT_TRUE(form("mnuscd").visible);
    EXPECT_TRUE(form("mnuscd").enabled);

    // A second fixture, so that noscale.yes is tried alongside client2.yes without client1.yes.
    ShellFixture noScale;
    noScale.mark("client2.yes");
    noScale.mark("noscale.yes");
    Form& other = noScale.start();
    // noscale.yes hides the entry even with client2.yes present.
    EXPECT_FALSE(other("mnuscd").visible);
    EXPECT_FALSE(other("mnuscd").enabled);
}

// The encoder's board is set up (8 on port C high) where the installation has a scale and a
// machine, and left alone otherwise.
TEST_F(StartupTest, TheEncoderBoardIsOpenedWhereThereIsAScale) {
    for (const char* marker : {"", "noscale.yes", "progwork.yes"}) {
        ShellFixture fx;
        if (*marker) fx.mark(marker);
        fx.start();
        // written returns -1 where nothing was written, so a marker that removes the scale or the
        // machine leaves the board untouched.
        EXPECT_EQ(fx.rig.devices.digitalIo.written(13), *marker ? -1 : 8) << marker;
        EXPECT_TRUE(fx.messages->empty()) << marker;
    }
}

TEST_F(StartupTest, EfficiencyShowsItsLabelsAndGraphs) {
    mark("effic.yes");
    Form& form = start();
    EXPECT_TRUE(form("lrl", 4).visible);
    EXPECT_TRUE(form("Label11").visible);
    // With effic.yes, the shared Label11 carries the efficiency caption.
    EXPECT_EQ(form("Label11").caption, "Efficiency (%)");
    EXPECT_TRUE(form("mnusgome").visible);
    EXPECT_TRUE(form("mnusgome").enabled);
}

TEST_F(StartupTest, SecondThermocoupleTakesTheFreeScaleOrGivesWayToEfficiency) {
    // The factory settings file with its sixth line changed from no to extra, which turns the
    // second thermocouple on.
    const std::string extra = "english\r\n240\r\n.001\r\n1\r\n.125\r\nextra\r\n158313\r\n0\r\n";
    {
        ShellFixture fresh;
        fresh.mark("client2.yes");
        fresh.mark("dflt-m5.inp", extra);
        Form& form = fresh.start();
        EXPECT_TRUE(form("lrl", 3).visible);
        EXPECT_TRUE(form("lr", 7).visible);
        EXPECT_TRUE(form("lbl_wt", 1).visible);
        EXPECT_TRUE(form("lbl_wt", 4).visible);
        // Without efficiency, the second temperature takes over Label11 and the scale labels.
        EXPECT_TRUE(form("Label11").visible);
        EXPECT_EQ(form("Label11").caption, "2nd Temp (°F)");
        EXPECT_TRUE(fresh.messages->empty());
    }
    {
        ShellFixture fresh;
        fresh.mark("client2.yes");
        fresh.mark("effic.yes");
        fresh.mark("dflt-m5.inp", extra);
        Form& form = fresh.start();
        EXPECT_TRUE(form("lrl", 3).visible);
        EXPECT_EQ(form("Label11").caption, "Efficiency (%)");
        // With both on, efficiency keeps Label11, lrl 3 stays shown, and a single notice says the
        // second temperature will not be plotted.
        EXPECT_EQ(*fresh.messages,
                  (std::vector<ShownMessage>{{"NOTICE",
                                              "Efficiency and 2nd TC are both active.  Efficiency will be "
                                              "plotted and 2nd TC will not be plotted."}}));
    }
}

TEST_F(StartupTest, UnitCaptionsFollowTheDefaultSettings) {
    struct Case {
        const char* firstLine;
        const char* torque;
        const char* wear;
        const char* limit;
        const char* temperature;
    };
    for (const auto& c : {Case{"metric", "Torque (N-m):", "Wear (mm.):", "Limit (mm.):", "Temp (°C):"},
                          Case{"english", "Torque (in-lb):", "Wear (in.):", "Limit (in.):", "Temp (°F):"},
                          Case{"Metric", "Torque (in-lb):", "Wear (in.):", "Limit (in.):", "Temp (°F):"}}) {
        ShellFixture fresh;
        // Only the first line varies, and it is matched case-sensitively, so "Metric" falls back
        // to the English captions.
        fresh.mark("dflt-m5.inp", std::string(c.firstLine) + "\r\n240\r\n.001\r\n1\r\n.125\r\nno\r\n158313\r\n0\r\n");
        Form& form = fresh.start();
        EXPECT_EQ(form("lrl", 1).caption, c.torque) << c.firstLine;
        EXPECT_EQ(form("lrl", 2).caption, c.wear) << c.firstLine;
        EXPECT_EQ(form("spdl", 2).caption, c.limit) << c.firstLine;
        EXPECT_EQ(form("lrl", 5).caption, c.temperature) << c.firstLine;
    }
}

TEST_F(StartupTest, InterruptedTestIsAnnouncedNamedFromItsSetUpAndArchived) {
    const ShownMessage warning{"WARNING!",
                               "The last test had not been stopped properly.  The files are being renamed.  If the "
                               "test was not complete, you will need to assign a new filename and start a new test."};
    // A leftover m1.run marks a test that was not stopped properly, and the first quoted field of
    // m1.stp names it.
    mark("m1.run", " 46027.5 , 1\r\n");
    mark("m1.stp", "\"spur-17\",\"J. Doe\"\r\n20,20\r\n");
    start();
    EXPECT_EQ(*messages, std::vector<ShownMessage>{warning});
    EXPECT_EQ(tester.state.testSetup[0][0], "spur-17");
    // The run file is moved into a folder named after the test, as .../spur-17/spur-17.run, and
    // m1.run is gone from the installation folder.
    EXPECT_EQ(installDir.read("1-2026/spur-17/spur-17.run"), " 46027.5 , 1\r\n");
    EXPECT_FALSE(installDir.exists("m1.run"));

    // Without m1.stp the test gets a name of its own, which the operator is told; the missing
    // set-up file is the one file the archive lacks.
    ShellFixture withoutSetup;
    withoutSetup.mark("m1.run");
    withoutSetup.start();
    // The name the start-up makes when m1.stp cannot give one.
    const std::string made = "recovered-20260105-1200";
    // Three messages, in this order: the interrupted-test warning, the made name, and an error for
    // the files that could not all be saved, since the set-up file is missing.
    EXPECT_EQ(*withoutSetup.messages,
              (std::vector<ShownMessage>{
                  warning,
                  {"WARNING!",
                   "m1.stp does not give a valid name for the last test.  Its files are archived under the name " +
                       made + "."},
                  {"ERROR!",
                   "Problem with saving the files to the proper storage location.  You will need to manually rename "
                   "and move the files."}}));
    EXPECT_EQ(withoutSetup.tester.state.testSetup[0][0], made);
    // The run file is still archived, under the made name.
    EXPECT_TRUE(withoutSetup.installDir.exists("1-2026/" + made + "/" + made + ".run"));
}

// An aid's file that the system refuses (a credentials name longer than a file name may be)
// costs that aid alone, reported as its file's problem; the interrupted test is archived
// before any aid's file is looked at.
TEST_F(StartupTest, AnAidsFileTheSystemRefusesIsThatFilesProblemAndTheRecoveryComesFirst) {
    mark("m1.run", " 46027.5 , 1\r\n");
    mark("m1.stp", "\"spur-17\",\"J. Doe\"\r\n");
    const std::string longName(300, 'c');
    // The third quoted field of mqtt.inp is a 300-character name, longer than the system accepts
    // as a file name.
    mark("mqtt.inp", "\"localhost:1883\",\"rig\",\"" + longName + "\"\r\n");
    start();
    // Exactly two messages, the recovery's warning first and then the telemetry warning; the
    // archive is still written and the program keeps running.
    ASSERT_EQ(messages->size(), 2u);
    EXPECT_TRUE((*messages)[0].text.starts_with("The last test had not been stopped properly.")) << (*messages)[0].text;
    EXPECT_EQ((*messages)[1].title, "WARNING!");
    EXPECT_TRUE((*messages)[1].text.starts_with("Remote telemetry is off: " + longName +
                                                ": the credentials file cannot be looked at ("))
        << (*messages)[1].text;
    EXPECT_TRUE(installDir.exists("1-2026/spur-17/spur-17.run"));
    EXPECT_FALSE(tester.state.programEnded);
}

// An archiving cut short after m1.run had gone (m1.arc still there) is finished by the start-up,
// which says so.
TEST_F(StartupTest, AnArchivingCutShortIsFinishedAndTold) {
    // m1.arc names the test and the folder it was being moved to. The run file is already there,
    // and the set-up file was left as a .tmp.
    mark("m1.arc", "spur-17\r\nC:\\gear_tester\\12-2025\\spur-17\\\r\n0\r\n\r\n");
    mark("m1.stp", "\"spur-17\",\"J. Doe\"\r\n");
    mark("m1.ful", "Date/Time\r\n 46020.5 , 1\r\n");
    std::filesystem::create_directories(installDir / "12-2025/spur-17");
    mark("12-2025/spur-17/spur-17.run", " 46020.5 , 1\r\n");
    mark("12-2025/spur-17/spur-17.stp.tmp");
    start();
    // The message gives the folder exactly as m1.arc wrote it.
    EXPECT_EQ(*messages, (std::vector<ShownMessage>{
                             {"WARNING!",
                              "The archiving of the last test, spur-17, had been cut short.  It has been finished: its "
                              "files are in C:\\gear_tester\\12-2025\\spur-17\\."}}));
    // The start-up moves m1.ful into the folder, writes the set-up file from m1.stp, removes the
    // .tmp, m1.arc and m1.ful, and records the name and folder in stp_location.inp.
    EXPECT_EQ(installDir.read("12-2025/spur-17/spur-17.ful"), "Date/Time\r\n 46020.5 , 1\r\n");
    EXPECT_EQ(installDir.read("12-2025/spur-17/spur-17.stp"), "\"spur-17\",\"J. Doe\"\r\n");
    EXPECT_FALSE(installDir.exists("12-2025/spur-17/spur-17.stp.tmp"));
    EXPECT_FALSE(installDir.exists("m1.arc"));
    EXPECT_FALSE(installDir.exists("m1.ful"));
    EXPECT_EQ(installDir.read("stp_location.inp"), "\"spur-17\", \"C:\\gear_tester\\12-2025\\spur-17\\\"\r\n");
}

}  // namespace
}  // namespace gt
