#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gt {

// Text files of the program: lines end in CR LF. Every failure to write throws
// FileWriteError naming the file; nothing is skipped quietly.

// Replaces the file with these lines, each ended by CR LF. The lines go to a temporary file in
// the same folder, which is flushed to the disk and then renamed over the target, so a crash
// leaves either the old file or the new one, never half of one.
void rewriteTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Puts a finished temporary file in the place of `path`, replacing what is there: the temporary
// is flushed to the disk and renamed, and the folder's entry follows it, so `path` holds either
// its old content or the whole new one. The temporary is removed when this fails.
void putTemporaryInPlace(const std::filesystem::path& temporary, const std::filesystem::path& path);

// Appends one record and its CR LF to the file (created when missing), flushed and closed
// before returning, so a record written is a record kept.
void appendRecord(const std::filesystem::path& path, std::string_view line);

// Appends several records at once, each with its CR LF, in one write.
void appendRecords(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Appends text without a line end (the first part of a record written in pieces).
void appendText(const std::filesystem::path& path, std::string_view text);

// Copies a file whole under a new name through a temporary beside the target, so the target
// either does not exist or holds every byte. Replaces what is there.
void copyFileWhole(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames a file within its file system (atomic: a crash leaves it under one name or the
// other). Throws FileWriteError.
void moveFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file; a missing one is no error. Throws FileWriteError.
void removeFile(const std::filesystem::path& path);

// Every change the program makes to a file or folder passes the watch first (none is set in the
// program). A test stops the program at any one of them, as a kill would, to see that what it
// left is recovered.
using FileOperationWatch = void (*)(const std::filesystem::path& path);
void watchFileOperations(FileOperationWatch watch);
void beforeFileOperation(const std::filesystem::path& path);

// True when a file (not a folder) of that name exists.
bool fileExists(const std::filesystem::path& path);

}  // namespace gt
