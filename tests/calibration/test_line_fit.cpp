#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "calibration/line_fit.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

struct FitCase {
    const char* name;
    std::vector<FitPoint> points;
    std::optional<FittedLine> expected;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class LineFitCase : public ::testing::TestWithParam<FitCase> {};

// Worked by hand: (1,1) (2,3) (3,2) (4,5) give Sx 10, Sy 11, Sxy 33, Sxx 30, Syy 39, so
// Dxy 22, Dxx 20, Dyy 35: slope 1.1, intercept 0, r² 484 / 700.
TEST_P(LineFitCase, GivesTheLeastSquaresLine) {
    const auto line = lineFit(GetParam().points);
    const auto& expected = GetParam().expected;
    ASSERT_EQ(line.has_value(), expected.has_value());
    if (!expected) return;
    EXPECT_NEAR(line->slope, expected->slope, 1e-12);
    EXPECT_NEAR(line->intercept, expected->intercept, 1e-12);
    EXPECT_NEAR(line->rSquared, expected->rSquared, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Points, LineFitCase,
    ::testing::Values(
        FitCase{"FourPoints", {{1, 1}, {2, 3}, {3, 2}, {4, 5}}, FittedLine{1.1, 0, 484.0 / 700}},
        // The right motor's falling line fits as well as its mirror image.
        FitCase{"MirroredFourPoints", {{1, -1}, {2, -3}, {3, -2}, {4, -5}}, FittedLine{-1.1, 0, 484.0 / 700}},
        FitCase{"ThreePoints", {{1, 1}, {2, 3}, {3, 2}}, std::nullopt},
        FitCase{"ExactFallingLine", {{1.25, 100}, {1.875, 50}, {3.125, -50}, {3.75, -100}}, FittedLine{-80, 200, 1}},
        FitCase{"AllOnOneX", {{2.5, 10}, {2.5, 20}, {2.5, 30}, {2.5, 40}}, std::nullopt},
        // A horizontal line through points of one torque fits them exactly.
        FitCase{"AllOnOneY", {{1, 7}, {2, 7}, {3, 7}, {5, 7}}, FittedLine{0, 7, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitForOperator, TellsWhyPointsCannotBeFitted) {
    testing::TesterFixture fx;
    const auto messages = testing::answerEveryMessage(fx.tester);
    std::optional<FittedLine> tooFew, oneX;
    fx.host.post([&] {
        tooFew = fitForOperator(fx.tester, {{1, 1}, {2, 3}, {3, 2}}, "volts");
        oneX = fitForOperator(fx.tester, {{500, 1}, {500, 2}, {500, 3}, {500, 4}}, "speed");
    });
    fx.host.runUntil([&] { return messages->size() == 2; }, 60);
    EXPECT_FALSE(tooFew);
    EXPECT_FALSE(oneX);
    ASSERT_EQ(messages->size(), 2u);
    EXPECT_EQ(messages->at(0),
              (testing::ShownMessage{"ERROR!",
                                     "Cannot do regression.  Need at least 4 torque and volt pairs to be entered."}));
    EXPECT_EQ(messages->at(1).title, "ERROR!");
    EXPECT_NE(messages->at(1).text.find("the same speed"), std::string::npos);
}

}  // namespace
}  // namespace gt
