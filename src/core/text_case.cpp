/*
 * Upper-cases text one byte at a time through std::toupper, compares texts without regard to case,
 * and gives a message a closing full stop.
 */
#include "core/text_case.h"

#include <algorithm>
#include <cctype>

namespace gt {

namespace {
// The byte is cast to unsigned char first, because std::toupper is undefined for the negative
// values a plain char can hold above 127.
char upperChar(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
}  // namespace

std::string upperCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upperChar);
    return result;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upperChar(x) == upperChar(y); });
}

std::string fullSentence(std::string_view text) {
    std::string sentence(text);
    while (!sentence.empty() && (sentence.back() == ' ' || sentence.back() == '\r' || sentence.back() == '\n'))
        sentence.pop_back();
    // For example, "port busy\r\n" becomes "port busy." A text that ends in ! or ? keeps its
    // ending, and an all-blank text stays empty.
    if (!sentence.empty() && std::string_view(".!?").find(sentence.back()) == std::string_view::npos) sentence += '.';
    return sentence;
}

}  // namespace gt
