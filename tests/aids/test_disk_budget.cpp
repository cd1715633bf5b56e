#include <gtest/gtest.h>

#include <map>

#include "aids/disk_budget.h"
#include "shell/startup.h"
#include "support/message_answerer.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"
#include "testrun/test_archive.h"
#include "testrun/test_file_names.h"

namespace gt {
namespace {

namespace fs = std::filesystem;

// One record a minute over 100 hours gives 6000 records; "1000" hours gives ten times as many.
void setUpTest(TesterState& state, const char* hours) {
    state.testSetup[setupRow::centerDistanceAndSpeed] = {"4.000", "1000"};
    state.testSetup[setupRow::torqueAndDuration] = {"100", hours};
    state.defaults.recordIntervalMinutes = 1;
}

// Lines as a real test wrote them (m1.ful with cycles, m1.run with efficiency): the estimate must
// cover them without asking for many times their room.
TEST(DiskBudgetEstimate, CoversTheRecordsATestWritesAndGrowsWithWhatItAdds) {
    TesterState state;
    state.installation.client1Option = true;
    state.installation.efficiencyEnabled = true;
    setUpTest(state, "100");
    const std::string full =
        " 46027.3530769476 , 40.78, 0.1252, 101.73, 5.50, 99.83, 5.40, 104.24, 0.0, 0.0, 24516, 0.1249\r\n";
    const std::string run = " 46027.3530769476 , 0.1252, 98, 104.24, 0.0\r\n";
    // 6000 records, each counted as two full lines and one run line.
    const double written = 6000.0 * (2 * full.size() + run.size());
    const auto bytes = estimatedTestBytes(state);
    EXPECT_GE(bytes, written);
    EXPECT_LT(bytes, 1.5 * written);

    auto withSound = state;
    withSound.installation.soundEnabled = true;
    // Sound adds more than 200 bytes per record.
    EXPECT_GT(estimatedTestBytes(withSound), bytes + 6000 * 200) << "the spectra of m1.sd";
    auto withPasses = state;
    // These settings are taken, as the comment says, as ten passes. Each must add more than 128 ×
    // 20 bytes.
    withPasses.test.backlashSettings = {10, 0, 1, 5};  // a pass every 10 % of the test
    EXPECT_GT(estimatedTestBytes(withPasses), bytes + 10 * 128 * 20) << "ten transmission-error files";
    auto longer = state;
    setUpTest(longer, "1000");
    // The estimate grows in step with the hours: 1000 hours comes within 1 % of ten times 100
    // hours.
    EXPECT_NEAR(static_cast<double>(estimatedTestBytes(longer)), 10.0 * bytes, 0.01 * bytes);
}

struct DiskBudget : ::testing::Test, testing::TesterFixture {
    testing::SimulatedRig rig{host, devices};
    std::shared_ptr<const std::vector<testing::ShownMessage>> messages;
    std::map<fs::path, std::uintmax_t> freeBytes;
    std::vector<fs::path> asked;

    void load(std::map<std::string, std::deque<std::string>> answers = {}) {
        messages = testing::answerEveryMessage(tester, std::move(answers));
        loadMainWindow(tester);
        setUpTest(tester.state, "100");
    }
    bool accept() {
        return acceptDiskBudget(tester, networkStoreFolder(tester.state),
                                [this](const fs::path& folder) -> std::optional<std::uintmax_t> {
                                    asked.push_back(folder);
                                    const auto free = freeBytes.find(folder);
                                    if (free == freeBytes.end()) return std::nullopt;
                                    return free->second;
                                });
    }
};

struct ShortCase {
    const char* name;
    double shareOfNeed;
    const char* answer;
    const char* title;  // empty: no message
    bool goesOn;
};

class RoomForTheTest : public DiskBudget, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(RoomForTheTest, WarnsBelowTwiceTheNeedAndRefusesBelowItUnlessTheOperatorInsists) {
    const auto& c = GetParam();
    // disk_budget.yes turns the check on; without it no folder is asked.
    installDir.write("disk_budget.yes", "");
    std::map<std::string, std::deque<std::string>> answers;
    // An answer is set only for cases that expect a message; "Plenty" expects none.
    if (*c.answer) answers[c.title] = {c.answer};
    load(answers);
    const auto need = estimatedTestBytes(tester.state);
    // Example: a share of 1.5 gives free space between the need and twice the need, so a WARNING
    // appears that "okay" goes past.
    freeBytes = {{installDir.path(), static_cast<std::uintmax_t>(c.shareOfNeed * need)}};
    EXPECT_EQ(accept(), c.goesOn);
    if (!*c.title) {
        EXPECT_TRUE(messages->empty());
        return;
    }
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->back().title, c.title);
    const std::string figures = "The test may write about " + byteCountText(need) + "; the installation folder (" +
                                installDir.path().string() + ") has " + byteCountText(freeBytes[installDir.path()]) +
                                " free";
    // rfind(figures, 0) == 0 checks that the text begins with the figures.
    EXPECT_EQ(messages->back().text.rfind(figures, 0), 0u) << messages->back().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoomForTheTest,
                         ::testing::Values(ShortCase{"Plenty", 2, "", "", true},
                                           ShortCase{"TightGoOn", 1.5, "okay", "WARNING!", true},
                                           ShortCase{"TightCancel", 1.5, "cancel", "WARNING!", false},
                                           ShortCase{"ShortInsist", 0.5, "yes", "NOT ENOUGH DISK SPACE", true},
                                           ShortCase{"ShortGiveUp", 0.5, "no", "NOT ENOUGH DISK SPACE", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiskBudget, TheNetworkStoreIsCheckedTooAndAnUnknownFreeSpaceIsNoObstacle) {
    installDir.write("disk_budget.yes", "");
    fs::create_directories(installDir.path() / "store");
    installDir.write(netStoreFileName, "\"" + (installDir.path() / "store").string() + "\"\r\n");
    load({{"NOT ENOUGH DISK SPACE", {"no"}}});
    // The installation folder has 1 GiB but the store has 10 bytes, so the store alone refuses the
    // test once "no" is given.
    freeBytes = {{installDir.path(), 1u << 30}, {installDir.path() / "store", 10}};
    EXPECT_FALSE(accept());
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_NE(messages->back().text.find("the network store"), std::string::npos);

    freeBytes.clear();
    // With freeBytes empty, every folder is unknown and the test may start.
    EXPECT_TRUE(accept()) << "a folder whose free space cannot be told";
}

TEST_F(DiskBudget, WithoutTheMarkerNoFolderIsAsked) {
    load();
    EXPECT_TRUE(accept());
    EXPECT_TRUE(asked.empty());
}

TEST(DiskBudgetFigures, ByteCounts) {
    // The units are 1024-based and rounded to one decimal. 1000 bytes is 0.98 KB, shown as "1 KB".
    // 3.39 MB shows as "3.4 MB". 1288490189 bytes is 1.2 × 2^30, shown as "1.2 GB".
    EXPECT_EQ(byteCountText(1000), "1 KB");
    EXPECT_EQ(byteCountText(3 * 1024 * 1024 + 400 * 1024), "3.4 MB");
    EXPECT_EQ(byteCountText(1288490189), "1.2 GB");
}

}  // namespace
}  // namespace gt
