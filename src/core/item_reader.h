#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gt {

// Reads a text file item by item, the way classic BASIC's Input # does:
// - items are separated by commas and by line ends (CR LF, LF or CR alone);
// - blanks (spaces, tabs) around an unquoted item are dropped, blanks inside it are kept;
// - an item that starts with a double quote runs to the closing quote, commas included, and
//   loses its quotes; anything between the closing quote and the next separator is dropped;
//   a quote left open ends at the line end, so one broken line cannot swallow the rest;
// - two commas in a row, a comma before a line end and a blank line each give an empty item;
// - a Ctrl-Z byte ends the data, as it ends a sequential file in BASIC.
// Numbers are read as their items' text, so "1 2" is one item whose value is 1.
class ItemReader {
public:
    // `source` names the data in error messages (usually the file's path).
    explicit ItemReader(std::string bytes, std::string source = {});

    // Reads the whole file; throws FileReadError when it cannot be opened or read.
    static ItemReader fromFile(const std::filesystem::path& path);

    // False at the end of the data: the EOF test before each read.
    bool hasMore() const;
    // The next item; throws FileReadError when reading past the end.
    std::string nextText();
    // The numeric value of the next item (numericValue); throws like nextText.
    double nextNumber();

private:
    void skipBlanks();
    void skipSeparator();

    std::string bytes_;
    std::string source_;
    std::size_t position_ = 0;
};

// The whole content of a file, without the UTF-8 byte-order mark some editors put first; throws
// FileReadError when it cannot be opened or read. Every text file of the program is read here.
std::string readFileBytes(const std::filesystem::path& path);

// Lines the way Line Input reads them: separated by CR LF, LF or CR alone, without their line
// ends; a last line without a line end counts, an empty file has no lines; a Ctrl-Z byte ends
// the data.
std::vector<std::string> splitLines(std::string_view bytes);
// The same lines as views into `bytes`, for files too long to copy line by line.
std::vector<std::string_view> lineViews(std::string_view bytes);

// splitLines of a file's content; throws FileReadError when it cannot be opened or read.
std::vector<std::string> readLines(const std::filesystem::path& path);

}  // namespace gt
