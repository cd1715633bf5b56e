/*
 * Checks the number text conversions. numericValue reads the leading number of a text and gives 0
 * when there is none. shortestNumber prints at most fifteen significant digits with no leading
 * zero, switching to E notation for small or large magnitudes. printForm wraps that text in a sign
 * blank and a trailing blank.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/numeric_text.h"

namespace gt {
namespace {

struct ValueCase {
    const char* text;
    double expected;
};

// The cases show that leading blanks and line ends are skipped, and that D is accepted as an
// exponent letter. An exponent with no digits is ignored, and a comma, a second point or a space
// ends the number. "&H10" gives 0, and an underflow such as 1e-400 gives 0.
TEST(NumericValue, TakesTheLeadingNumberOfTheText) {
    const ValueCase cases[] = {
        {"  12.5abc", 12.5},
        {"abc", 0},
        {".25", 0.25},
        {"-4096", -4096},
        {"1e3x", 1000},
        {"1e", 1},
        {"1e+", 1},
        {"1D3", 1000},
        {"2.5E-2", 0.025},
        {"\t-.5", -0.5},
        {"+7", 7},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"-.e5", 0},
        {"1.5.5", 1.5},
        {"12,5", 12},
        {"1 2", 1},
        {"- 5", 0},
        {"&H10", 0},
        {" 2048\r\n", 2048},
        {"\r\n 5", 5},
        {"3.25 ", 3.25},
        {"007", 7},
        {"-199.4922", -199.4922},
        {"0.452283464566929", 0.452283464566929},
        {"1e-400", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numericValue(c.text), c.expected) << '"' << c.text << '"';
    }
}

// An exponent beyond the double range gives infinity carrying the mantissa's sign, not 0.
TEST(NumericValue, HugeExponentsGiveInfinityOfTheirSign) {
    EXPECT_EQ(numericValue("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericValue("-2E99999999999"), -std::numeric_limits<double>::infinity());
}

struct FormCase {
    double value;
    const char* expected;
};

// Rounding to fifteen digits turns 0.1 + 0.2 into .3 and 2.4600000000000004 into 2.46, and
// 999999999999999.9 rounds up to 1E+15. Plain notation holds down to .0001, while 0.00001 already
// prints 1E-05, with at least two exponent digits. -0.0 prints as "0".
TEST(ShortestNumber, PrintsFifteenDigitsWithoutLeadingZero) {
    const FormCase cases[] = {
        {12, "12"},
        {-3.5, "-3.5"},
        {0, "0"},
        {-0.0, "0"},
        {0.5, ".5"},
        {-0.5, "-.5"},
        {3.25, "3.25"},
        {1.0 / 3.0, ".333333333333333"},
        {0.1 + 0.2, ".3"},
        {2.4600000000000004, "2.46"},
        {-199.4922, "-199.4922"},
        {0.452283464566929, ".452283464566929"},
        {38426.62348379629, "38426.6234837963"},
        {0.0001, ".0001"},
        {0.00012, ".00012"},
        {0.00001, "1E-05"},
        {-1.2e-5, "-1.2E-05"},
        {999999999999999, "999999999999999"},
        {999999999999999.9, "1E+15"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e100, "1E+100"},
        {1e-100, "1E-100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortestNumber(c.value), c.expected) << c.value;
    }
}

// Calibration constants printed by shortestNumber and read back by numericValue must give the
// identical double.
TEST(ShortestNumber, CalibrationValuesReadBackExactly) {
    for (double value : {81.0944, -199.4922, -83.47692, 206.647, 1.8, 32.0, 4.64, 0.452283464566929, 0.001}) {
        EXPECT_EQ(numericValue(shortestNumber(value)), value) << shortestNumber(value);
    }
}

TEST(ShortestNumber, NonFiniteValuesAreNamed) {
    EXPECT_EQ(shortestNumber(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(shortestNumber(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(shortestNumber(std::nan("")), "nan");
}

// A non-negative value, -0.0 included, gets a blank where the minus sign would go. Every value
// gets one blank after it.
TEST(PrintForm, BlankForTheSignOfNonNegativeValuesAndOneAfter) {
    EXPECT_EQ(printForm(12), " 12 ");
    EXPECT_EQ(printForm(-3.5), "-3.5 ");
    EXPECT_EQ(printForm(0), " 0 ");
    EXPECT_EQ(printForm(-0.0), " 0 ");
    EXPECT_EQ(printForm(0.5), " .5 ");
    EXPECT_EQ(printForm(1e-5), " 1E-05 ");
}

}  // namespace
}  // namespace gt
