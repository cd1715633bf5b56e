/*
 * Tests how the notes asked at a test's end are wrapped and appended to the set-up file m1.stp.
 * wrapNoteLines is checked alone at a width of 70. NotesAtStop writes a two-line m1.stp, scripts
 * the operator's answers by prompt and runs appendTestNotes. Each case then compares what was
 * appended, how many questions were asked and the question window's layout. A last case makes
 * m1.stp unwritable and expects one error and no further questions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/message_answerer.h"
#include "support/question_answerer.h"
#include "support/tester_fixture.h"
#include "testrun/test_notes.h"
#include "ui/dialogs.h"

namespace gt {
namespace {

TEST(WrapNoteLines, BreaksEveryTypedLineAfterTheLastSpaceWithinSeventy) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // Lengths chosen so that spaces fall at positions 60 and 130 of a 150-character line.
    const std::string a59(59, 'a'), b69(69, 'b'), c20(20, 'c'), x70(70, 'x');
    // Each break comes after the last space within 70 columns, and the space stays at the end of
    // the line; with no space, the text is cut at 70. Blank lines between typed lines are kept,
    // but line ends alone give no lines, and a lone LF or CR also ends a line.
    const Case cases[] = {
        {"spaces at positions 60 and 130 of 150", a59 + " " + b69 + " " + c20, {a59 + " ", b69 + " ", c20}},
        {"no space at all", std::string(150, 'x'), {x70, x70, std::string(10, 'x')}},
        {"a word longer than a line", std::string(75, 'x') + " end", {x70, "xxxxx end"}},
        {"exactly seventy", x70, {x70}},
        {"short", "short note", {"short note"}},
        {"empty", "", {}},
        {"line ends alone", "\r\n\r\n", {}},
        {"the operator's lines and blank lines between them are kept",
         "Pitting on the left gear.\r\n\r\nNo wear.\nOil\rdark.\r\n",
         {"Pitting on the left gear.", "", "No wear.", "Oil", "dark."}},
        {"a long typed line is wrapped on its own", a59 + " " + b69 + "\r\nend", {a59 + " ", b69, "end"}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrapNoteLines(c.text, 70), c.lines) << c.name;
}

constexpr const char* datePrompt = "Enter date test was run";
constexpr const char* whoPrompt = "Enter who ran the test";
constexpr const char* commentsPrompt = "Enter any additional comments";
// The set-up lines the notes are appended after; notes() strips exactly this many bytes.
const std::string setupLines = "T17\r\nsmith\r\n";

// The set-up file of a test at its end, and an operator who answers the notes as given.
struct NotesAtStop : testing::TesterFixture {
    std::shared_ptr<const std::vector<testing::ShownMessage>> messages = testing::answerEveryMessage(tester);
    // Filled by answerQuestions in the constructor, one entry per question in the order asked.
    std::shared_ptr<const std::vector<testing::AskedQuestion>> asked;

    // In the cases below, a prompt missing from answers stands for a cancelled question.
    explicit NotesAtStop(std::map<std::string, std::optional<std::string>> answers) {
        installDir.write("m1.stp", setupLines);
        asked = testing::answerQuestions(tester, std::move(answers));
        // The whole question sequence runs at construction, so each test only reads the results.
        appendTestNotes(tester);
    }
    std::string notes() const { return installDir.read("m1.stp").substr(setupLines.size()); }
};

TEST(TestNotes, EndAtTheFirstQuestionLeftUnanswered) {
    struct Case {
        const char* name;
        std::map<std::string, std::optional<std::string>> answers;
        std::string notes;
        std::size_t questions;
    };
    const std::string comment = std::string(59, 'a') + " " + std::string(20, 'b');
    // A cancelled or empty date ends the notes with nothing written. A cancelled operator keeps
    // the date, and cancelled or empty comments keep the date and the operator. The 80-character
    // comment wraps into a line of 59 a's with its space, then a line of 20 b's.
    const Case cases[] = {
        {"all answered",
         {{datePrompt, "1/5/2026"}, {whoPrompt, "jones"}, {commentsPrompt, comment}},
         "1/5/2026\r\njones\r\n" + std::string(59, 'a') + " \r\n" + std::string(20, 'b') + "\r\n",
         3},
        {"date cancelled", {{whoPrompt, "jones"}, {commentsPrompt, comment}}, "", 1},
        {"date left empty", {{datePrompt, ""}, {whoPrompt, "jones"}, {commentsPrompt, comment}}, "", 1},
        {"operator cancelled", {{datePrompt, "1/5/2026"}, {commentsPrompt, comment}}, "1/5/2026\r\n", 2},
        {"comments cancelled", {{datePrompt, "1/5/2026"}, {whoPrompt, "jones"}}, "1/5/2026\r\njones\r\n", 3},
        {"comments left empty",
         {{datePrompt, "1/5/2026"}, {whoPrompt, "jones"}, {commentsPrompt, ""}},
         "1/5/2026\r\njones\r\n",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotesAtStop stop(c.answers);
        EXPECT_EQ(stop.notes(), c.notes);
        ASSERT_EQ(stop.asked->size(), c.questions);
        EXPECT_TRUE(stop.messages->empty());
        // The window layout is checked only when the comments question was reached.
        if (c.questions < 3) continue;

        // The comments are asked in the block box of the taller window, the others in the line.
        const auto& asked = *stop.asked;
        EXPECT_EQ(asked[1].prompt, whoPrompt);
        EXPECT_FALSE(asked[1].multiLine);
        EXPECT_EQ(asked[2].prompt, commentsPrompt);
        EXPECT_TRUE(asked[2].multiLine);
        // These sizes are the ones the box had while the comments were asked; afterwards the
        // window is back to the single-line layout checked below.
        EXPECT_EQ(asked[2].height, 3765);
        EXPECT_EQ(asked[2].buttonsTop, 2640);
        auto& window = questionWindow(stop.tester);
        EXPECT_TRUE(window("answer").visible);
        EXPECT_FALSE(window("answer1").visible);
        EXPECT_EQ(window.rect.height, 2505);
        EXPECT_EQ(window("okay").rect.top, 1620);
        EXPECT_EQ(window("Cancel").rect.top, 1620);
    }
}

// A set-up file that cannot take the notes is reported once; nothing more is asked.
TEST(TestNotes, ASetUpFileThatCannotBeWrittenIsReported) {
    testing::TesterFixture fx;
    // A directory named m1.stp makes the append fail.
    std::filesystem::create_directory(fx.installDir / "m1.stp");
    auto messages = testing::answerEveryMessage(fx.tester);
    auto asked = testing::answerQuestions(fx.tester, {{datePrompt, "1/5/2026"}, {whoPrompt, "jones"}});
    appendTestNotes(fx.tester);
    // Only the date is asked before the failure stops the sequence.
    EXPECT_EQ(asked->size(), 1u);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->front().title, "ERROR!");
    EXPECT_NE(messages->front().text.find("could not be written to m1.stp"), std::string::npos);
}

}  // namespace
}  // namespace gt
