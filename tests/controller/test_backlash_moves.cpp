#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "controller/backlash_moves.h"
#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "controller/read_back.h"
#include "controller/rig_fixture.h"
#include "core/errors.h"

namespace gt {
namespace {

using testing::Link;
using testing::RigFixture;
using testing::ScriptedFixture;

constexpr double lowest = -2147483648.0;

struct MoveCase {
    double start, position, offset;
    double target, move;
};

// The counter wraps below its lowest value: the target is given wrapped, and the move goes the
// same way whether or not the target lies beyond the wrap.
TEST(ToothMove, GoesTheSameWayWhetherOrNotTheTargetWraps) {
    for (auto c : {MoveCase{lowest + 1000, lowest + 1000, 4224, 2147480424, -4224},  // target beyond the wrap
                   MoveCase{0, 0, 4224, -4224, -4224},
                   MoveCase{lowest + 1000, 2147483000, 4224, 2147480424, -2576},  // already past the wrap
                   MoveCase{lowest + 5000, lowest + 4900, 4224, lowest + 776, -4124}}) {
        const auto move = toothMove(c.start, c.position, c.offset);
        EXPECT_EQ(move.target, c.target) << c.start << " " << c.position;
        EXPECT_EQ(move.move, c.move) << c.start << " " << c.position;
    }
}

std::string transcriptFile(const std::string& name) {
    return std::string(GT_TEST_DATA_DIR) + "/controller/transcripts/" + name;
}

std::string readTranscript(const std::string& name) {
    std::ifstream file(transcriptFile(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

double rightPosition(RigFixture& fx) {
    double x = 0, y = 0;
    readPositions(fx.tester, x, y);
    return y;
}

struct LinkCase {
    Link link;
    const char* transcript;
    int tooth, step;
};

class BacklashMoveTranscripts : public ::testing::TestWithParam<LinkCase> {};

// The pair preset as the menu measurement presets it (on the PCI link the counters stand just
// above their lowest value, so the first tooth move wraps), a tooth move, and an advance; what
// the program sent and the rig answered, compared whole. The rig shows where the right gear
// landed: the tooth the move meant, one revolution and `step` teeth back (on the Ethernet link
// one revolution more for every `step` teeth passed, which lands on the same tooth).
// GT_UPDATE_TRANSCRIPTS=1 rewrites the files.
TEST_P(BacklashMoveTranscripts, MatchTheTranscriptAndLandOnTheTooth) {
    const auto& c = GetParam();
    RigFixture fx(c.link);
    fx.rig().setGearTeeth(30, 30);
    std::string axis = "x";
    setDriveMode(fx.tester, axis);
    rotateBackAndPreset(fx.tester, axis);
    zeroPositions(fx.tester);
    setDriveMode(fx.tester, "both");
    setDriveMode(fx.tester, "torq_y");
    const double start = rightPosition(fx);
    const int startTooth = fx.rig().toothInMesh();
    fx.controller().clearLog();

    std::string transcript = "# tooth move\n";
    EXPECT_EQ(moveToToothPosition(fx.tester, axis, start, c.tooth, c.step, 30), MoveEnd::done);
    transcript += fx.transcript();
    EXPECT_EQ(fx.rig().toothInMesh(), (startTooth - 1 + c.tooth + c.step - 1) % 30 + 1);
    fx.controller().clearLog();
    EXPECT_EQ(advanceAxisByIncrement(fx.tester, axis, 20), MoveEnd::done);
    transcript += "# advance by 20 %\n" + fx.transcript();

    if (std::getenv("GT_UPDATE_TRANSCRIPTS") && c.link != Link::ethernetTcp)
        std::ofstream(transcriptFile(c.transcript), std::ios::binary) << transcript;
    EXPECT_EQ(transcript, readTranscript(c.transcript));
}

INSTANTIATE_TEST_SUITE_P(Links, BacklashMoveTranscripts,
                         ::testing::Values(LinkCase{Link::pci, "backlash_moves_pci.txt", 1, 1},
                                           LinkCase{Link::ethernet, "backlash_moves_ethernet.txt", 5, 2},
                                           LinkCase{Link::ethernetTcp, "backlash_moves_ethernet.txt", 5, 2}),
                         [](const auto& info) {
                             const auto link = info.param.link;
                             return link == Link::pci ? "Pci" : link == Link::ethernet ? "Ethernet" : "EthernetTcp";
                         });

// With the Glentek amplifiers the Ethernet tooth move leaves the pair under control, not
// in the torque hold.
TEST(MoveToToothPosition, LeavesGlentekAmplifiersInModeBoth) {
    RigFixture fx(Link::ethernet);
    fx.tester.state.installation.glentekAmps = true;
    std::string axis = "X";
    moveToToothPosition(fx.tester, axis, 0, 1, 1, 30);
    const auto sent = fx.sent();
    EXPECT_EQ(sent.back(), "TPY");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "KPY=30"), 0);
    EXPECT_TRUE(fx.rig().isClosedLoop(sim::axisX) && fx.rig().isClosedLoop(sim::axisY));
}

struct RefusedMove {
    int tooth, step, teeth;
};

// Teeth or a step of 0 would divide by zero or never move on; a step beyond the gear's teeth
// is one no measurement makes. Refused before anything is sent.
TEST(BacklashMoves, RefuseValuesThatWouldNotMoveToATooth) {
    for (auto c : {RefusedMove{1, 1, 0}, RefusedMove{1, 0, 30}, RefusedMove{1, 31, 30}, RefusedMove{0, 1, 30}}) {
        ScriptedFixture fx;
        std::string axis = "X";
        EXPECT_THROW(moveToToothPosition(fx.tester, axis, 0, c.tooth, c.step, c.teeth), std::invalid_argument);
        EXPECT_TRUE(fx.library.commands.empty());
    }
    for (double percent : {0.0, -20.0, 100.5}) {
        ScriptedFixture fx;
        std::string axis = "X";
        EXPECT_THROW(advanceAxisByIncrement(fx.tester, axis, percent), std::invalid_argument);
        EXPECT_TRUE(fx.library.commands.empty());
    }
}

// An axis that never reports standstill is not waited for blindly: at the bound it is stopped,
// the drives go off and the failure is raised.
TEST(MoveToToothPosition, StopsAnAxisThatDoesNotComeToRestAndSwitchesTheDrivesOff) {
    ScriptedFixture fx;
    fx.library.answerFor = [](const std::string& command) { return command == "TSX" ? std::string("140") : "0"; };
    std::string axis = "X";
    EXPECT_THROW(moveToToothPosition(fx.tester, axis, 0, 1, 1, 30), ControllerError);
    const auto& sent = fx.library.commands;
    const auto stop = std::find(std::find(sent.begin(), sent.end(), "IPX=-4232"), sent.end(), "STX");
    ASSERT_NE(stop, sent.end());
    EXPECT_EQ(std::vector<std::string>(stop, sent.end()),
              (std::vector<std::string>{"STX", "STX", "STY", "MOX", "MOY", "CB1", "CB2", "CB3", "CB4", "OFX=2.46",
                                        "OFY=2.4755"}));
    // 5 s to settle and 4232 counts at 1500 counts/s.
    EXPECT_LT(fx.host.now(), testing::testStartSerial + 9.0 / 86400);
}

// The operator's Abort is seen while the axis moves: it is stopped, the drives go off and the
// move ends as aborted, on either move.
TEST(BacklashMoves, AnAbortDuringTheMoveStopsTheAxisAndSwitchesTheDrivesOff) {
    for (bool tooth : {true, false}) {
        RigFixture fx(Link::pci);
        Timer abort(
            fx.host, [&] { fx.tester.state.test.abortRequested = true; }, 1500);
        abort.setEnabled(true);
        std::string axis = "X";
        const auto end =
            tooth ? moveToToothPosition(fx.tester, axis, 0, 1, 1, 30) : advanceAxisByIncrement(fx.tester, axis, 100);
        EXPECT_EQ(end, MoveEnd::aborted);
        const auto sent = fx.sent();
        const auto stop = std::find(sent.begin(), sent.end(), "STX");
        ASSERT_NE(stop, sent.end());
        EXPECT_EQ(sent.back(), "OFY=2.4755");
        EXPECT_FALSE(fx.rig().axis(sim::axisX).motorOn || fx.rig().axis(sim::axisY).motorOn);
    }
}

}  // namespace
}  // namespace gt
