#include "testrun/validate_file_name.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/text_case.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

constexpr std::string_view illegalCharacters = " ,/\\.;:'[]|=+*?><\"";

// Characters as the operator sees them: a UTF-8 sequence counts once.
long characterCount(const std::string& text) {
    return static_cast<long>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void refuse(Tester& tester, const std::string& message, int& limit, int code) {
    int answer = style::ok;
    showMessage(tester, message, "FAULT!", answer);
    limit = code;
}

}  // namespace

void validateFileName(Tester& tester, const std::string& name, int& limit) {
    const bool hasIllegalCharacter = name.find_first_of(illegalCharacters) != std::string::npos;
    if (characterCount(name) > limit)
        refuse(tester, "Filename is not valid - too many characters.", limit, fileNameRefused::tooLong);
    if (hasIllegalCharacter)
        refuse(tester, "Filename is not valid - uses illegal character(s).", limit, fileNameRefused::illegalCharacter);
    const std::string reserved = upperCase(name);
    if (reserved == "M1" || reserved == "M2")
        refuse(tester, "Filename is not valid - uses a reserved name.", limit, fileNameRefused::reservedName);
}

}  // namespace gt
