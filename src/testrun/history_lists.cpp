#include "testrun/history_lists.h"

#include "core/item_reader.h"
#include "core/text_case.h"
#include "core/text_file.h"

namespace gt {

std::vector<std::string> readHistoryList(const std::filesystem::path& path) {
    if (!fileExists(path)) return {};
    return readLines(path);
}

void addToHistoryList(const std::filesystem::path& path, const std::string& entry) {
    for (const auto& line : readHistoryList(path))
        if (equalIgnoringCase(line, entry)) return;
    appendRecord(path, entry);
}

}  // namespace gt
