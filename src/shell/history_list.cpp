/*
 * Appends an entry to the history file unless a line already matches it ignoring case, so each
 * entry appears only once.
 */
#include "core/item_reader.h"
#include "core/text_case.h"
#include "core/text_file.h"
#include "shell/dialogs.h"

namespace gt {

void addToHistoryList(const std::filesystem::path& path, const std::string& entry) {
    if (fileExists(path)) {
        for (const auto& line : readLines(path))
            if (equalIgnoringCase(line, entry)) return;
    }
    appendRecord(path, entry);
}

}  // namespace gt
