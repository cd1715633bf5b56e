#include "testrun/setup_files.h"

#include <array>

#include "core/item_reader.h"
#include "core/text_file.h"

namespace gt {

namespace {

constexpr std::size_t setupEntryCount = 14;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The set-up is written one entry per line, but earlier versions read it back item by item,
// so an operator or material typed with a comma shifted every later entry. A line is therefore
// one entry: a line without a comma reads exactly as the item reader reads it (blanks around
// it dropped, surrounding quotes removed), so older files read as before; a line with a comma
// is taken whole, only the blanks around it dropped.
std::string setupEntry(const std::string& line) {
    if (line.find(',') != std::string::npos) return std::string(trimmed(line));
    ItemReader item(line);
    return item.hasMore() ? item.nextText() : std::string();
}

std::vector<std::string> setupEntries(const std::filesystem::path& path, std::size_t count) {
    std::vector<std::string> lines = readLines(path);
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) entries.push_back(setupEntry(lines[i]));
    entries.resize(count);
    return entries;
}

}  // namespace

std::vector<std::string> setupFileLines(const TestSetupTable& setup) {
    std::vector<std::string> lines;
    for (const auto& row : setup)
        for (const auto& entry : row) lines.push_back(entry);
    return lines;
}

void writeSetupFile(const std::filesystem::path& path, const TestSetupTable& setup) {
    rewriteTextFile(path, setupFileLines(setup));
}

TestSetupTable readSetupFile(const std::filesystem::path& path) {
    std::vector<std::string> entries = setupEntries(path, setupEntryCount);
    TestSetupTable setup;  // not setup{}: clang 14 crashes on it, and the texts start empty anyway
    for (std::size_t i = 0; i < setupEntryCount; ++i) setup[i / 2][i % 2] = entries[i];
    return setup;
}

std::string readSetupTestName(const std::filesystem::path& path) { return setupEntries(path, 1).front(); }

std::vector<std::string> setupSummaryLines(const TestSetupTable& setup) {
    static const std::array<std::array<const char*, 2>, 7> labels{{
        {"Filename: ", "Operator: "},
        {"Left Gear No. of Teeth: ", "Right Gear No. of Teeth: "},
        {"Left Gear Dp: ", "Right Gear Dp: "},
        {"Left Gear Pressure Angle: ", "Right Gear Pressure Angle: "},
        {"Left Gear Material: ", "Right Gear Material: "},
        {"Operating Center Distance (in): ", "Left Gear Speed(RPM): "},
        {"Torque (in-lb): ", "Test Duration (hr): "},
    }};
    std::vector<std::string> lines;
    for (std::size_t row = 0; row < setup.size(); ++row)
        for (std::size_t column = 0; column < 2; ++column) lines.push_back(labels[row][column] + setup[row][column]);
    return lines;
}

void writeSetupSummaryFile(const std::filesystem::path& path, const TestSetupTable& setup) {
    rewriteTextFile(path, setupSummaryLines(setup));
}

}  // namespace gt
