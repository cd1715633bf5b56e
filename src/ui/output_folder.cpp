/*
 * Finds the folder for pictures and printouts and makes sure it exists. It defaults to "pictures"
 * under the install path; when pictures.inp names a folder in its first item, that name is taken
 * under installDir instead. On a read error, or a folder that cannot be made, the operator sees an
 * ERROR! message and no path is returned.
 */
#include "ui/output_folder.h"

#include <system_error>

#include "core/errors.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/text_file.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

constexpr const char* folderFileName = "pictures.inp";

void reportProblem(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

}  // namespace

std::optional<std::filesystem::path> outputFolder(Tester& tester) {
    std::filesystem::path folder = installPath(tester.state, "pictures");
    const auto folderFile = installPath(tester.state, folderFileName);
    if (fileExists(folderFile)) {
        try {
            auto items = ItemReader::fromFile(folderFile);
            // A file with no items, or an empty first item, keeps the default folder.
            if (items.hasMore())
                if (const std::string named = items.nextText(); !named.empty())
                    folder = std::filesystem::path(tester.state.installation.installDir) / named;
        } catch (const FileReadError& error) {
            reportProblem(tester, std::string(folderFileName) + " could not be read (" + error.what() + ").");
            return std::nullopt;
        }
    }
    std::error_code error;
    // The error_code overload reports failure instead of throwing; a folder that already exists is
    // not an error.
    std::filesystem::create_directories(folder, error);
    // is_directory also checks that what stands at the path is a folder, which covers the
    // message's second case.
    if (error || !std::filesystem::is_directory(folder)) {
        reportProblem(tester, "The folder for pictures and printouts, " + folder.string() + ", could not be made (" +
                                  (error ? error.message() : "a file of that name is in the way") + ").");
        return std::nullopt;
    }
    return folder;
}

}  // namespace gt
