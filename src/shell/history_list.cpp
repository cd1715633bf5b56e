#include <algorithm>
#include <cctype>

#include "core/item_reader.h"
#include "core/text_file.h"
#include "shell/dialogs.h"

namespace gt {

namespace {

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

void addToHistoryList(const std::filesystem::path& path, const std::string& entry) {
    if (fileExists(path)) {
        for (const auto& line : readLines(path))
            if (equalIgnoringCase(line, entry)) return;
    }
    appendRecord(path, entry);
}

}  // namespace gt
