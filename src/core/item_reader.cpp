#include "core/item_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/errors.h"
#include "core/numeric_text.h"

namespace gt {

namespace {

constexpr char endOfData = '\x1a';
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string_view upToEndMark(std::string_view bytes) { return bytes.substr(0, bytes.find(endOfData)); }

}  // namespace

ItemReader::ItemReader(std::string bytes, std::string source) : bytes_(std::move(bytes)), source_(std::move(source)) {
    bytes_.resize(upToEndMark(bytes_).size());
}

ItemReader ItemReader::fromFile(const std::filesystem::path& path) {
    return ItemReader(readFileBytes(path), path.string());
}

bool ItemReader::hasMore() const { return position_ < bytes_.size(); }

std::string ItemReader::nextText() {
    if (!hasMore()) {
        throw FileReadError(source_, (source_.empty() ? std::string("The data") : source_) +
                                         " is empty or holds fewer entries than the program needs");
    }
    skipBlanks();
    std::string item;
    if (position_ < bytes_.size() && bytes_[position_] == '"') {
        ++position_;
        while (position_ < bytes_.size() && bytes_[position_] != '"' && !isLineEnd(bytes_[position_])) {
            item += bytes_[position_++];
        }
        while (position_ < bytes_.size() && bytes_[position_] != ',' && !isLineEnd(bytes_[position_])) ++position_;
    } else {
        const std::size_t start = position_;
        while (position_ < bytes_.size() && bytes_[position_] != ',' && !isLineEnd(bytes_[position_])) ++position_;
        item.assign(bytes_, start, position_ - start);
        while (!item.empty() && isBlank(item.back())) item.pop_back();
    }
    skipSeparator();
    return item;
}

double ItemReader::nextNumber() { return numericValue(nextText()); }

void ItemReader::skipBlanks() {
    while (position_ < bytes_.size() && isBlank(bytes_[position_])) ++position_;
}

void ItemReader::skipSeparator() {
    if (position_ >= bytes_.size()) return;
    if (bytes_[position_] == ',') {
        ++position_;
        return;
    }
    if (bytes_[position_] == '\r') ++position_;
    if (position_ < bytes_.size() && bytes_[position_] == '\n') ++position_;
}

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileReadError(path, path.string() + " cannot be opened: " + std::strerror(errno));
    // In one piece where the size is known: a long file gathered as it comes would be copied to
    // fresh memory several times over, and a run file of a long test is megabytes.
    std::string bytes;
    std::error_code unknown;  // the size is only a hint
    const auto size = static_cast<std::streamsize>(std::filesystem::file_size(path, unknown));
    if (!unknown && size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    // What a file still being written has gained since, or all of one that tells no size.
    if (!in.eof() && !in.bad()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        bytes += std::move(rest).str();
    }
    if (in.bad()) throw FileReadError(path, path.string() + " cannot be read: " + std::strerror(errno));
    // Editors that save UTF-8 may put an invisible byte-order mark first; it is not part of the
    // file's first item or line.
    if (bytes.starts_with(utf8ByteOrderMark)) bytes.erase(0, utf8ByteOrderMark.size());
    return bytes;
}

std::vector<std::string_view> lineViews(std::string_view bytes) {
    bytes = upToEndMark(bytes);
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!isLineEnd(bytes[i])) continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

std::vector<std::string> splitLines(std::string_view bytes) {
    const auto views = lineViews(bytes);
    return {views.begin(), views.end()};
}

std::vector<std::string> readLines(const std::filesystem::path& path) { return splitLines(readFileBytes(path)); }

}  // namespace gt
