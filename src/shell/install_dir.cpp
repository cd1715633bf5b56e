/*
 * Chooses the installation folder from the option, GEAR_TESTER_DIR or the home folder, makes it
 * absolute, creates it and writes and removes a probe file in it. prepareInstallDir runs these
 * steps in order. Any step that fails stops there and puts its reason in the choice's error, with
 * path set once a folder has been named.
 */
#include "shell/install_dir.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace gt {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives an empty string, which the callers treat like one set to nothing.
    return value ? value : "";
}

std::filesystem::path chosenFolder(const std::string& fromOption, std::string& error) {
    if (!fromOption.empty()) return fromOption;
    if (auto fromEnvironment = environment("GEAR_TESTER_DIR"); !fromEnvironment.empty()) return fromEnvironment;
    auto home = environment("HOME");
    // HOME is tried first, then USERPROFILE, so a home folder is found on both Unix-like systems
    // and Windows.
    if (home.empty()) home = environment("USERPROFILE");
    if (home.empty()) {
        error =
            "No installation folder: there is no home folder to put gear_tester in. "
            "Name one with --install-dir or GEAR_TESTER_DIR.";
        return {};
    }
    return std::filesystem::path(home) / "gear_tester";
}

std::string cannotUse(const std::filesystem::path& folder, const std::string& reason) {
    return "The installation folder " + folder.string() + " cannot be used: " + reason;
}

// Writes and removes a small file: the only sure test that the program may write there.
std::string tryWriting(const std::filesystem::path& folder) {
    auto probe = folder / ".gear_tester_write_check";
    {
        // The stream closes at the end of this block, before the remove below is tried.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out) return "no file can be created in it";
        out << "check\r\n";
        out.flush();
        if (!out) return "a file in it cannot be written";
    }
    std::error_code error;
    std::filesystem::remove(probe, error);
    if (error) return "a file in it cannot be removed (" + error.message() + ")";
    return {};
}

}  // namespace

InstallDirChoice prepareInstallDir(const std::string& fromOption) {
    InstallDirChoice choice;
    auto folder = chosenFolder(fromOption, choice.error);
    if (!choice.error.empty()) return choice;

    std::error_code error;
    auto absolute = std::filesystem::absolute(folder, error);
    // If absolute fails, the path is kept as given; otherwise dot segments and doubled separators
    // are resolved lexically.
    choice.path = error ? folder : absolute.lexically_normal();

    std::filesystem::create_directories(choice.path, error);
    // An error here counts only when no folder is there afterwards.
    if (error && !std::filesystem::is_directory(choice.path)) {
        choice.error = cannotUse(choice.path, "it cannot be created (" + error.message() + ")");
        return choice;
    }
    // This also catches a path that names an existing plain file.
    if (!std::filesystem::is_directory(choice.path, error)) {
        choice.error = cannotUse(choice.path, "it is not a folder");
        return choice;
    }
    if (auto reason = tryWriting(choice.path); !reason.empty()) choice.error = cannotUse(choice.path, reason);
    return choice;
}

}  // namespace gt
