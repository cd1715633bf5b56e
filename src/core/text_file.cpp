/*
 * Writes the program's CR LF text files so that every failure throws FileWriteError and a crash
 * leaves only whole files. Rewrites and copies go first to a ".tmp" file beside the target.
 * putTemporaryInPlace syncs that file to the disk, renames it over the target and then syncs the
 * folder. Appends open, write, flush and close the file on each call. Every change first passes
 * beforeFileOperation, which calls the watch that watchFileOperations set, if there is one.
 */
#include "core/text_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "core/errors.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gt {

namespace {

FileOperationWatch fileOperationWatch = nullptr;

// An errno of 0 means the stream failed without the library giving a reason, so generic wording is
// used.
std::string reasonOf(int error) { return error != 0 ? std::generic_category().message(error) : "write failed"; }

[[noreturn]] void fail(const std::filesystem::path& path, std::string_view action, const std::string& reason) {
    throw FileWriteError(path, "cannot " + std::string(action) + " " + path.string() + ": " + reason);
}

void appendBytes(const std::filesystem::path& path, std::string_view bytes) {
    beforeFileOperation(path);
    // errno is cleared first, so that a reason read after a stream failure belongs to this open or
    // write and not to an earlier call.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) fail(path, "open for appending", reasonOf(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The flush comes before the check, so that a write error held back in the buffer shows up
    // here.
    out.flush();
    if (!out) fail(path, "append to", reasonOf(errno));
    out.close();
    // Closing can still fail after the flush, and the file may then not hold every byte, so this
    // failure is reported too.
    if (out.fail()) fail(path, "close", reasonOf(errno));
}

// Pushes a written file (or a folder's entry list) from the system's cache to the disk, so that
// a power cut after the rename cannot leave an empty file behind. Where the platform offers no
// such call through the standard library, the rename alone still guards against crashes.
// Returns 0 or the error number.
int syncToDisk([[maybe_unused]] const std::filesystem::path& path, [[maybe_unused]] bool isFolder) {
#if defined(__unix__) || defined(__APPLE__)
    // A folder is opened with O_DIRECTORY so that its entry list can be synced; fsync needs only a
    // descriptor, so read-only access is enough.
    int fd = ::open(path.c_str(), isFolder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
#else
    return 0;
#endif
}

}  // namespace

void rewriteTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    try {
        beforeFileOperation(temporary);
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) fail(path, "write", "cannot create " + temporary.string() + ": " + reasonOf(errno));
        for (const std::string& line : lines) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            out.write("\r\n", 2);
        }
        out.flush();
        if (!out) fail(path, "write", reasonOf(errno));
        out.close();
        if (out.fail()) fail(path, "write", reasonOf(errno));
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    putTemporaryInPlace(temporary, path);
}

void putTemporaryInPlace(const std::filesystem::path& temporary, const std::filesystem::path& path) {
    try {
        if (int error = syncToDisk(temporary, false)) fail(path, "write", reasonOf(error));
        beforeFileOperation(path);
        std::error_code error;
        // The rename replaces the target in one step because the temporary lies in the same
        // folder, and so on the same file system.
        std::filesystem::rename(temporary, path, error);
        if (error) fail(path, "replace", error.message());
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    // The new entry of the folder reaches the disk too; a folder that cannot be synced (some
    // file systems refuse) still holds the complete file.
    auto folder = path.parent_path();
    syncToDisk(folder.empty() ? std::filesystem::path(".") : folder, true);
}

void appendRecord(const std::filesystem::path& path, std::string_view line) {
    std::string record(line);
    record += "\r\n";
    appendBytes(path, record);
}

void appendText(const std::filesystem::path& path, std::string_view text) { appendBytes(path, text); }

void appendRecords(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    appendBytes(path, bytes);
}

void copyFileWhole(const std::filesystem::path& from, const std::filesystem::path& to) {
    auto temporary = to;
    temporary += ".tmp";
    beforeFileOperation(temporary);
    std::error_code error;
    // The copy goes to the temporary and overwrites any stale one that an earlier crash left
    // behind.
    std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        fail(to, "copy " + from.string() + " to", error.message());
    }
    putTemporaryInPlace(temporary, to);
}

void moveFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    beforeFileOperation(from);
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) fail(to, "move " + from.string() + " to", error.message());
}

void removeFile(const std::filesystem::path& path) {
    beforeFileOperation(path);
    std::error_code error;
    // std::filesystem::remove reports no error for a file that does not exist, so only real
    // failures throw.
    std::filesystem::remove(path, error);
    if (error) fail(path, "remove", error.message());
}

void watchFileOperations(FileOperationWatch watch) { fileOperationWatch = watch; }

void beforeFileOperation(const std::filesystem::path& path) {
    if (fileOperationWatch) fileOperationWatch(path);
}

bool fileExists(const std::filesystem::path& path) {
    std::error_code error;
    // Errors such as a denied permission give false instead of throwing.
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace gt
