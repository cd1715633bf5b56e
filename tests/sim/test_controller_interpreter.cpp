/*
 * Tests the simulated motion controller's command interpreter, one line at a time. Each Controller
 * pairs a SimulatedRig with an interpreter and a clock t that is passed with every line, so a test
 * moves time on by raising t between lines, and motion and recordings advance only then. A line
 * that succeeds answers ':' after any value and CR LF; one that fails answers '?', and TC1 then
 * gives the error's number and text. Every line and its answer also go into a numbered log.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "sim/controller/controller_command_table.h"
#include "sim/controller/controller_interpreter.h"

namespace gt::sim {
namespace {

// One line to send and the exact answer expected.
struct Exchange {
    const char* command;
    const char* answer;
};

// A controller with its clock at `t`, run command by command.
struct Controller {
    SimulatedRig rig{7};
    ControllerInterpreter interpreter{rig};
    double t = 100;
    // Returns only the answer text, leaving out the rest of what execute gives back.
    std::string operator()(const std::string& line) { return interpreter.execute(line, t).text; }
};

TEST(ControllerInterpreter, AnswersInTheControllersReplyFormat) {
    Controller c;
    // Each pair depends on the ones before it. KP 6,7 sets X and Y together, AC25000 with no '='
    // sets X, and after VF 10.0 MG prints 2.6 rounded to 3. An error's number stays for TC1 and TC
    // to read until another error replaces it, and lines are case-sensitive, so kpx=1 is refused.
    for (auto [command, answer] : std::vector<Exchange>{{"KPX=.375", ":"},
                                                        {"KPX=?", "0.3750\r\n:"},
                                                        {"KP 6,7", ":"},
                                                        {"KP ?,?", "6.0000, 7.0000\r\n:"},
                                                        {"AC25000", ":"},
                                                        {"ACX=?", "25000\r\n:"},
                                                        {"OFY=-3.2", ":"},
                                                        {"OFY=?", "-3.2000\r\n:"},
                                                        {"JGX=-6826", ":"},
                                                        {"JGX=?", "-6826\r\n:"},
                                                        {"TPX", "0\r\n:"},
                                                        {"TP", "0, 0\r\n:"},
                                                        {"TSX", "44\r\n:"},
                                                        {"SHX", ":"},
                                                        {"TSX", "12\r\n:"},
                                                        {"MG \"hello\"", "hello\r\n:"},
                                                        {"VF 10.0", ":"},
                                                        {"MG 2.6", "3\r\n:"},
                                                        {"DPX=-2147483648;", ":"},
                                                        {"TPX", "-2147483648\r\n:"},
                                                        {"DPX=0;DPY=0;", ":"},
                                                        {"SB3", ":"},
                                                        {"CE2,2", ":"},
                                                        {"TC1", "0 \r\n:"},
                                                        {"ZZ", "?"},
                                                        {"TC1", "1 Unrecognized command\r\n:"},
                                                        {"TC", "1\r\n:"},
                                                        {"KPX=2000", "?"},
                                                        {"TC1", "6 Number out of range\r\n:"},
                                                        {"BGY", "?"},
                                                        {"TC1", "20 Begin not valid with motor off\r\n:"},
                                                        {"kpx=1", "?"},
                                                        {"SB17", "?"},
                                                        {"RC 1", "?"},
                                                        {"TC1", "23 Record arrays and data not set up\r\n:"}})
        EXPECT_EQ(c(command), answer) << command;
    // SB3 set output 3, and CE2,2 set X's encoder configuration to 2.
    EXPECT_TRUE(c.rig.output(3));
    EXPECT_EQ(c.rig.axis(axisX).encoderConfig, 2);
}

TEST(ControllerInterpreter, LogsEveryLineReceivedWithItsAnswer) {
    Controller c;
    c("SH");
    c("TVY");
    c("NO");
    c.interpreter.injectFault(ControllerFault::noReply);
    c("TPX");
    c.interpreter.injectFault(ControllerFault::dropLink, "TPY");
    c("TPX");
    c("TPY");
    // A line answered with ':' alone is logged bare, and a value is logged without its ':'.
    // noReply spoils only the next line, while dropLink waits for the line it names, TPY.
    EXPECT_EQ(transcript(c.interpreter.log()),
              "SH\nTVY -> 0\nNO -> ?\nTPX -> (no reply)\nTPX -> 0\nTPY -> (link dropped)\n");
}

// A test of a thousand hours sends millions of commands: the log keeps the newest, numbering
// them all, and a reader that asks from a number learns how many it can no longer have.
TEST(ControllerInterpreter, KeepsTheNewestCommandsAndNumbersEveryOne) {
    Controller c;
    constexpr std::uint64_t limit = ControllerInterpreter::logLimit;
    c("SH");
    for (std::uint64_t i = 0; i < limit + 4; ++i) c("TPX");
    c("TPY");
    // 1 + (limit + 4) + 1 = limit + 6 lines were sent, numbered from 0, and only the last limit of
    // them are kept.
    EXPECT_EQ(c.interpreter.log().size(), limit);

    auto since = c.interpreter.logSince(0);
    // Asking from 0 misses the first 6 lines, and next is one past the last number, limit + 6.
    EXPECT_EQ(since.missed, 6u);
    ASSERT_EQ(since.commands.size(), limit);
    EXPECT_EQ(since.commands.front().command, "TPX");
    EXPECT_EQ(since.commands.back().command, "TPY");
    EXPECT_EQ(since.next, limit + 6);

    since = c.interpreter.logSince(limit + 5);
    EXPECT_EQ(since.missed, 0u);
    ASSERT_EQ(since.commands.size(), 1u);
    EXPECT_EQ(transcriptLine(since.commands[0]), "TPY -> 0");
    EXPECT_TRUE(c.interpreter.logSince(limit + 6).commands.empty());

    // Clearing the log keeps the numbering going: TVX gets limit + 6, so asking from limit + 5
    // finds TPY gone and counts it as missed.
    c.interpreter.clearLog();
    c("TVX");
    since = c.interpreter.logSince(limit + 5);
    EXPECT_EQ(since.missed, 1u);
    ASSERT_EQ(since.commands.size(), 1u);
    EXPECT_EQ(since.commands[0].command, "TVX");
    EXPECT_EQ(since.next, limit + 7);
}

TEST(ControllerInterpreter, StatusShowsMotionInBit7UntilTheAxisIsAtRest) {
    Controller c;
    c("SHX");
    c("ACX=25000");
    c("JGX=68267");
    c("BGX");
    c.t += 1;
    // After 1 s at AC 25000 the speed is 25000 · 1 = 25000, short of the 68267 jog speed. TSX
    // reads 140 while moving and 12 at rest, a difference of 128, which is bit 7.
    EXPECT_EQ(c("TSX"), "140\r\n:");
    EXPECT_EQ(c("TVX"), "25000\r\n:");  // still on its ramp
    c("STX");
    c.t += 1;
    EXPECT_EQ(c("TSX"), "12\r\n:");
    EXPECT_EQ(c("TVX"), "0\r\n:");
}

// The start-up set-up, a recording of 129 samples every 2 ms while X jogs at 5000 counts/s,
// and the upload of both arrays.
TEST(ControllerInterpreter, RecordsPositionsIntoItsArrays) {
    Controller c;
    // No transmission error, so Y turns count for count with X.
    c.rig.setTransmissionError(0, 0);
    for (const char* command : {"DA *[0]", "VF 10.0", "DM XM[129],XA[129]", "RA XM[],XA[]", "RD _TPX,_TPY", "SHX",
                                "ACX=1000000", "JGX=5000", "BGX"})
        ASSERT_EQ(c(command), ":") << command;
    // The one-second wait lets X, accelerating at 1000000, reach 5000 counts/s well before RC 1
    // starts.
    c.t += 1;
    EXPECT_EQ(c("RC 1"), ":");
    EXPECT_EQ(c("RC?"), "1\r\n:");
    c.t += 0.3;
    // 129 samples 2 ms apart span 128 · 2 = 256 ms, so after 300 ms the recording is done and RC?
    // reads 0.
    EXPECT_EQ(c("RC?"), "0\r\n:");
    const std::string xm = c("QU XM[],,,1");
    const std::string xa = c("QU XA[],,,1");
    ASSERT_EQ(xm, xa);  // equal teeth: Y follows X count for count
    std::vector<long> values;
    std::size_t start = 0;
    // Splits the comma-separated upload; the last piece still ends in CR LF and ':', where stol
    // stops reading.
    for (auto comma = xm.find(',');; comma = xm.find(',', start)) {
        values.push_back(std::stol(xm.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    ASSERT_EQ(values.size(), 129u);
    // At 5000 counts/s each 2 ms sample moves 10 counts, and 128 steps make 1280.
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_NEAR(values[i] - values[i - 1], 10, 1) << i;
    EXPECT_NEAR(values.back() - values.front(), 1280, 1);
    EXPECT_EQ(xm.substr(xm.size() - 3), "\r\n:");
    // With a start and an end index, QU gives elements 0 to 2 one per line instead of
    // comma-separated.
    EXPECT_EQ(c("QU XM[],0,2"), std::to_string(values[0]) + "\r\n" + std::to_string(values[1]) + "\r\n" +
                                    std::to_string(values[2]) + "\r\n:");
}

// Lines a peer sent that once ended the simulator or read outside its arrays: a recording whose
// operands or arrays change while it runs, and numbers no range check could hold (NaN, 7E77).
TEST(ControllerInterpreter, HostileLinesAreRefusedAndNeverEndTheController) {
    struct Case {
        const char* name;
        std::vector<Exchange> exchanges;
    };
    // Each case starts a fresh controller. An operand refused during a recording leaves the
    // recording running (RC? reads 1). A second array accepted mid-recording only makes the next
    // RC fail with 23. Deallocating the recorded array ends the recording. A refused NaN leaves
    // ACX at 256000, its value from the start, and motion still works.
    const Case cases[] = {
        {"an unknown operand chosen while recording",
         {{"DM A[99]", ":"},
          {"RA A[]", ":"},
          {"RD _TPX", ":"},
          {"RC 4", ":"},
          {"RD _X", "?"},
          {"TC1", "7 Invalid argument\r\n:"},
          {"TP", "0, 0\r\n:"},
          {"RC?", "1\r\n:"}}},
        {"more arrays chosen than operands while recording",
         {{"DM A[9],B[9]", ":"},
          {"RA A[]", ":"},
          {"RD _TPX", ":"},
          {"RC 4", ":"},
          {"RA A[],B[]", ":"},
          {"TP", "0, 0\r\n:"},
          {"RC 4", "?"},
          {"TC1", "23 Record arrays and data not set up\r\n:"}}},
        {"the recorded array deallocated",
         {{"DM A[9]", ":"},
          {"RA A[]", ":"},
          {"RD TIME", ":"},
          {"RC 1", ":"},
          {"DA A[]", ":"},
          {"TP", "0, 0\r\n:"},
          {"RC?", "0\r\n:"}}},
        {"numbers out of every range",
         {{"RC7E77", "?"},
          {"TC1", "6 Number out of range\r\n:"},
          {"DPnan", "?"},
          {"TC1", "7 Invalid argument\r\n:"},
          {"DEnan", "?"},
          {"VF 5.nan", "?"},
          {"SPX=inf", "?"},
          {"ACX=nan", "?"},
          {"ACX=?", "256000\r\n:"},
          {"SHX", ":"},
          {"PRX=100", ":"},
          {"BGX", ":"},
          {"DPX=0", ":"}}},
    };
    for (const auto& [name, exchanges] : cases) {
        SCOPED_TRACE(name);
        Controller c;
        for (const auto& [command, answer] : exchanges) {
            EXPECT_EQ(c(command), answer) << command;
            c.t += 0.05;  // samples fall due between the lines
        }
    }
}

// The arrays keep what the recording took before the change.
TEST(ControllerInterpreter, ARecordingKeepsItsArraysAndOperandsToItsEnd) {
    Controller c;
    // The recording starts with A and _RC, and then RA and RD change. A holds the _RC value 1 at
    // each sample, and B is never written, so it stays 0.
    for (const char* command : {"DM A[3],B[3]", "RA A[]", "RD _RC", "RC 1", "RA A[],B[]", "RD _TPX,_TPY"})
        ASSERT_EQ(c(command), ":") << command;
    c.t += 1;
    EXPECT_EQ(c("QU A[],,,1"), "1.0000,1.0000,1.0000\r\n:");
    EXPECT_EQ(c("QU B[],,,1"), "0.0000,0.0000,0.0000\r\n:");
}

TEST(ControllerInterpreter, PositionCountersWrapAt32Bits) {
    Controller c;
    c("SHX");
    c("DPX=2147483600");
    c("IPX=100");
    c.t += 2;
    // IP adds 100 to 2147483600, giving 2147483700, which is past 2^31 - 1, so it wraps to
    // 2147483700 - 4294967296 = -2147483596.
    EXPECT_EQ(c("TPX"), "-2147483596\r\n:");
}

TEST(ControllerInterpreter, EveryTableRowIsDocumentedAndFound) {
    for (const auto& row : controllerCommandTable()) {
        EXPECT_EQ(row.name.size(), 2u);
        EXPECT_FALSE(row.does.empty());
        // Each row being the one found for its own name means no two rows share a name.
        EXPECT_EQ(findCommand(row.name), &row);
    }
}

}  // namespace
}  // namespace gt::sim
