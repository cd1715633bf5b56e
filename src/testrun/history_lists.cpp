#include "testrun/history_lists.h"

#include "core/item_reader.h"
#include "core/text_file.h"

namespace gt {

std::vector<std::string> readHistoryList(const std::filesystem::path& path) {
    if (!fileExists(path)) return {};
    return readLines(path);
}

}  // namespace gt
