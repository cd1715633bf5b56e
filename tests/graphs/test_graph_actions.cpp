#include <gtest/gtest.h>

#include <regex>

#include "core/form_events.h"
#include "graphs/graph_actions.h"
#include "graphs/graph_fixture.h"

namespace gt {
namespace {

using testing::AskedPrompt;
using testing::GraphFixture;
using testing::textsOf;

const std::string graphAction = "What do you want to do to this graph?\n\nOnly Redraw will keep the graph open.";
const std::string nameQuestion = "What name do you want to use?";
const std::string conflict = "That file already exists.  Do you want to overwrite it?";

TEST(GraphAction, RedrawLeavesThePlotAsItIs) {
    GraphFixture fx;
    auto& plot = (*fx.main)("pic2").picture;
    plot.line(0, 0, 1, 1, colors::red);
    fx.answer({}, {}, {{"Graph Action", {"cancel"}}});
    graphActionDialog(fx.tester);
    EXPECT_EQ(textsOf(*fx.messages), std::vector<std::string>{graphAction});
    EXPECT_TRUE(fx.windowOutput.calls.empty());
    EXPECT_EQ(plot.ops.size(), 1u);
    EXPECT_TRUE(fx.prompts().empty());
}

// The heading of a printout or picture of the live plot, its time of taking left out: the
// operator's answers take time of their own (the Qt printout's test reads the time on the page).
std::string heading(const std::string& test, const std::string& started, const std::string& taken) {
    return "[" + test + " | " + started + taken + " <time>]";
}

std::vector<std::string> withoutTimesTaken(std::vector<std::string> calls) {
    const std::regex taken("(printed|pictured) \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\]");
    for (auto& call : calls) call = std::regex_replace(call, taken, "$1 <time>]");
    return calls;
}

// Print renders the live plot's band of the main window with its scales, legends and time axis
// under a heading that names the test and says when (never the charting library's last graph):
// on the printer, or into a PDF when there is none.
TEST(GraphAction, PrintRendersTheLivePlotUnderItsHeading) {
    GraphFixture fx;
    fx.answer({}, {}, {{"Graph Action", {"yes", "yes"}}});
    fx.windowOutput.printer = "office";
    fx.tester.state.testSetup[setupRow::nameAndOperator] = {"T42", "smith"};
    fx.tester.state.test.startTime = 46027.25;
    graphActionDialog(fx.tester);
    fx.windowOutput.printer = "";
    fx.tester.state.testSetup[setupRow::nameAndOperator] = {"", ""};
    fx.tester.state.test.startTime = 0;
    graphActionDialog(fx.tester);
    const auto pdf = (fx.installDir.path() / "pictures" / "mainmnu-1.pdf").string();
    EXPECT_EQ(withoutTimesTaken(fx.windowOutput.calls),
              (std::vector<std::string>{
                  "printWindowBand mainmnu 4840 4100 " +
                      heading("Test T42, operator smith", "Started 2026-01-05 06:00:00,  ", "printed") + " \"\" \"\"",
                  "printWindowBand mainmnu 4840 4100 " + heading("No test", "", "printed") + " \"\" \"" + pdf + "\""}));
    EXPECT_TRUE(fx.charting.calls.empty());
    EXPECT_EQ(textsOf(*fx.messages).back(), "There is no printer here: the printout is the file " + pdf + ".");
}

// Save asks for a name; a name in use asks before writing over it, and No asks for the name again
// with the previous one proposed. The picture is the band a printout shows, under its heading.
TEST(GraphAction, SaveKeepsThePlotAsAPictureAndAsksBeforeWritingOverOne) {
    GraphFixture fx;
    fx.answer({}, {"plot1", "plot1", "plot1"},
              {{"Graph Action", {"no", "no"}}, {"Saving graph - filename conflict", {"no", "yes"}}});
    fx.tester.state.testSetup[setupRow::nameAndOperator] = {"T42", ""};
    graphActionDialog(fx.tester);
    EXPECT_TRUE(fx.installDir.exists("pictures/plot1.jpeg"));
    graphActionDialog(fx.tester);
    EXPECT_EQ(fx.prompts(),
              (std::vector<AskedPrompt>{{nameQuestion, ""}, {nameQuestion, ""}, {nameQuestion, "plot1"}}));
    EXPECT_EQ(textsOf(*fx.messages), (std::vector<std::string>{graphAction, graphAction, conflict, conflict}));
    const std::string call = "saveWindowBand mainmnu 4840 4100 " + heading("Test T42", "", "pictured") + " plot1.jpeg";
    EXPECT_EQ(withoutTimesTaken(fx.windowOutput.calls), (std::vector<std::string>{call, call}));
}

TEST(GraphAction, AnInvalidNameOrAFailedSaveIsReported) {
    GraphFixture fx;
    fx.answer({}, {"a/b", "plot2"}, {{"Graph Action", {"no", "no"}}});
    graphActionDialog(fx.tester);
    EXPECT_TRUE(fx.windowOutput.calls.empty());
    fx.windowOutput.failure = "the disk is full";
    graphActionDialog(fx.tester);
    const auto file = (fx.installDir.path() / "pictures" / "plot2.jpeg").string();
    EXPECT_EQ(textsOf(*fx.messages).back(), "The picture " + file + " could not be saved: the disk is full.");
    EXPECT_GE(textsOf(*fx.messages).size(), 4u);  // the action twice, the name's refusal, the failure
}

// The band of the main window with the plot, named after the test; pictures.inp may name
// another folder.
TEST(WindowPicture, IsSavedUnderTheTestsNameInThePicturesFolder) {
    GraphFixture fx;
    fx.installDir.write("pictures.inp", "\"shots\"\r\n");
    fx.tester.state.testSetup[setupRow::nameAndOperator][0] = "T17";
    fx.answer({}, {});
    saveWindowPicture(fx.tester);
    EXPECT_EQ(withoutTimesTaken(fx.windowOutput.calls),
              std::vector<std::string>{"saveWindowBand mainmnu 4840 4100 " + heading("Test T17", "", "pictured") +
                                       " T17.jpeg"});
    EXPECT_TRUE(fx.installDir.exists("shots/T17.jpeg"));
    EXPECT_TRUE(fx.messages->empty());
}

// Before any test there is no name to save under, and an earlier picture is not written over
// without asking.
TEST(WindowPicture, AsksForANameWithoutATestOrBeforeWritingOver) {
    GraphFixture fx;
    fx.installDir.write("pictures/T17.jpeg", "earlier");
    fx.answer({}, {"bench", "T18"}, {{"Saving graph - filename conflict", {"no"}}});
    saveWindowPicture(fx.tester);
    fx.tester.state.testSetup[setupRow::nameAndOperator][0] = "T17";
    saveWindowPicture(fx.tester);
    EXPECT_EQ(fx.prompts(), (std::vector<AskedPrompt>{{nameQuestion, ""}, {nameQuestion, "T17"}}));
    EXPECT_EQ(withoutTimesTaken(fx.windowOutput.calls),
              (std::vector<std::string>{
                  "saveWindowBand mainmnu 4840 4100 " + heading("No test", "", "pictured") + " bench.jpeg",
                  "saveWindowBand mainmnu 4840 4100 " + heading("Test T17", "", "pictured") + " T18.jpeg"}));
    EXPECT_EQ(fx.installDir.read("pictures/T17.jpeg"), "earlier");
}

}  // namespace
}  // namespace gt
