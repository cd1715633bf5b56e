/*
 * Checks ItemReader, which splits text into items at commas and line ends, together with
 * splitLines, readLines and readFileBytes. Each table gives a byte string and the items or lines
 * expected from it. File cases write into a TempDir, so the same rules are checked on real files,
 * along with a missing file, a leading UTF-8 byte-order mark and a file that reports size 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/item_reader.h"
#include "support/temp_dir.h"

namespace gt {
namespace {

// Reads items until hasMore turns false, so an empty input gives an empty list.
std::vector<std::string> allItems(const std::string& bytes) {
    ItemReader reader(bytes);
    std::vector<std::string> items;
    while (reader.hasMore()) items.push_back(reader.nextText());
    return items;
}

struct ItemsCase {
    const char* bytes;
    std::vector<std::string> items;
};

// The cases show that spaces and tabs around an item are trimmed, and that \r, \n or \r\n each end
// a line. A comma before a line end and a blank line each give an empty item, but a final line end
// adds none. Quotes inside an item are kept, and byte 0x1A ends the input.
TEST(ItemReader, SplitsItemsAtCommasAndLineEnds) {
    const ItemsCase cases[] = {
        {"9, blue\r\n2,green", {"9", "blue", "2", "green"}},
        {"  spaced item  ,\tx\t\r\n", {"spaced item", "x"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"x\r\n", {"x"}},
        {"", {}},
        {"a,,b", {"a", "", "b"}},
        {"a,\r\nb", {"a", "", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"say \"hi\" there, 2", {"say \"hi\" there", "2"}},
        {"a\x1a, b\r\n", {"a"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(allItems(c.bytes), c.items) << '"' << c.bytes << '"';
    }
}

// A closing quote ends the item. Text after it up to the comma is dropped, spaces inside the
// quotes are kept, and an unclosed quote ends at the line end.
TEST(ItemReader, QuotedItemsKeepCommasAndLoseTheirQuotes) {
    const ItemsCase cases[] = {
        {"\"T17\", \"C:\\gear_tester\\3-2005\\T17\\\"\r\n", {"T17", "C:\\gear_tester\\3-2005\\T17\\"}},
        {"\"a, b\" , c\n", {"a, b", "c"}},
        {"\"  padded  \"", {"  padded  "}},
        {"\"q\"junk, z", {"q", "z"}},
        {"\"\",x", {"", "x"}},
        {"\"left open\r\nnext", {"left open", "next"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(allItems(c.bytes), c.items) << '"' << c.bytes << '"';
    }
}

// nextNumber takes the leading number of the item: "4096x" gives 4096, "abc" gives 0, and "-1.5E3"
// gives -1500.
TEST(ItemReader, NumbersAreTheLeadingNumbersOfTheItems) {
    ItemReader reader("247\r\n 90000 \r\n4096x, abc,-1.5E3\r\n");
    EXPECT_EQ(reader.nextNumber(), 247);
    EXPECT_EQ(reader.nextNumber(), 90000);
    EXPECT_EQ(reader.nextNumber(), 4096);
    EXPECT_EQ(reader.nextNumber(), 0);
    EXPECT_EQ(reader.nextNumber(), -1500);
    EXPECT_FALSE(reader.hasMore());
}

// Reading past the last item throws FileReadError, whose message names the source given to the
// constructor.
TEST(ItemReader, ReadingPastTheEndThrowsNamingTheSource) {
    ItemReader reader("9, blue\r\n2\r\n", "altcolor.yes");
    EXPECT_EQ(reader.nextNumber(), 9);
    EXPECT_EQ(reader.nextText(), "blue");
    EXPECT_EQ(reader.nextNumber(), 2);
    ASSERT_FALSE(reader.hasMore());
    try {
        reader.nextText();
        FAIL() << "no error past the end";
    } catch (const FileReadError& error) {
        // Said to the operator as it is: in plain words, naming the file.
        EXPECT_STREQ(error.what(), "altcolor.yes is empty or holds fewer entries than the program needs");
    }
    // An empty input throws on its very first read.
    EXPECT_THROW(ItemReader("").nextNumber(), FileReadError);
}

TEST(ItemReader, ReadsAFileByPath) {
    testing::TempDir dir;
    dir.write("stp_location.inp", "\"T17\", \"C:\\gear_tester\\3-2005\\T17\\\"\r\n\"T18\", \"x\\\"\r\n");
    ItemReader reader = ItemReader::fromFile(dir / "stp_location.inp");
    std::vector<std::string> items;
    while (reader.hasMore()) items.push_back(reader.nextText());
    EXPECT_EQ(items, (std::vector<std::string>{"T17", "C:\\gear_tester\\3-2005\\T17\\", "T18", "x\\"}));

    EXPECT_THROW(ItemReader::fromFile(dir / "missing.inp"), FileReadError);
}

struct LinesCase {
    const char* bytes;
    std::vector<std::string> lines;
};

// A final line end makes no empty last line, but a second one does. Lines are neither split at
// commas nor trimmed, and a 0x1A after the last line is dropped.
TEST(ReadLines, LinesWithoutTheirLineEnds) {
    const LinesCase cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
        {" x, \"y\" ", {" x, \"y\" "}},
        {"kept\r\n\x1a", {"kept"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitLines(c.bytes), c.lines) << '"' << c.bytes << '"';
    }
}

TEST(ReadLines, ReadsAFileByPath) {
    testing::TempDir dir;
    dir.write("oper.inp", "Smith\r\nJones\r\n");
    EXPECT_EQ(readLines(dir / "oper.inp"), (std::vector<std::string>{"Smith", "Jones"}));
    EXPECT_THROW(readLines(dir / "missing.inp"), FileReadError);
}

// An editor may save a file with a UTF-8 byte-order mark first: every reader of the program's
// files goes through readFileBytes, which drops it; a mark anywhere else is data.
TEST(ReadFileBytes, DropsALeadingByteOrderMark) {
    testing::TempDir dir;
    dir.write("ethernet.yes",
              "\xEF\xBB\xBF"
              "192.168.0.40\r\n");
    EXPECT_EQ(ItemReader::fromFile(dir / "ethernet.yes").nextText(), "192.168.0.40");
    EXPECT_EQ(readLines(dir / "ethernet.yes"), std::vector<std::string>{"192.168.0.40"});
    dir.write("oper.inp", "\xEF\xBB\xBF");
    EXPECT_TRUE(readLines(dir / "oper.inp").empty());
    dir.write("oper.inp", "a\xEF\xBB\xBF");
    EXPECT_EQ(readFileBytes(dir / "oper.inp"), "a\xEF\xBB\xBF");
}

// A file is read in one piece of the size it tells; one that tells none (the kernel's files say
// 0 bytes) is read to its end all the same.
TEST(ReadFileBytes, ReadsAFileThatTellsNoSizeToItsEnd) {
    // The assertion guards the premise: the kernel reports size 0 for this file, yet it has
    // content.
    ASSERT_EQ(std::filesystem::file_size("/proc/self/status"), 0u);
    const std::string status = readFileBytes("/proc/self/status");
    EXPECT_TRUE(status.starts_with("Name:")) << status;
    EXPECT_NE(status.find("\nPid:"), std::string::npos);
}

}  // namespace
}  // namespace gt
