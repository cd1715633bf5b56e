/*
 * Formats a double through a BASIC-style Format mask in stages. splitSections cuts the mask at
 * each unquoted ';', and formatNumber picks the positive, negative or zero section. parseSection
 * turns that section into tokens tagged by part (integer, fraction, exponent), plus flags for
 * grouping and scaling. The magnitude is scaled by '%' and by the scaling commas, then fixedDigits
 * or scientificDigits rounds its decimal digits into a Digits. render walks the tokens again to
 * fill the placeholders, and the minus sign is added last, only when the positive section was
 * used.
 */
#include "core/format_mask.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/numeric_text.h"
#include "core/text_case.h"

namespace gt {

namespace {

// Moves from Integer to Fraction at the first '.', and to Exponent at a valid exponent mark.
enum class Part { Integer, Fraction, Exponent };

struct Token {
    enum Kind { Literal, Digit, Comma, Point, Percent, ExponentMark } kind;
    Part part = Part::Integer;
    char placeholder = 0;       // '0' or '#' for Digit; 'E' or 'e' for ExponentMark
    bool alwaysSigned = false;  // ExponentMark: "E+" rather than "E-"
    std::string text;           // Literal
};

// scaleCommas divides the value by 1000 each and percents multiplies it by 100 each; grouping is
// set when any comma has an integer placeholder to its right.
struct Section {
    std::vector<Token> tokens;
    bool scientific = false;
    bool grouping = false;
    int scaleCommas = 0;
    int percents = 0;
};

bool isPlaceholder(char c) { return c == '0' || c == '#'; }

// The result always holds at least one view, even for an empty mask, so sections[0] is always
// valid. For example, "0;(0)" gives "0" and "(0)", and a trailing ';' adds an empty last section.
std::vector<std::string_view> splitSections(std::string_view mask) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '\\') {
            ++i;
        } else if (!quoted && c == ';') {
            sections.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(mask.substr(start));
    return sections;
}

Section parseSection(std::string_view text) {
    Section section;
    Part part = Part::Integer;
    // Adjacent literal text is merged into one token.
    auto literal = [&](std::string_view s) {
        if (!section.tokens.empty() && section.tokens.back().kind == Token::Literal) {
            section.tokens.back().text.append(s);
        } else {
            section.tokens.push_back({Token::Literal, part, 0, false, std::string(s)});
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            auto close = text.find('"', i + 1);
            // An unclosed quote runs to the end of the section.
            if (close == std::string_view::npos) close = text.size();
            literal(text.substr(i + 1, close - i - 1));
            i = close;
        } else if (c == '\\') {
            // A backslash at the very end shows nothing.
            if (i + 1 < text.size()) literal(text.substr(++i, 1));
        } else if (isPlaceholder(c)) {
            section.tokens.push_back({Token::Digit, part, c, false, {}});
        } else if (c == '.' && part == Part::Integer) {
            section.tokens.push_back({Token::Point, part, 0, false, {}});
            part = Part::Fraction;
        } else if (c == ',' && part == Part::Integer) {
            section.tokens.push_back({Token::Comma, part, 0, false, {}});
        } else if (c == '%') {
            section.tokens.push_back({Token::Percent, part, 0, false, {}});
            ++section.percents;
        } else if ((c == 'E' || c == 'e') && part != Part::Exponent && i + 2 < text.size() &&
                   (text[i + 1] == '+' || text[i + 1] == '-') && isPlaceholder(text[i + 2])) {
            part = Part::Exponent;
            section.tokens.push_back({Token::ExponentMark, part, c, text[i + 1] == '+', {}});
            section.scientific = true;
            ++i;
        } else {
            literal(text.substr(i, 1));
        }
    }

    // A comma with an integer placeholder after it groups thousands; the others scale.
    bool digitFollows = false;
    // Walking backwards, digitFollows tells whether an integer placeholder lies to the right. In
    // "#,##0,," the first comma groups thousands and the last two give scaleCommas 2.
    for (auto it = section.tokens.rbegin(); it != section.tokens.rend(); ++it) {
        if (it->part != Part::Integer) continue;
        if (it->kind == Token::Digit) digitFollows = true;
        if (it->kind == Token::Comma) {
            if (digitFollows) {
                section.grouping = true;
            } else {
                ++section.scaleCommas;
            }
        }
    }
    return section;
}

int countDigits(const Section& section, Part part) {
    return static_cast<int>(std::count_if(section.tokens.begin(), section.tokens.end(),
                                          [&](const Token& t) { return t.kind == Token::Digit && t.part == part; }));
}

// Placeholders from the leftmost '0' of a part to its end: the digits always shown there.
int forcedLeadingDigits(const Section& section, Part part) {
    // For example, "#0#" gives 2: counting starts at the '0' and takes every placeholder after it.
    int count = 0;
    bool started = false;
    for (const Token& t : section.tokens) {
        if (t.kind != Token::Digit || t.part != part) continue;
        if (t.placeholder == '0') started = true;
        if (started) ++count;
    }
    return count;
}

// Fraction placeholders up to the rightmost '0': the decimals always shown.
int forcedFractionDigits(const Section& section) {
    // For example, the fraction "0#0#" gives 3, the position of its last '0'.
    int index = 0;
    int forced = 0;
    for (const Token& t : section.tokens) {
        if (t.kind != Token::Digit || t.part != Part::Fraction) continue;
        ++index;
        if (t.placeholder == '0') forced = index;
    }
    return forced;
}

// Keeps the first `keep` (>= 0) digits, rounding half away from zero on the next one, and pads
// with zeros to `keep`. A carry out of the first digit raises the exponent; the result then
// starts with "1" (and is "1" alone when nothing was kept but the dropped digit was 5 or more).
std::string roundDigits(std::string digits, int keep, int& exponent) {
    // For example, "995" with keep 2 rounds up to "99", which carries to "00" and then "100"; the
    // exponent rises by one and the result is cut to "10". "7" with keep 0 becomes "1".
    const auto kept = static_cast<std::size_t>(keep);
    if (digits.size() > kept) {
        bool up = digits[kept] >= '5';
        digits.resize(kept);
        if (up) {
            std::size_t i = kept;
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i > 0) {
                ++digits[i - 1];
            } else {
                digits.insert(0, 1, '1');
                ++exponent;
                digits.resize(std::max<std::size_t>(kept, 1));
            }
        }
    }
    if (digits.size() < kept) digits.append(kept - digits.size(), '0');
    return digits;
}

struct Digits {
    std::string integer;   // without leading zeros
    std::string fraction;  // exactly as many as the fraction placeholders
    int exponent = 0;      // scientific only
    bool zero = true;
};

// keep counts the significant digits down to the last decimal, with the point after exponent + 1
// digits. For example, digits "125" at exponent -1 (0.125) with two decimals gives keep 2, rounded
// to "13", so the fraction is "13" and the integer is empty.
Digits fixedDigits(double magnitude, int fractionCount) {
    DecimalDigits d = decimalDigits(magnitude);
    Digits out;
    if (magnitude == 0.0) {
        out.fraction.assign(static_cast<std::size_t>(fractionCount), '0');
        return out;
    }
    int exponent = d.exponent;
    const int keep = exponent + 1 + fractionCount;
    // For example, 0.0004 with two decimals gives keep -1 and so shows 0.00. With keep 0, as for
    // 0.006, rounding can still produce "1" at exponent -2, which gives the fraction "01".
    if (keep < 0) {  // the first digit lies beyond the rounding digit: nothing survives
        out.fraction.assign(static_cast<std::size_t>(fractionCount), '0');
        return out;
    }
    std::string kept = roundDigits(d.digits, keep, exponent);
    // kept now holds the digits down to the last decimal; the point sits after exponent + 1.
    const int pointPos = exponent + 1;
    const int total = pointPos + fractionCount;
    // A carry leaves kept one digit short of total. For example, 9.995 with "0.00" rounds to "100"
    // at exponent 1, which is padded to "1000" and split into "10" and "00".
    if (static_cast<int>(kept.size()) < total) kept.append(static_cast<std::size_t>(total) - kept.size(), '0');
    if (pointPos > 0) {
        out.integer = kept.substr(0, static_cast<std::size_t>(pointPos));
        out.fraction = kept.substr(static_cast<std::size_t>(pointPos), static_cast<std::size_t>(fractionCount));
    } else {
        // A value below 0.1 gets -pointPos zeros ahead of its digits, and resize then pads or cuts
        // the fraction to exactly fractionCount.
        std::string fraction(static_cast<std::size_t>(-pointPos), '0');
        fraction += kept;
        fraction.resize(static_cast<std::size_t>(fractionCount), '0');
        out.fraction = fraction;
    }
    // Values below 1 end up with an empty integer, which render shows as nothing unless '0'
    // placeholders force zeros.
    out.integer.erase(0, std::min(out.integer.find_first_not_of('0'), out.integer.size()));
    // This flag makes formatNumber drop the minus sign when every shown digit is zero.
    out.zero = out.integer.empty() && out.fraction.find_first_not_of('0') == std::string::npos;
    return out;
}

Digits scientificDigits(double magnitude, int integerCount, int fractionCount) {
    Digits out;
    if (magnitude == 0.0) {
        out.fraction.assign(static_cast<std::size_t>(fractionCount), '0');
        return out;
    }
    // With no placeholders at all, one mantissa digit is still kept.
    if (integerCount + fractionCount == 0) integerCount = 1;
    DecimalDigits d = decimalDigits(magnitude);
    int exponent = d.exponent;
    std::string kept = roundDigits(d.digits, integerCount + fractionCount, exponent);
    out.integer = kept.substr(0, static_cast<std::size_t>(integerCount));
    out.fraction = kept.substr(static_cast<std::size_t>(integerCount));
    // The mantissa has integerCount digits before the point. For example, 12345 with "0.00E+00"
    // keeps "123" and gives 1.23E+04; with no integer placeholders the point precedes the first
    // digit, giving .12E+05.
    out.exponent = integerCount > 0 ? exponent - (integerCount - 1) : exponent + 1;
    out.integer.erase(0, std::min(out.integer.find_first_not_of('0'), out.integer.size()));
    // A nonzero magnitude in scientific form never counts as zero, so it always keeps its sign.
    out.zero = false;
    return out;
}

std::string zeroPadded(std::string digits, int width) {
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

// Integer digits spread over the placeholders from the right; the leftmost placeholder takes
// every digit the mask has no room for.
void appendIntegerDigit(std::string& out, const std::string& integer, int placeholders, int index, bool grouping) {
    // index counts placeholders from the left, and fromRight is the digit position a placeholder
    // holds (0 is the units). For example, 12345 with "#,##0" puts "12" and a comma at the first
    // placeholder, then "3", "4" and "5" at the others.
    const int length = static_cast<int>(integer.size());
    const int fromRight = placeholders - 1 - index;
    const int first = index == 0 ? length - 1 : fromRight;
    for (int position = first; position >= fromRight; --position) {
        // Positions past the digits show nothing; '0' padding was already added by zeroPadded.
        if (position >= length) continue;
        out += integer[static_cast<std::size_t>(length - 1 - position)];
        if (grouping && position > 0 && position % 3 == 0) out += ',';
    }
}

std::string render(const Section& section, const Digits& digits) {
    const int integerPlaces = countDigits(section, Part::Integer);
    const std::string integer = zeroPadded(digits.integer, forcedLeadingDigits(section, Part::Integer));

    // The forced decimals are extended to the last nonzero digit. For example, "#0.0##" with
    // fraction "500" shows one decimal, so 2.5 gives "2.5".
    std::size_t shownFraction = static_cast<std::size_t>(forcedFractionDigits(section));
    auto lastNonZero = digits.fraction.find_last_not_of('0');
    if (lastNonZero != std::string::npos) shownFraction = std::max(shownFraction, lastNonZero + 1);

    const std::string exponent =
        zeroPadded(std::to_string(std::abs(digits.exponent)), forcedLeadingDigits(section, Part::Exponent));

    std::string out;
    int integerIndex = 0;
    std::size_t fractionIndex = 0;
    bool exponentWritten = false;
    bool integerWritten = false;
    for (const Token& t : section.tokens) {
        switch (t.kind) {
            case Token::Literal: out += t.text; break;
            case Token::Percent: out += '%'; break;
            // Comma tokens show nothing themselves: grouping happens in appendIntegerDigit, and
            // scaling was already applied to the magnitude.
            case Token::Comma: break;
            case Token::Point:
                // A mask without integer placeholders still shows the integer digits.
                if (integerPlaces == 0 && !integerWritten) {
                    appendIntegerDigit(out, integer, 1, 0, section.grouping);
                    integerWritten = true;
                }
                out += '.';
                break;
            case Token::ExponentMark:
                out += t.placeholder;
                if (digits.exponent < 0) {
                    out += '-';
                } else if (t.alwaysSigned) {
                    out += '+';
                }
                break;
            case Token::Digit:
                if (t.part == Part::Integer) {
                    appendIntegerDigit(out, integer, integerPlaces, integerIndex++, section.grouping);
                    integerWritten = true;
                } else if (t.part == Part::Fraction) {
                    if (fractionIndex < shownFraction) out += digits.fraction[fractionIndex];
                    ++fractionIndex;
                } else if (!exponentWritten) {
                    out += exponent;
                    exponentWritten = true;
                }
                break;
        }
    }
    return out;
}

std::string generalNumber(double value) {
    std::string text = shortestNumber(value);
    auto point = text.find('.');
    // Puts a zero before a leading point, including one after a minus sign: "-.5" becomes "-0.5".
    if (point == 0 || (point == 1 && text[0] == '-')) text.insert(point, 1, '0');
    return text;
}

}  // namespace

std::string formatNumber(double value, std::string_view mask) {
    // Infinities and NaN bypass the mask entirely.
    if (!std::isfinite(value)) return shortestNumber(value);
    if (mask.empty() || equalIgnoringCase(mask, "General Number")) return generalNumber(value);

    auto sections = splitSections(mask);
    std::string_view chosen = sections[0];
    bool ownSign = true;
    // Each alternative section is used only when it is present and non-empty. The negative section
    // supplies its own sign through its literals; the zero section applies only when the value is
    // exactly zero, not when it merely rounds to zero.
    if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
        chosen = sections[1];
        ownSign = false;
    } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
        chosen = sections[2];
    }

    const Section section = parseSection(chosen);
    // For example, "0.0%" turns 0.125 into 12.5, and "#,##0," turns 12345678 into 12345.678.
    double magnitude = std::fabs(value) * std::pow(100.0, section.percents) / std::pow(1000.0, section.scaleCommas);
    const int integerCount = countDigits(section, Part::Integer);
    const int fractionCount = countDigits(section, Part::Fraction);
    const Digits digits = section.scientific ? scientificDigits(magnitude, integerCount, fractionCount)
                                             : fixedDigits(magnitude, fractionCount);

    std::string text = render(section, digits);
    if (ownSign && value < 0 && !digits.zero) text.insert(0, 1, '-');
    return text;
}

}  // namespace gt
