#include <gtest/gtest.h>

#include "support/chooser_answerer.h"
#include "support/tester_fixture.h"
#include "ui/dialogs.h"

namespace gt {
namespace {

// The chooser offers the tests whose set-up file is in the installation folder (but the working
// slots M1 and M2) and then every archived test the location list names, sorted.
TEST(SavedTestChooser, OffersTheStoredAndTheArchivedTests) {
    testing::TesterFixture fx;
    for (const char* file : {"gear2.stp", "M1.stp", "M2.stp", "notes.txt", "Gear1.stp.bak"})
        fx.installDir.write(file, "x\r\n");
    fx.installDir.write("stp_location.inp",
                        "\"T17\", \"C:\\gear_tester\\3-2005\\T17\\\"\r\n\r\n\"a9\", \"D:\\old\\\"\r\n");
    const auto shown = testing::answerChooser(fx.tester, {"T17"});
    std::string name;
    chooseSavedTest(fx.tester, "2nd Worksheet", name);
    EXPECT_EQ(name, "T17");
    ASSERT_EQ(shown->size(), 1u);
    EXPECT_EQ((*shown)[0].caption, "2nd Worksheet");
    EXPECT_EQ((*shown)[0].offered, (std::vector<std::string>{"a9", "gear2", "T17"}));
}

}  // namespace
}  // namespace gt
