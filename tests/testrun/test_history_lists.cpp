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

// Lists edited by hand or written by older programs: the last line may lack its line end, and a
// Ctrl-Z may stand anywhere. Every entry stays visible, and none is written twice.
TEST(HistoryLists, OddListsKeepEveryEntryOnce) {
    struct Case {
        const char* name;
        const char* content;
        const char* after;  // after adding smith twice and jones
        std::vector<std::string> shown;
    };
    for (const auto& c :
         {Case{"no line end", "jones", "jones\r\nsmith\r\n", {"jones", "smith"}},
          Case{"Ctrl-Z inside",
               "brown\r\n\x1ajones\r\n",
               "brown\r\n\x1ajones\r\nsmith\r\n",
               {"brown", "jones", "smith"}},
          Case{"Ctrl-Z last", "brown\x1a", "brown\x1a\r\nsmith\r\njones\r\n", {"brown", "smith", "jones"}}}) {
        TesterFixture fx;
        fx.installDir.write("oper.inp", c.content);
        const auto list = fx.installDir / "oper.inp";
        for (const char* name : {"smith", "jones", "SMITH"}) addToHistoryList(list, name);
        EXPECT_EQ(fx.installDir.read("oper.inp"), c.after) << c.name;
        EXPECT_EQ(readHistoryList(list), c.shown) << c.name;
    }
}

}  // namespace
}  // namespace gt
