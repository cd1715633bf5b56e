#pragma once

#include <string>
#include <string_view>

namespace gt {

// A number through a classic BASIC Format mask:
// - '0' shows a digit or a zero, '#' a digit or nothing. The integer part always shows all its
//   digits; it shows at least as many as there are placeholders from the leftmost '0' on, so
//   "##.####" gives ".5" for 0.5 and "#######" gives "" for 0.
// - '.' is the decimal point and is shown even when no decimal follows ("#.##" gives "5." for 5).
//   Decimals are rounded to the number of placeholders after the point; trailing zeros in '#'
//   places are dropped ("#0.0##": 2.5 gives "2.5", 2.12345 gives "2.123").
// - ',' between integer placeholders groups thousands ("##,###,##0"); commas right before the
//   point (or at the end of the integer placeholders) divide by 1000 each.
// - "E+" / "E-" (or "e+" / "e-") followed by placeholders give scientific form: the mantissa has
//   as many integer digits as there are integer placeholders; "E+" always signs the exponent,
//   "E-" only when negative; the exponent's '0's give its minimum width ("0.00000E+00").
// - '%' multiplies by 100 and is shown; '\' shows the next character; "text" in double quotes
//   is shown as it stands; any other character is shown as it stands.
// - Up to three sections separated by ';': positive;negative;zero. The negative section is
//   written without a minus sign of its own.
// - An empty mask or "General Number" gives the general form with a leading zero ("0.5").
//
// Rounding is half away from zero on the value's decimal digits rounded to 15 significant
// digits (the digits BASIC prints), not on the binary value: 2.5 with "0" gives "3", 0.125 with
// "0.00" gives "0.13", and 1.005 with "0.00" gives "1.01" although 1.005 is stored slightly
// below. A negative value whose shown digits are all zero loses its sign: -0.001 with "0.00"
// gives "0.00" and -0.4 with "#######" gives "", never "-0.00" or a lone "-" (BASIC keeps the
// sign, which puts a bare "-" into controller commands).
std::string formatNumber(double value, std::string_view mask);

}  // namespace gt
