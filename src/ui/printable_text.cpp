/*
 * Copies the text, turning each control byte and DEL into '?' but keeping CR, LF and tab.
 */
#include "ui/printable_text.h"

namespace gt {

std::string printableText(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\r' && c != '\n' && c != '\t') || byte == 0x7f) c = '?';
    }
    return shown;
}

}  // namespace gt
