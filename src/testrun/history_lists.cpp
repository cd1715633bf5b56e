#include "testrun/history_lists.h"

#include <algorithm>

#include "core/item_reader.h"
#include "core/text_case.h"
#include "core/text_file.h"

namespace gt {

namespace {

// Old lists may hold a Ctrl-Z, which ends the text for other readers; here it is only dropped,
// so the entries after it are neither hidden nor added again at every Start.
std::string listText(const std::filesystem::path& path) {
    if (!fileExists(path)) return {};
    std::string bytes = readFileBytes(path);
    std::erase(bytes, '\x1a');
    return bytes;
}

}  // namespace

std::vector<std::string> readHistoryList(const std::filesystem::path& path) { return splitLines(listText(path)); }

void addToHistoryList(const std::filesystem::path& path, const std::string& entry) {
    const std::string text = listText(path);
    for (const auto& line : splitLines(text))
        if (equalIgnoringCase(line, entry)) return;
    // A last line without its line end is ended first, so the new entry is not glued onto it.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') appendRecord(path, "");
    appendRecord(path, entry);
}

}  // namespace gt
