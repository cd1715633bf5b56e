/*
 * Checks lineFit, the least-squares line through a set of points, and fitForOperator, which shows
 * the operator why a set of points cannot be fitted. Hand-worked cases fix the results for
 * typical, mirrored, exact, degenerate and too-short point sets. Random points at four scales are
 * compared with a reference that ExactPoints works out in 128-bit integers, so the fit's rounding
 * is measured against a value that carries almost none of its own. Other tests require an exact
 * horizontal line for points of one y, and a refusal when any coordinate is not finite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

#include "calibration/line_fit.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

// One hand-worked fit; expected is empty where lineFit must refuse the points.
struct FitCase {
    const char* name;
    std::vector<FitPoint> points;
    std::optional<FittedLine> expected;
};
// Makes gtest print the case by its name instead of its bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class LineFitCase : public ::testing::TestWithParam<FitCase> {};

// Worked by hand: (1,1) (2,3) (3,2) (4,5) give Sx 10, Sy 11, Sxy 33, Sxx 30, Syy 39, so
// Dxy 22, Dxx 20, Dyy 35: slope 1.1, intercept 0, r² 484 / 700.
TEST_P(LineFitCase, GivesTheLeastSquaresLine) {
    const auto line = lineFit(GetParam().points);
    const auto& expected = GetParam().expected;
    // Both results must be refusals, or both lines, before any field is compared.
    ASSERT_EQ(line.has_value(), expected.has_value());
    if (!expected) return;
    EXPECT_NEAR(line->slope, expected->slope, 1e-12);
    EXPECT_NEAR(line->intercept, expected->intercept, 1e-12);
    EXPECT_NEAR(line->rSquared, expected->rSquared, 1e-12);
}

// ThreePoints is one point short of four and is refused. AllOnOneX has Dxx 0, so no slope exists.
// ExactFallingLine checks out as 100 = -80 × 1.25 + 200 and 50 = -80 × 1.875 + 200, with the last
// two points mirroring these, so r² is exactly 1.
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

// A reference nobody can round: points whose coordinates are whole numbers times a power of two
// give the least-squares line as ratios of whole-number sums, computed here exactly in 128 bits.
struct ExactPoints {
    // Each a and b fits easily in a double's 53-bit mantissa, so the points built from them carry
    // no rounding.
    std::vector<std::int64_t> a, b;  // x = a × 2^xExponent, y = b × 2^yExponent
    int xExponent = 0, yExponent = 0;

    // ldexp scales by a power of two, which is exact at every exponent these cases use.
    std::vector<FitPoint> points() const {
        std::vector<FitPoint> result;
        for (std::size_t i = 0; i < a.size(); ++i)
            result.push_back(
                {std::ldexp(static_cast<double>(a[i]), xExponent), std::ldexp(static_cast<double>(b[i]), yExponent)});
        return result;
    }
    // Works the fit in the unscaled a and b. The slope is dab / daa times 2^(yExponent −
    // xExponent), the intercept is (sb·daa − dab·sa) / (n·daa) times 2^yExponent, and r² = dab² /
    // (daa·dbb) does not change with the scaling. Only the final quotients are rounded, in long
    // double.
    FittedLine reference() const {
        using Wide = __int128;
        const Wide n = static_cast<Wide>(a.size());
        Wide sa = 0, sb = 0, saa = 0, sab = 0, sbb = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            sa += a[i];
            sb += b[i];
            // Widened before multiplying, because an a near 2^40 squares to about 2^80, which is
            // past 64 bits.
            saa += static_cast<Wide>(a[i]) * a[i];
            sab += static_cast<Wide>(a[i]) * b[i];
            sbb += static_cast<Wide>(b[i]) * b[i];
        }
        // n times the centred sums, so their ratios give the fit without dividing by n. This needs
        // daa to be nonzero, which is why the test skips draws whose a are all equal.
        const Wide dab = n * sab - sa * sb, daa = n * saa - sa * sa, dbb = n * sbb - sb * sb;
        using Long = long double;
        FittedLine line;
        line.slope =
            static_cast<double>(std::ldexp(static_cast<Long>(dab) / static_cast<Long>(daa), yExponent - xExponent));
        line.intercept = static_cast<double>(std::ldexp(
            static_cast<Long>(sb * daa - dab * sa) / (static_cast<Long>(n) * static_cast<Long>(daa)), yExponent));
        // r² is 1 when every b is equal, matching what lineFit must give for a horizontal line.
        // Two quotients are multiplied rather than forming dab², which could pass 128 bits.
        line.rSquared = dbb == 0 ? 1.0
                                 : static_cast<double>(static_cast<Long>(dab) / static_cast<Long>(daa) *
                                                       (static_cast<Long>(dab) / static_cast<Long>(dbb)));
        return line;
    }
};

// Falls back to the absolute error when the reference is 0, as for an intercept of 0.
double relativeError(double value, double reference) {
    return reference == 0 ? std::fabs(value) : std::fabs(value - reference) / std::fabs(reference);
}

// The larger error; a result that is no number is the worst of all.
void keepWorst(double& worst, double error) {
    if (!(error <= worst)) worst = error;
}

struct ReferenceCase {
    const char* name;
    std::int64_t xOffset;  // added to every a: how far the points lie from zero against their spread
    std::int64_t xSpread;  // a in [xOffset, xOffset + xSpread)
    int xExponent, yExponent;
};
void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

class LineFitAgainstReference : public ::testing::TestWithParam<ReferenceCase> {};

// y = 3x + 5000 with scatter, 4 to 12 points, 500 draws of each case: slope, intercept and r²
// within 1e-9 of the exact line.
TEST_P(LineFitAgainstReference, AgreesToOnePartInABillion) {
    const auto& c = GetParam();
    // The fixed seed makes every run draw the same points, so a failure repeats.
    std::mt19937_64 random(42);
    // The scatter of up to ±50 keeps r² below 1, so all three fields are tested.
    std::uniform_int_distribution<std::int64_t> spread(0, c.xSpread - 1), scatter(-50, 50);
    std::uniform_int_distribution<int> count(4, 12);
    int refused = 0;
    double worstSlope = 0, worstIntercept = 0, worstRSquared = 0;
    for (int draw = 0; draw < 500; ++draw) {
        ExactPoints exact{{}, {}, c.xExponent, c.yExponent};
        const int n = count(random);
        for (int i = 0; i < n; ++i) {
            const std::int64_t offset = spread(random);
            exact.a.push_back(c.xOffset + offset);
            exact.b.push_back(5000 + 3 * offset + scatter(random));
        }
        // Draws whose a all coincide would make daa 0 in the reference, so they are skipped.
        if (std::all_of(exact.a.begin(), exact.a.end(), [&](auto v) { return v == exact.a.front(); })) continue;
        const auto line = lineFit(exact.points());
        if (!line) {
            ++refused;
            continue;
        }
        const auto reference = exact.reference();
        keepWorst(worstSlope, relativeError(line->slope, reference.slope));
        keepWorst(worstIntercept, relativeError(line->intercept, reference.intercept));
        keepWorst(worstRSquared, relativeError(line->rSquared, reference.rSquared));
    }
    // Every draw kept has at least four points and two distinct x, so lineFit must accept each
    // one.
    EXPECT_EQ(refused, 0);
    EXPECT_LT(worstSlope, 1e-9);
    EXPECT_LT(worstIntercept, 1e-9);
    EXPECT_LT(worstRSquared, 1e-9);
}

// WellPosed gives x in [0, 1024) in steps of 2^-10 and y in steps of 2^-4. The last two cases
// scale a spread of 2^20 by 2^495 and by 2^-585, which is what puts their points near 10^155 and
// 10^-170.
INSTANTIATE_TEST_SUITE_P(Points, LineFitAgainstReference,
                         ::testing::Values(ReferenceCase{"WellPosed", 0, 1 << 20, -10, -4},
                                           // x near 1e6 with a spread of 1e-3: 2^20 plus up to 1024 × 2^-20.
                                           ReferenceCase{"NearAMillionWithASpreadOfAThousandth", std::int64_t{1} << 40,
                                                         1024, -20, -4},
                                           ReferenceCase{"NearTenToThe155", 0, 1 << 20, 495, 495},
                                           ReferenceCase{"NearTenToTheMinus170", 0, 1 << 20, -585, -585}),
                         [](const auto& info) { return std::string(info.param.name); });

// With every y identical the fit must give slope 0, intercept y and r² 1 without any rounding. The
// count 4 + draw % 9 varies from 4 to 12.
TEST(LineFit, PointsOfOneYGiveTheirHorizontalLineExactly) {
    std::mt19937_64 random(9);
    std::uniform_real_distribution<double> anyX(-1e3, 1e3), anyY(-10, 10);
    for (int draw = 0; draw < 500; ++draw) {
        const double y = anyY(random);
        std::vector<FitPoint> points;
        for (int i = 0; i < 4 + draw % 9; ++i) points.push_back({anyX(random), y});
        const auto line = lineFit(points);
        ASSERT_TRUE(line) << draw;
        EXPECT_EQ(line->slope, 0) << draw;
        EXPECT_EQ(line->intercept, y) << draw;
        EXPECT_EQ(line->rSquared, 1) << draw;
    }
}

TEST(LineFit, RefusesPointsThatAreNoNumbers) {
    const double infinity = std::numeric_limits<double>::infinity();
    // Each bad value goes into the third of four otherwise usable points, so that value alone
    // causes the refusal.
    for (const FitPoint bad : {FitPoint{std::nan(""), 1}, FitPoint{1, infinity}, FitPoint{-infinity, 2}})
        EXPECT_FALSE(lineFit({{1, 1}, {2, 3}, bad, {4, 5}}));
}

// Three points are one too few, and four points at x 500 have no slope. Both calls run inside
// host.post, and runUntil drives the host until two messages are shown or the limit of 60 passes.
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
