/*
 * Checks a proposed test or picture name against three rules: its length in characters, characters
 * it may not contain, and reserved names. validateFileName tells the operator of every rule broken
 * and leaves a code in limit. isValidFileName only answers yes or no.
 */
#include "testrun/validate_file_name.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/text_case.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

// The space and the period are refused as well, so a name with an extension such as "a.b" fails.
constexpr std::string_view illegalCharacters = " ,/\\.;:'[]|=+*?><\"";

// Characters as the operator sees them: a UTF-8 sequence counts once.
long characterCount(const std::string& text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "°F" is
    // three bytes but counts as two characters.
    return static_cast<long>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool hasTooManyCharacters(const std::string& name, int limit) { return characterCount(name) > limit; }

bool hasIllegalCharacter(const std::string& name) { return name.find_first_of(illegalCharacters) != std::string::npos; }

bool isReservedName(const std::string& name) {
    const std::string upper = upperCase(name);
    // Compared after upper-casing, so "m1" and "m2" are refused just like "M1" and "M2".
    return upper == "M1" || upper == "M2";
}

void refuse(Tester& tester, const std::string& message, int& limit, int code) {
    int answer = style::ok;
    showMessage(tester, message, "FAULT!", answer);
    limit = code;
}

}  // namespace

void validateFileName(Tester& tester, const std::string& name, int& limit) {
    // The checks do not stop at the first failure. Each failing rule shows its own message, and
    // limit ends holding the last failing rule's code. The length check runs first, so it still
    // reads the caller's limit.
    if (hasTooManyCharacters(name, limit))
        refuse(tester, "Filename is not valid - too many characters.", limit, fileNameRefused::tooLong);
    if (hasIllegalCharacter(name))
        refuse(tester, "Filename is not valid - uses illegal character(s).", limit, fileNameRefused::illegalCharacter);
    if (isReservedName(name))
        refuse(tester, "Filename is not valid - uses a reserved name.", limit, fileNameRefused::reservedName);
}

bool isValidFileName(const std::string& name, int limit) {
    // Stops at the first broken rule, shows nothing, and leaves the caller's limit untouched
    // because it is passed by value.
    return !hasTooManyCharacters(name, limit) && !hasIllegalCharacter(name) && !isReservedName(name);
}

}  // namespace gt
