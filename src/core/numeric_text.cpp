/*
 * Converts between numeric text and doubles as BASIC does. numericValue scans the number by hand
 * and passes the span to std::from_chars, rebuilding it only for a D exponent; the two tests use
 * the same grammar. decimalDigits rounds to 15 significant digits, which shortestNumber lays out
 * and printForm pads.
 */
#include "core/numeric_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace gt {

namespace {

// CR and LF count as blanks here, so a number at the end of a raw line still reads or validates.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal exponents far beyond any double; saturating here keeps the conversion from
// overflowing an int on texts such as "1e99999999999".
constexpr int exponentLimit = 100000;

// Sign of the decimal magnitude of mantissa digits "intDigits.fracDigits" times 10^exponent:
// used only to tell overflow from underflow when the conversion reports a value out of range.
bool magnitudeIsLarge(std::string_view intDigits, std::string_view fracDigits, int exponent) {
    // Works from the position of the first non-zero digit: "123" with exponent 400 gives 3-1+400 =
    // 402, large; ".00012" with exponent 3 gives -3-1+3 = -1, small.
    auto firstNonZero = intDigits.find_first_not_of('0');
    if (firstNonZero != std::string_view::npos) {
        return static_cast<long>(intDigits.size() - firstNonZero) - 1 + exponent >= 0;
    }
    auto leading = fracDigits.find_first_not_of('0');
    return -static_cast<long>(leading) - 1 + exponent >= 0;
}

}  // namespace

bool isNumberText(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    while (n > i && isBlank(text[n - 1])) --n;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    // Integer and fraction digits are counted together, so "5." and ".5" pass while "." and "-"
    // alone fail.
    std::size_t digits = 0;
    for (; i < n && isDigit(text[i]); ++i) ++digits;
    if (i < n && text[i] == '.')
        for (++i; i < n && isDigit(text[i]); ++i) ++digits;
    if (digits == 0) return false;
    // Unlike numericValue, a mark without exponent digits makes the text invalid: "1e" is rejected
    // here.
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        for (; i < n && isDigit(text[i]); ++i) ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // Anything left after the number, such as "1 2" or "12abc", fails the test.
    return i == n;
}

bool beginsWithNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && isDigit(text[i]);
}

double numericValue(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i])) ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t intStart = i;
    while (i < n && isDigit(text[i])) ++i;
    std::string_view intDigits = text.substr(intStart, i - intStart);
    std::string_view fracDigits;
    if (i < n && text[i] == '.') {
        std::size_t fracStart = ++i;
        while (i < n && isDigit(text[i])) ++i;
        fracDigits = text.substr(fracStart, i - fracStart);
    }
    // No digits at all, as in "abc", "-" or ".", gives +0 whatever the sign.
    if (intDigits.empty() && fracDigits.empty()) return 0.0;

    int exponent = 0;
    std::size_t end = i;  // of the number, exponent included
    // from_chars reads E and e exponents but not D or d, so only these can be converted as they
    // stand.
    const bool exponentMarkRead = i < n && (text[i] == 'E' || text[i] == 'e');
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        // An exponent mark without digits is not part of the number ("1e" is 1).
        if (j < n && isDigit(text[j])) {
            for (; j < n && isDigit(text[j]); ++j) {
                // The exponent stops growing once it reaches the limit, so it stays below 1000000
                // and fits an int.
                if (exponent < exponentLimit) exponent = exponent * 10 + (text[j] - '0');
            }
            if (negativeExponent) exponent = -exponent;
            end = j;
        }
    }

    double value = 0.0;
    // The usual number, with no exponent or one marked E, converts as it stands: rebuilding it
    // costs more than converting it when a file holds hundreds of thousands.
    if (end == i || exponentMarkRead) {
        // The span starts after the sign, which is applied afterwards: "-2.5E3" converts "2.5E3"
        // and then negates.
        auto [stop, error] = std::from_chars(text.data() + intStart, text.data() + end, value);
        (void)stop;
        // On this error from_chars leaves value untouched, so the direction is decided here:
        // "1e400" gives infinity, "1e-400" gives 0.
        if (error == std::errc::result_out_of_range)
            value = magnitudeIsLarge(intDigits, fracDigits, exponent) ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -value : value;
    }

    // Only a D or d exponent with digits reaches here: "1.5D3" is rebuilt as "1.5e3", and an empty
    // integer part becomes "0".
    std::string number;
    number.reserve(intDigits.size() + fracDigits.size() + 16);
    number.append(intDigits.empty() ? std::string_view("0") : intDigits);
    if (!fracDigits.empty()) {
        number += '.';
        number.append(fracDigits);
    }
    number += 'e';
    number += std::to_string(exponent);

    auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)stop;
    if (error == std::errc::result_out_of_range) {
        value = magnitudeIsLarge(intDigits, fracDigits, exponent) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

DecimalDigits decimalDigits(double value) {
    DecimalDigits result;
    result.negative = std::signbit(value) && value != 0.0;
    if (value == 0.0 || !std::isfinite(value)) {
        result.digits = "0";
        return result;
    }
    // "d.dddddddddddddde+XX": 15 significant digits, rounded to nearest.
    char buffer[40];
    // Scientific form with 14 digits after the point holds 15 significant digits: 1.005 becomes
    // "1.00500000000000e+00".
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    (void)error;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    auto mark = text.find('e');
    // The point at index 1 is skipped, and trailing zeros are trimmed: that example gives digits
    // "1005" and exponent 0.
    result.digits.assign(1, text[0]);
    result.digits.append(text.substr(2, mark - 2));
    result.exponent = std::stoi(std::string(text.substr(mark + 1)));
    auto last = result.digits.find_last_not_of('0');
    result.digits.erase(last + 1);
    return result;
}

std::string shortestNumber(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    DecimalDigits d = decimalDigits(value);
    std::string text = d.negative ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    // 0.00001 has exponent -5 and prints "1E-05"; 1.5e20 has exponent 20 and prints "1.5E+20".
    if (d.exponent < -4 || d.exponent >= 15) {
        text += d.digits[0];
        if (count > 1) {
            text += '.';
            text.append(d.digits, 1);
        }
        text += d.exponent < 0 ? "E-" : "E+";
        std::string exponent = std::to_string(std::abs(d.exponent));
        if (exponent.size() < 2) exponent.insert(0, 1, '0');
        return text + exponent;
    }
    // 0.0012 has digits "12" and exponent -3, so two zeros follow the point: ".0012".
    if (d.exponent < 0) {
        text += '.';
        text.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        return text + d.digits;
    }
    const int integerDigits = d.exponent + 1;
    // 1200 has digits "12" and exponent 3: four integer digits, padded to "1200".
    if (count <= integerDigits) {
        text += d.digits;
        text.append(static_cast<std::size_t>(integerDigits - count), '0');
        return text;
    }
    // 12.5 has digits "125" and exponent 1, split after two digits as "12.5".
    text.append(d.digits, 0, static_cast<std::size_t>(integerDigits));
    text += '.';
    text.append(d.digits, static_cast<std::size_t>(integerDigits));
    return text;
}

std::string printForm(double value) {
    std::string number = shortestNumber(value);
    if (number.front() != '-') number.insert(0, 1, ' ');
    number += ' ';
    return number;
}

}  // namespace gt
