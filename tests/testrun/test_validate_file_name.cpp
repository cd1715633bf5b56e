/*
 * Runs validateFileName over names, each against a limit of 20 passed by reference, and checks the
 * limit it leaves and the texts of the messages it shows. A name that passes leaves the limit as
 * it was. Each failing rule shows its own message, and the limit ends as the code of the last one
 * shown: -3 for too long, -2 for a reserved name, -1 for an illegal character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/message_answerer.h"
#include "support/tester_fixture.h"
#include "testrun/validate_file_name.h"

namespace gt {
namespace {

const std::string tooLong = "Filename is not valid - too many characters.";
const std::string illegal = "Filename is not valid - uses illegal character(s).";
const std::string reserved = "Filename is not valid - uses a reserved name.";

struct NameCase {
    std::string name;
    std::vector<std::string> messages;
    int result;
};

class FileNameRules : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameRules, ShowEachFailingRuleAndKeepTheLastCode) {
    testing::TesterFixture fx;
    const auto messages = testing::answerEveryMessage(fx.tester);
    const auto& c = GetParam();
    // The limit is inclusive: 20 characters pass and 21 fail, as the first two cases show.
    int limit = 20;
    validateFileName(fx.tester, c.name, limit);
    EXPECT_EQ(limit, c.result);
    EXPECT_EQ(testing::textsOf(*messages), c.messages);
    for (const auto& message : *messages) EXPECT_EQ(message.title, "FAULT!");
}

// The 25-character name with blanks fails on length and then on characters, so both messages show
// in that order and the limit ends at -1, not -3.
INSTANTIATE_TEST_SUITE_P(TestNames, FileNameRules,
                         ::testing::Values(NameCase{std::string(20, 'g'), {}, 20},
                                           NameCase{std::string(21, 'g'), {tooLong}, -3},
                                           NameCase{"m1", {reserved}, -2}, NameCase{"M2", {reserved}, -2},
                                           NameCase{"M10", {}, 20}, NameCase{"gear 7", {illegal}, -1},
                                           NameCase{"gear.7,b", {illegal}, -1}, NameCase{"a[1]", {illegal}, -1},
                                           NameCase{"say\"hi\"", {illegal}, -1}, NameCase{"gear_7-b", {}, 20},
                                           NameCase{"endurance test number 007", {tooLong, illegal}, -1},
                                           // Reserved names are compared whole: with a blank it is only illegal.
                                           NameCase{"m1 ", {illegal}, -1}));

TEST(FileNameRules, EveryIllegalCharacterIsRefused) {
    // Each character follows the valid stem "gear" in a fresh fixture, so only that character can
    // fail the name.
    for (char c : std::string(" ,/\\.;:'[]|=+*?><\"")) {
        testing::TesterFixture fx;
        const auto messages = testing::answerEveryMessage(fx.tester);
        int limit = 20;
        validateFileName(fx.tester, std::string("gear") + c, limit);
        EXPECT_EQ(limit, -1) << "character " << c;
    }
}

TEST(FileNameRules, CountCharactersNotBytes) {
    testing::TesterFixture fx;
    const auto messages = testing::answerEveryMessage(fx.tester);
    int limit = 5;
    validateFileName(fx.tester, "Zahnr\xc3\xa4", limit);  // six characters, seven bytes
    EXPECT_EQ(limit, -3);
    limit = 6;
    validateFileName(fx.tester, "Zahnr\xc3\xa4", limit);
    EXPECT_EQ(limit, 6);
}

}  // namespace
}  // namespace gt
