// The controller's program language: download, threads, labels, waits, variables, conditional
// jumps, stop and motor off, and the lost-link routine, run against the rig's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/controller/controller_interpreter.h"

namespace gt::sim {
namespace {

// Bundles a rig, an interpreter bound to it and the clock in seconds, which starts at 100 s rather
// than zero.
struct Controller {
    SimulatedRig rig{7};
    ControllerInterpreter interpreter{rig};
    double t = 100;
    // Sends one line at the current clock and keeps only the reply text: ":" for acceptance, "?"
    // for refusal, or data followed by "\r\n:".
    std::string operator()(const std::string& line) { return interpreter.execute(line, t).text; }
    // Downloads the lines as the program; values are told as whole numbers.
    void download(const std::vector<std::string>& lines) {
        ASSERT_EQ((*this)("VF 10.0"), ":");
        // DL opens the download, each program line must be accepted with ":", and a lone backslash
        // closes it; a failing ASSERT only returns from this helper, so the caller's later checks
        // show the fallout.
        ASSERT_EQ((*this)("DL"), ":");
        for (const auto& line : lines) ASSERT_EQ((*this)(line), ":") << line;
        ASSERT_EQ((*this)("\\"), ":");
    }
    // Time passes with no command arriving, as between a server's commands.
    void pass(double seconds) {
        // The clock must rise first, because advance is handed the new absolute time, not a
        // duration; only advance moves the threads on between commands.
        t += seconds;
        interpreter.advance(t);
    }
};

struct ProgramCase {
    const char* what;
    std::vector<std::string> program;
    double seconds;        // how long it runs after "XQ #A"
    const char* question;  // asked with MG afterwards
    const char* answer;
    const char* refusal;  // what TC1 says afterwards ("0 " when nothing was refused)
};

TEST(ControllerProgram, RunsProgramsAgainstTheRigsClock) {
    // Worked cases: the counter loop waits 100 ms five times and falls through when N<5 fails at
    // N=5; arithmetic runs left to right, 2+3=5, *4=20, -6=14, /2=7; among the conditions only
    // 5<=4 is false, so V=V+1 alone runs and V ends at 1; the 0.4 s case stops inside its 500 ms
    // wait.
    const std::vector<ProgramCase> cases{
        {"a counter in a waiting loop", {"#A", "N=0", "#L", "N=N+1", "WT 100", "JP #L,N<5", "EN"}, 1, "N", "5", "0 "},
        {"a wait measured on the controller's clock",
         {"#A", "T0=TIME", "WT 250", "T1=TIME-T0;EN"},
         1,
         "T1",
         "250",
         "0 "},
        {"a wait not yet over", {"#A", "V=1", "WT 500", "V=2", "EN"}, 0.4, "V", "1", "0 "},
        {"arithmetic left to right", {"#A", "V=2+3*4-6/2", "EN"}, 0.1, "V", "7", "0 "},
        {"conditions <> >= <= =",
         {"#A", "V=0", "JP #B,3<>4", "V=9", "#B", "JP #C,4>=4", "V=9", "#C", "JP #D,5<=4", "V=V+1", "#D",
          "JP #E,-2=0-2", "V=9", "#E", "EN"},
         0.1,
         "V",
         "1",
         "0 "},
        {"a thread running off the end of the program", {"#A", "V=3"}, 0.1, "_XQ0", "-1", "0 "},
        {"a jump to a missing label halts the thread",
         {"#A", "V=1", "JP #NOWHERE", "V=2"},
         0.1,
         "V",
         "1",
         "40 Label not found"},
        {"an undefined variable halts the thread", {"#A", "V=W+1", "EN"}, 0.1, "_XQ0", "-1", "42 Variable not defined"},
        {"an unknown command halts the thread", {"#A", "ZZ", "EN"}, 0.1, "_XQ0", "-1", "1 Unrecognized command"},
        {"an endless loop without a wait costs time, not a hang", {"#A", "JP #A"}, 1, "_XQ0", "0", "0 "},
    };
    // A fresh Controller per case keeps variables, threads and the last refusal from carrying into
    // the next case.
    for (const auto& c : cases) {
        Controller controller;
        controller.download(c.program);
        EXPECT_EQ(controller("XQ #A"), ":") << c.what;
        controller.pass(c.seconds);
        EXPECT_EQ(controller(std::string("MG ") + c.question), std::string(c.answer) + "\r\n:") << c.what;
        // TC1 reports the last refusal's code and text, which a program's own errors set just as
        // typed commands do.
        EXPECT_EQ(controller("TC1"), std::string(c.refusal) + "\r\n:") << c.what;
    }
}

TEST(ControllerProgram, RefusesWhatOnlyAProgramMayDoAndBadStarts) {
    Controller c;
    // The program holds #A, so XQ #B fails on its label alone.
    c.download({"#A", "WT 10", "EN"});
    for (auto [command, reason] :
         std::vector<std::pair<const char*, const char*>>{{"WT 10", "41 Only valid in a program"},
                                                          {"JP #A", "41 Only valid in a program"},
                                                          {"XQ #B", "40 Label not found"},
                                                          {"XQ #A,4", "43 Thread number out of range"},
                                                          {"MG NOVAR", "42 Variable not defined"},
                                                          {"kp=1", "1 Unrecognized command"}}) {
        // Each refused command answers only "?", and TC1 then names the reason; lowercase kp=1 is
        // not recognized.
        EXPECT_EQ(c(command), "?") << command;
        EXPECT_EQ(c("TC1"), std::string(reason) + "\r\n:") << command;
    }
}

TEST(ControllerProgram, ThreadsRunSideBySideAndHaltEachOther) {
    Controller c;
    // Thread 0 counts every 100 ms from #A; thread 1 runs #B, halts thread 0 after 350 ms and then
    // ends, so both report -1.
    c.download({"#A", "N=0", "#L", "N=N+1", "WT 100", "JP #L", "#B", "WT 350", "HX 0", "EN"});
    c("XQ #A");
    c("XQ #B,1");
    c.pass(2);
    EXPECT_EQ(c("MG N"), "4\r\n:");  // counted at 0, 100, 200 and 300 ms
    EXPECT_EQ(c("MG _XQ0"), "-1\r\n:");
    EXPECT_EQ(c("MG _XQ1"), "-1\r\n:");
    // Restarting #A sets N to 0 and counts once straight away; HX with no thread halts it before
    // its first wait ends, leaving N at 1.
    c("XQ #A");
    c("HX");
    c.pass(1);
    EXPECT_EQ(c("MG N"), "1\r\n:");
}

TEST(ControllerProgram, StopsTheAxesAndSwitchesTheMotorsOffOnItsOwn) {
    Controller c;
    for (const char* command : {"SH", "JG 5000,-5000", "BG"}) c(command);
    c.download({"#A", "WT 500", "ST", "WT 300", "MO", "EN"});
    c("XQ #A");
    // At 0.4 s the program is still in its first 500 ms wait.
    c.pass(0.4);
    EXPECT_EQ(c("TS"), "140, 140\r\n:");  // still jogging, motors on
    c.pass(1);
    EXPECT_EQ(c("TS"), "44, 44\r\n:");  // at rest, motors off
    EXPECT_EQ(c("TV"), "0, 0\r\n:");
}

TEST(ControllerProgram, ALostLinkRunsTheLinkLostRoutineWhenThereIsOne) {
    Controller c;
    c.download({"#A", "V=0", "EN"});
    c("XQ #A");
    // With no #LINKLOST label in the program, a lost link runs nothing and V stays 0.
    c.interpreter.linkLost(c.t);
    EXPECT_EQ(c("MG V"), "0\r\n:");

    // A new download replaces the program; with no time passed after linkLost, V reads 7, and
    // thread 3 reports -1.
    c.download({"#LINKLOST", "V=7", "EN"});
    c.interpreter.linkLost(c.t);
    EXPECT_EQ(c("MG V"), "7\r\n:");
    EXPECT_EQ(c("MG _XQ3"), "-1\r\n:");
}

}  // namespace
}  // namespace gt::sim
