/*
 * Builds the sound file's name and header, takes numbers out of analyzer replies, and appends
 * records so that each one starts on a line of its own. readSpectrumBands keeps two separate
 * cursors, one for TABs and one for carriage returns, so the i-th TAB is paired with the i-th
 * carriage return. appendSoundRecord checks the file's last two bytes through endsWithLineEnd
 * before it writes.
 */
#include "instruments/sound_file.h"

#include <cctype>
#include <fstream>

#include "core/numeric_text.h"
#include "core/text_file.h"

namespace gt {

namespace {

// True for a missing or empty file too: only a file whose last line lacks its end is false.
bool endsWithLineEnd(const std::filesystem::path& path) {
    // The file is opened at its end (ate), so tellg gives its size. A file that cannot be opened
    // counts as ended, so nothing is written before the record.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return true;
    const std::streamoff size = in.tellg();
    if (size <= 0) return true;
    char last[2] = {0, 0};
    // A one-byte file reads that byte and then fails the tail == 2 test, so it counts as unended.
    // Only "\r\n" counts as an end; a lone "\n" does not.
    const std::streamoff tail = size < 2 ? size : 2;
    in.seekg(-tail, std::ios::end);
    in.read(last, tail);
    return tail == 2 && last[0] == '\r' && last[1] == '\n';
}

}  // namespace

std::filesystem::path soundFilePath(const std::string& installDir, int slot) {
    // Slot 3 gives <installDir>/m3.sd.
    return std::filesystem::path(installDir) / ("m" + std::to_string(slot) + ".sd");
}

std::string soundHeaderLine(const std::array<std::string, 32>& bandNames) {
    std::string line = "When";
    // Names A, B, … give When,"A","B",… with no comma after the last.
    for (const auto& name : bandNames) line += ",\"" + name + "\"";
    return line;
}

std::string leadingNumberText(std::string_view reply) {
    std::size_t start = 0;
    while (start < reply.size() && (reply[start] == ' ' || reply[start] == '\t')) ++start;
    std::size_t end = start;
    // One sign is allowed, and only straight after the blanks.
    if (end < reply.size() && (reply[end] == '-' || reply[end] == '+')) ++end;
    bool digits = false, point = false;
    for (; end < reply.size(); ++end) {
        const char c = reply[end];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A sign or point with no digit gives empty: "-." and "+x" both yield "", while "-5" yields
    // "-5".
    return digits ? std::string(reply.substr(start, end - start)) : std::string();
}

int readSpectrumBands(const std::string& spectrum, std::array<std::string, 32>& levels) {
    std::size_t tabFrom = 0, returnFrom = 0;
    int found = 0;
    // Counting starts at 1, so levels[0] is never written and at most 31 bands are read.
    for (int band = 1; band < static_cast<int>(levels.size()); ++band) {
        const std::size_t tab = spectrum.find('\t', tabFrom);
        if (tab == std::string::npos) break;
        // Carriage returns are searched from their own cursor, not from the TAB. When none is
        // left, the value runs to the end of the text.
        std::size_t lineEnd = spectrum.find('\r', returnFrom);
        if (lineEnd == std::string::npos) lineEnd = spectrum.size();
        // A carriage return before the TAB gives the band an empty value. For "x\t5\r\ny\t7", band
        // 1 gets "5" (TAB at 1, CR at 3) and band 2 gets "7" (TAB at 6, no CR left, so it runs to
        // the end).
        const std::string value = lineEnd > tab ? spectrum.substr(tab + 1, lineEnd - tab - 1) : std::string();
        levels[band] = shortestNumber(numericValue(value));
        tabFrom = tab + 1;
        returnFrom = lineEnd + 1;
        // This is the last band index written, which equals the count because bands start at 1.
        found = band;
    }
    return found;
}

void appendSoundRecord(const std::filesystem::path& path, const std::string& line) {
    if (!endsWithLineEnd(path)) appendText(path, "\r\n");
    appendRecord(path, line);
}

}  // namespace gt
