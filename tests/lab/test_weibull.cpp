/*
 * Tests of the Weibull fit: fitWeibull's shape, scale and B10 life with their bounds against
 * reference values, for complete and censored samples; the inputs for which no fit is made; and
 * medianRanks and weibullLife. livesOf turns lists of failure and suspension cycles into Life
 * entries, failures flagged true, and each test passes them straight to the function under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lab/weibull.h"

namespace gt {
namespace {

// Failures come first and suspensions after; the median-rank test shows the entries are put in
// cycle order by the code under test, since {30, 10, 20} gives 10 first.
std::vector<Life> livesOf(const std::vector<double>& failures, const std::vector<double>& suspensions) {
    std::vector<Life> lives;
    for (double cycles : failures) lives.push_back({cycles, true});
    for (double cycles : suspensions) lives.push_back({cycles, false});
    return lives;
}

// Tolerances are relative, so a scale near 4.06e6 may differ by about 81 cycles, and its bounds by
// ten times that.
void expectNear(const Bounded& fitted, const Bounded& expected, const std::string& what) {
    // The references come from a numerical search and finite differences: six digits at best.
    EXPECT_NEAR(fitted.value, expected.value, 2e-5 * expected.value) << what;
    EXPECT_NEAR(fitted.lower, expected.lower, 2e-4 * expected.lower) << what << " lower";
    EXPECT_NEAR(fitted.upper, expected.upper, 2e-4 * expected.upper) << what << " upper";
}

// The references are tests/lab/weibull_reference.py's: the log-likelihood maximised by a plain
// Nelder-Mead search and the information matrix by finite differences, independently of the
// program's closed-form equations.
TEST(WeibullFit, AgreesWithAnIndependentMaximumLikelihoodForCompleteAndCensoredSamples) {
    struct Case {
        const char* name;
        std::vector<double> failures;
        std::vector<double> suspensions;
        Bounded shape, scale, b10;
    };
    // Each Bounded is value, lower, upper. The second case has all suspensions beyond the last
    // failure; the third mixes suspensions below and above the failures, two of them tied at
    // 4.0e6.
    for (const auto& c : std::vector<Case>{
             {"ball bearings",
              {17.88, 28.92, 33.00, 41.52, 42.12, 45.60, 48.48,  51.84,  51.96,  54.12,  55.56, 67.80,
               68.64, 68.64, 68.88, 84.12, 93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.40},
              {},
              {2.10206, 1.62535, 2.71859},
              {81.8783, 68.8865, 97.3204},
              {28.0694, 19.387, 40.6402}},
             {"censored at the end",
              {150, 340, 560, 800, 1130, 1720, 2470},
              {4210, 5230, 6890},
              {0.713724, 0.422915, 1.2045},
              {3386.23, 1413.16, 8114.15},
              {144.673, 23.8197, 878.701}},
             {"gear pairs",
              {1.2e6, 2.5e6, 3.1e6},
              {0.8e6, 4.0e6, 4.0e6},
              {2.0616, 0.912553, 4.65746},
              {4.05811e6, 2.50714e6, 6.56853e6},
              {1.36227e6, 565348, 3.28253e6}},
         }) {
        const auto fit = fitWeibull(livesOf(c.failures, c.suspensions));
        ASSERT_TRUE(fit) << c.name;
        expectNear(fit->shape, c.shape, std::string(c.name) + " shape");
        expectNear(fit->scale, c.scale, std::string(c.name) + " scale");
        expectNear(fit->b10, c.b10, std::string(c.name) + " B10");
        // The fit reports back how many lives of each kind it used.
        EXPECT_EQ(fit->failures, static_cast<int>(c.failures.size()));
        EXPECT_EQ(fit->suspensions, static_cast<int>(c.suspensions.size()));
    }
}

// Lieblein and Zelen's ball bearings as the literature gives their fit (Lawless: ln eta 4.405,
// 1/beta 0.476).
TEST(WeibullFit, BallBearingsAsTheLiteratureGivesThem) {
    const auto fit =
        fitWeibull(livesOf({17.88, 28.92, 33.00, 41.52, 42.12, 45.60, 48.48,  51.84,  51.96,  54.12,  55.56, 67.80,
                            68.64, 68.64, 68.88, 84.12, 93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.40},
                           {}));
    ASSERT_TRUE(fit);
    // The literature quotes ln of the scale and 1 over the shape, so these are compared, to half a
    // unit in the third decimal.
    EXPECT_NEAR(std::log(fit->scale.value), 4.405, 0.0005);
    EXPECT_NEAR(1 / fit->shape.value, 0.476, 0.0005);
}

// A fit needs two failures at different cycles: suspensions do not count toward them, and two
// equal failures are refused.
TEST(WeibullFit, NoFitWithoutTwoDifferentFailures) {
    EXPECT_FALSE(fitWeibull(livesOf({}, {1e6, 2e6})));
    EXPECT_FALSE(fitWeibull(livesOf({1e6}, {2e6, 3e6})));
    EXPECT_FALSE(fitWeibull(livesOf({1e6, 1e6}, {3e6})));
    EXPECT_TRUE(fitWeibull(livesOf({1e6, 1.5e6}, {})));
}

TEST(WeibullFit, MedianRanksAdjustForSuspensions) {
    // Complete: Benard's (i - 0.3) / (n + 0.4).
    const auto complete = medianRanks(livesOf({30, 10, 20}, {}));
    ASSERT_EQ(complete.size(), 3u);
    EXPECT_EQ(complete[0].cycles, 10);
    // With n = 3, the first failure is (1 - 0.3) / (3 + 0.4) = 0.7 / 3.4 and the third is 2.7 /
    // 3.4.
    EXPECT_NEAR(complete[0].unreliability, 0.7 / 3.4, 1e-12);
    EXPECT_NEAR(complete[2].unreliability, 2.7 / 3.4, 1e-12);
    // A suspension between two failures moves the second failure's order to 1 + 3 / 2.
    const auto censored = medianRanks(livesOf({10, 30}, {20}));
    // Only failures get ranks, so the suspension at 20 gives no entry.
    ASSERT_EQ(censored.size(), 2u);
    EXPECT_NEAR(censored[1].unreliability, (2.5 - 0.3) / 3.4, 1e-12);
    // At unreliability 1 - e^-1, the life equals the scale whatever the shape, here 100.
    EXPECT_NEAR(weibullLife(2, 100, 1 - std::exp(-1.0)), 100, 1e-9);
}

}  // namespace
}  // namespace gt
