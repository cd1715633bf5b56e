#include <gtest/gtest.h>

#include "support/tester_fixture.h"
#include "testrun/history_lists.h"

namespace gt {
namespace {

using testing::TesterFixture;

TEST(HistoryLists, HistoryListAddsAnEntryOnceIgnoringCase) {
    TesterFixture fx;
    auto list = fx.installDir / "mat.inp";
    addToHistoryList(list, "STEEL");
    addToHistoryList(list, "steel");
    addToHistoryList(list, "steel ");
    addToHistoryList(list, "bronze");
    EXPECT_EQ(fx.installDir.read("mat.inp"), "STEEL\r\nsteel \r\nbronze\r\n");
}

}  // namespace
}  // namespace gt
