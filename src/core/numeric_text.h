#pragma once

#include <string>
#include <string_view>

namespace gt {

// The number a text begins with, the way every window, file reader and controller reply reader
// of the program takes it: blanks (space, tab, CR, LF) are skipped, then an optional sign,
// digits with an optional fraction after a full stop, and an optional exponent (E, e, D or d,
// optional sign, digits). Reading stops at the first character that does not fit, so "12.5abc"
// is 12.5, "1e" is 1 and "abc" is 0.
//
// Unlike classic BASIC's Val, blanks inside the number end it ("1 2" is 1, not 12) and no
// &H / &O prefixes are understood: controller replies carry several numbers separated by
// blanks, and gluing them together would give a wrong value rather than a missing one.
// A value beyond the range of a double gives an infinity of its sign, a tiny one gives 0.
double numericValue(std::string_view text);

// True when the whole text, blanks around it aside, is one number of the form numericValue
// reads: for files in which text where a number belongs means damage, not zero.
bool isNumberText(std::string_view text);

// True when the text begins with a number by the rule of numericValue (after blanks, an
// optional sign, then a digit or a full stop and a digit): what tells a text that reads as 0
// from one that holds no number at all.
bool beginsWithNumber(std::string_view text);

// The decimal digits of a finite value rounded to 15 significant digits: the conversion BASIC
// makes before it prints or formats a double, so that 1.005 is taken as the 1.005 it was
// typed as rather than the 1.00499999999999989... it is stored as.
// |value| = d1.d2d3... x 10^exponent; digits has no trailing zeros; zero is "0" with exponent 0.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
    bool negative = false;
};
DecimalDigits decimalDigits(double value);

// The shortest general form of a number with at most 15 significant digits, as BASIC prints
// it: no leading zero before the point (".5", "-.25"), no trailing zeros, and scientific form
// ("1E-05", "1.5E+20", exponent signed and at least two digits) when the value rounded to 15
// digits is below 1E-4 or at least 1E+15. Negative zero prints as "0".
std::string shortestNumber(double value);

// The default print form of a number written to a text file: shortestNumber with a blank in
// place of the sign of a non-negative value and a blank after it (" 12 ", "-3.5 ", " .5 ").
std::string printForm(double value);

}  // namespace gt
