/*
 * Checks the main window that buildMainWindow builds: its menu captions and shortcuts, the
 * design's control positions shifted below the state banner, how setMenusEnabled switches groups
 * of menus, and the commands behind the entries. MainWindowTest joins the gtest fixture with
 * ShellFixture, so each test has an empty installation folder and its messages answered. choose
 * clicks a menu entry through the host, as a user would. Several tests write marker files before
 * start(), then read the files that the menu commands write back into the installation folder.
 */
#include <gtest/gtest.h>

#include "core/form_events.h"
#include "shell/shell_fixture.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace gt {
namespace {

using testing::ShellFixture;
using testing::ShownMessage;

// Gives the captions of the entries directly under one menu, in their order. An empty menu name
// gives the top-level entries of the menu bar.
std::vector<std::string> captionsUnder(const Form& form, const std::string& menu) {
    std::vector<std::string> captions;
    for (const Control* entry : form.menusUnder(menu)) captions.push_back(entry->caption);
    return captions;
}

struct MainWindowTest : ::testing::Test, ShellFixture {
    void choose(Form& form, const std::string& menu) { clickControl(host, form, form(menu)); }
};

TEST_F(MainWindowTest, MenuBarHasItsEntriesInOrderWithTheirAccessKeys) {
    auto form = buildMainWindow(tester);
    EXPECT_EQ(
        captionsUnder(*form, ""),
        (std::vector<std::string>{"Gears Set&up", "Sta&rt", "Sto&p", "S&how Center Distance", "Saved &Graphs",
                                  "&Calibrate", "&Lab", "&View", "&Defaults", "No S&eals", "S&eals On", "E&xit"}));
    EXPECT_EQ(captionsUnder(*form, "mnulab"),
              (std::vector<std::string>{"Event &Log", "Test &Catalogue", "Test &Report"}));
    EXPECT_EQ(captionsUnder(*form, "mnuview"),
              (std::vector<std::string>{"Zoom &In", "Zoom &Out", "&Actual Size (100 %)"}));
    // Zoom In carries two shortcuts in one string, separated by a semicolon.
    EXPECT_EQ((*form)("mnuzin").shortcut, "Ctrl+=; Ctrl++");
    EXPECT_EQ((*form)("mnuzout").shortcut, "Ctrl+-");
    EXPECT_EQ((*form)("mnuzact").shortcut, "Ctrl+0");
    EXPECT_EQ(captionsUnder(*form, "mnusetup"), (std::vector<std::string>{"&Basklash"}));
    EXPECT_EQ(captionsUnder(*form, "mnug"),
              (std::vector<std::string>{"&Wear", "&Efficiency", "&IRTemperature", "&Sound", "We&ar/Efficiency",
                                        "Wea&r/IRTemperature", "Wear/S&ound", "E&fficiency/IRTemperature",
                                        "Eff&iciency/Sound", "IRTe&mperature/Sound", "Wear/Efficie&ncy/IRTemperature",
                                        "Wear/IRTem&perature/Sound", "&One parameter/Multiple Tests", "E&xport"}));
    EXPECT_EQ(captionsUnder(*form, "mnugx"), (std::vector<std::string>{"To &CSV...", "To &HDF5..."}));
    EXPECT_EQ(captionsUnder(*form, "mnusgom"),
              (std::vector<std::string>{"&Wear", "&Efficiency", "&IRTemperature", "&Sound"}));
    EXPECT_EQ(captionsUnder(*form, "mnuc"),
              (std::vector<std::string>{"&Left Motor Torque", "&Right Motor Torque", "Se&al Torque",
                                        "Reset &Zero Center Distance", "&Show Temperature"}));
    // The efficiency graphs the start-up hides are found by these names.
    for (const char* name : {"mnusge", "mnusgwe", "mnusgei", "mnusges", "mnusgwei"})
        EXPECT_NE((*form)(name).caption.find("ff"), std::string::npos) << name;
    // The single-parameter Efficiency entry sits under One parameter/Multiple Tests rather than at
    // the top level of Saved Graphs.
    EXPECT_EQ((*form)("mnusgome").parent, "mnusgom");
    EXPECT_EQ((*form)("mnusgome").caption, "&Efficiency");
}

TEST_F(MainWindowTest, ControlsStandWhereTheDesignPutsThem) {
    auto form = buildMainWindow(tester);
    struct Place {
        const char* name;
        int index;
        int left;
        int top;
    };
    for (auto [name, index, left, top] :
         {Place{"tei", -1, 1680, 60}, Place{"tsa", -1, 8760, 60}, Place{"lr", 3, 1440, 1920},
          Place{"lr", 7, 1560, 3360}, Place{"spdl", 2, 3000, 1560}, Place{"spd", 2, 3960, 1560},
          Place{"action_stat", -1, 5040, 1200}, Place{"Abort", -1, 5040, 2640}, Place{"pic2", -1, 1320, 3960},
          Place{"Label15", -1, 4080, 7560}}) {
        // An index of -1 names a single control; any other index picks one member of a control
        // array, such as lr(3).
        const auto& rect = (*form)(name, index).rect;
        EXPECT_EQ(rect.left, left) << name << index;
        // The design's fields stand below the state banner.
        EXPECT_EQ(rect.top, top + bannerRoom) << name << index;
    }
    EXPECT_EQ((*form)("phase").rect.top, 60);
    EXPECT_EQ((*form)("phase").font.size, 14);
    EXPECT_EQ((*form)("pic2").rect.width, 10455);
    EXPECT_EQ((*form)("lbl_wt", 0).foreColor, colors::red);
    EXPECT_EQ((*form)("Label11").foreColor, colors::blue);
    EXPECT_EQ((*form)("Label3").foreColor, colors::magenta);
    EXPECT_FALSE((*form)("Abort").visible);
    EXPECT_FALSE((*form)("Abort").enabled);
    EXPECT_FALSE((*form)("rta1").visible);
    EXPECT_FALSE((*form)("rta4").visible);
}

TEST_F(MainWindowTest, MenuStatesEnableExactlyTheirMenus) {
    mark("client2.yes");
    Form& form = start();
    struct State {
        const char* name;
        bool general, stop, graphs;
    };
    for (auto [name, general, stop, graphs] :
         {State{"busy", false, false, false}, State{"test running", false, true, true},
          State{"idle", true, false, true}}) {
        // The three flags are the general commands, Stop and Saved Graphs. Busy disables all
        // three, a running test allows only Stop and Saved Graphs, and idle allows everything
        // except Stop.
        setMenusEnabled(tester, general, stop, graphs);
        for (const char* menu : {"mnus", "mnue", "mnuc", "mnud", "mnusetup", "mnuscd"})
            EXPECT_EQ(form(menu).enabled, general) << name << " " << menu;
        EXPECT_EQ(form("mnustp").enabled, stop) << name;
        EXPECT_EQ(form("mnug").enabled, graphs) << name;
        // The seal entries keep their state whatever the menus do.
        EXPECT_TRUE(form("mnusoff").enabled) << name;
        EXPECT_FALSE(form("mnuson").enabled) << name;
    }
    // Saved Graphs leaves the states once it is no longer managed.
    installation().graphsMenuManaged = false;
    setMenusEnabled(tester, false, false, false);
    EXPECT_TRUE(form("mnug").enabled);
}

TEST_F(MainWindowTest, SealSettingSurvivesARestart) {
    // The calibration file has twelve lines. The checks below read its 9th and 11th values (.0002
    // and .0003) as the active seal slopes and its 10th and 12th values (.1 and -.2) as the seal
    // torque intercepts.
    mark("calib-m5.inp", "81\r\n-199\r\n-83\r\n206\r\n1.8\r\n32\r\n4.64\r\n.45\r\n.0002\r\n.1\r\n.0003\r\n-.2\r\n");
    Form& form = start();
    const auto& calibration = tester.state.calibration;
    EXPECT_EQ(calibration.activeSealSlope, (std::array<double, 2>{0.0002, 0.0003}));

    choose(form, "mnusoff");  // Seals On: the operator switches seals off
    EXPECT_FALSE(installation().sealsOn);
    EXPECT_EQ(installDir.read("noseals.yes"), "no seals\r\n");
    EXPECT_TRUE(form("mnuson").visible);
    EXPECT_FALSE(form("mnusoff").visible);
    EXPECT_FALSE(form("mnucseal").enabled);
    // Switching seals off zeroes the active slope and intercept but keeps the calibrated
    // intercepts, so switching seals back on later can restore {0.1, -0.2} from them.
    EXPECT_EQ(calibration.activeSealSlope, (std::array<double, 2>{0, 0}));
    EXPECT_EQ(calibration.activeSealIntercept, (std::array<double, 2>{0, 0}));
    EXPECT_EQ(calibration.sealTorqueIntercept, (std::array<double, 2>{0.1, -0.2}));

    // A second fixture on the same installation folder starts the program again, and that start-up
    // reads the noseals.yes marker the first one left.
    ShellFixture restarted;
    restarted.installation().installDir = installDir.path().string();
    Form& again = restarted.start();
    EXPECT_FALSE(restarted.installation().sealsOn);
    EXPECT_TRUE(again("mnuson").visible);
    EXPECT_FALSE(again("mnucseal").enabled);

    clickControl(restarted.host, again, again("mnuson"));  // No Seals: back on
    EXPECT_TRUE(restarted.installation().sealsOn);
    EXPECT_FALSE(installDir.exists("noseals.yes"));
    EXPECT_TRUE(again("mnusoff").visible);
    EXPECT_TRUE(again("mnucseal").enabled);
    EXPECT_EQ(restarted.tester.state.calibration.activeSealIntercept, (std::array<double, 2>{0.1, -0.2}));
    EXPECT_TRUE(messages->empty());
    EXPECT_TRUE(restarted.messages->empty());
}

TEST_F(MainWindowTest, SealsOnKeepsAnExistingMarkerAsItIs) {
    Form& form = start();
    // The marker is written after start-up, so the seal state in memory is still on. The click
    // must then leave the hand-written file as it is rather than rewrite it.
    mark("noseals.yes", "written by hand\r\n");
    choose(form, "mnusoff");
    EXPECT_EQ(installDir.read("noseals.yes"), "written by hand\r\n");
}

TEST_F(MainWindowTest, TheStartShowsTheWindowsAtTheZoomKeptAndViewChangesIt) {
    mark("zoom.txt", "150\r\n");
    Form& form = start();
    EXPECT_EQ(windows.zoomPercent(), 150);
    choose(form, "mnuzin");
    // Zoom In takes 150 % to 175 %, and each change is written to zoom.txt straight away.
    EXPECT_EQ(windows.zoomPercent(), 175);
    EXPECT_EQ(installDir.read("zoom.txt"), "175\r\n");
    choose(form, "mnuzact");
    EXPECT_EQ(installDir.read("zoom.txt"), "100\r\n");
    EXPECT_FALSE(form("mnuzout").enabled) << "nothing below 100 %";
}

TEST_F(MainWindowTest, EveryMenuEntryHasItsCommand) {
    Form& form = start();
    // Only leaf entries, those with no menu under them, must carry a click handler; menus that
    // hold other entries are not checked.
    for (const auto& control : form.controls())
        if (control->kind == ControlKind::Menu && form.menusUnder(control->name).empty())
            EXPECT_TRUE(control->onClick) << control->name;
}

TEST_F(MainWindowTest, ExitEndsTheProgramUnlessATestIsRunning) {
    Form& form = start();
    // The flags false, true, true give the state of a running test, in which Exit is refused. Once
    // the general commands are enabled again, Exit ends the program.
    setMenusEnabled(tester, false, true, true);
    choose(form, "mnue");
    EXPECT_FALSE(tester.state.programEnded);
    setMenusEnabled(tester, true, false, true);
    choose(form, "mnue");
    EXPECT_TRUE(tester.state.programEnded);
}

}  // namespace
}  // namespace gt
