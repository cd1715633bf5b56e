#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace gt {

// m<slot>.sd, the test's sound records.
std::filesystem::path soundFilePath(const std::string& installDir, int slot);

// The header: When, then the 32 band names in double quotes, separated by commas.
std::string soundHeaderLine(const std::array<std::string, 32>& bandNames);

// The number a reply begins with, as the analyzer wrote it (blanks before it dropped, anything
// after it left out: "72.4 dB\r\n" gives "72.4"); empty when the reply does not begin with one.
std::string leadingNumberText(std::string_view reply);

// The band levels of a spectrum reply: the text between the i-th TAB and the i-th carriage
// return (or the end of the text) for band i, as far as the TABs go. Returns how many bands it
// found; `levels`[1..] receives them, the others keep their values.
int readSpectrumBands(const std::string& spectrum, std::array<std::string, 32>& levels);

// Appends a record to the sound file; a line that an earlier write left without its end (a
// crash, a full disk) is ended first, so the record stands on a line of its own. Throws
// FileWriteError.
void appendSoundRecord(const std::filesystem::path& path, const std::string& line);

}  // namespace gt
