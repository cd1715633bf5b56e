/*
 * Checks the text-file writers. rewriteTextFile replaces the whole file through a temporary file
 * named by adding ".tmp" and leaves no temporary behind, even on failure. appendRecord adds a line
 * ending in CR LF and appendText adds text with no line end. Failures throw FileWriteError naming
 * the path, and fileExists counts only regular files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/errors.h"
#include "core/text_file.h"
#include "support/temp_dir.h"

namespace gt {
namespace {

// Passes only when write throws FileWriteError whose message contains the path and whose path
// member equals it. Returning normally fails the test.
void expectWriteErrorNaming(const std::function<void()>& write, const std::filesystem::path& path) {
    try {
        write();
        FAIL() << "no error writing " << path;
    } catch (const FileWriteError& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        EXPECT_EQ(error.path, path);
    }
}

TEST(RewriteTextFile, ReplacesTheFileWithCrLfLines) {
    testing::TempDir dir;
    dir.write("calib-m5.inp", "an older and much longer content\r\n\r\n\r\n");
    // Every line gets CR LF, an empty last one too, and the older, longer content does not outlast
    // the rewrite.
    rewriteTextFile(dir / "calib-m5.inp", {"81.0944", "-199.4922", ""});
    EXPECT_EQ(dir.read("calib-m5.inp"), "81.0944\r\n-199.4922\r\n\r\n");
    EXPECT_FALSE(dir.exists("calib-m5.inp.tmp"));

    // An empty list leaves the file in place with zero bytes.
    rewriteTextFile(dir / "calib-m5.inp", {});
    EXPECT_TRUE(dir.exists("calib-m5.inp"));
    EXPECT_EQ(dir.read("calib-m5.inp"), "");
}

TEST(RewriteTextFile, FailureThrowsAndLeavesNoTemporaryFile) {
    testing::TempDir dir;
    expectWriteErrorNaming([&] { rewriteTextFile(dir / "no-folder" / "dflt-m5.inp", {"english"}); },
                           dir / "no-folder" / "dflt-m5.inp");

    // A folder in the way cannot be replaced by the file: the rename fails after the data was
    // written, and the half-done work is cleaned up.
    std::filesystem::create_directory(dir / "wt.inp");
    dir.write("wt.inp/inside", "x");
    // The wrong path is a folder, so the error must name wt.inp itself, and the folder's contents
    // must stay untouched.
    expectWriteErrorNaming([&] { rewriteTextFile(dir / "wt.inp", {"1"}); }, dir / "wt.inp");
    EXPECT_FALSE(dir.exists("wt.inp.tmp"));
    EXPECT_EQ(dir.read("wt.inp/inside"), "x");
}

TEST(AppendRecord, AppendsLinesAndCreatesMissingFiles) {
    testing::TempDir dir;
    appendRecord(dir / "st.inp", " 2.41 ,  5.2 ");
    // appendText ends no line, so the appendRecord after it continues the same line. An empty
    // record is a bare CR LF.
    appendText(dir / "m1-1.te", "3/15/2005 1:05:07 PM");
    appendRecord(dir / "m1-1.te", ",  100 ,  2 ");
    appendRecord(dir / "st.inp", "");
    EXPECT_EQ(dir.read("st.inp"), " 2.41 ,  5.2 \r\n\r\n");
    EXPECT_EQ(dir.read("m1-1.te"), "3/15/2005 1:05:07 PM,  100 ,  2 \r\n");
}

TEST(AppendRecord, FailureThrowsNamingTheFile) {
    testing::TempDir dir;
    expectWriteErrorNaming([&] { appendRecord(dir / "gone" / "m1.run", "x"); }, dir / "gone" / "m1.run");
    expectWriteErrorNaming([&] { appendText(dir / "gone" / "m1.run", "x"); }, dir / "gone" / "m1.run");
    std::filesystem::create_directory(dir / "m1.ful");
    expectWriteErrorNaming([&] { appendRecord(dir / "m1.ful", "x"); }, dir / "m1.ful");
}

TEST(FileExists, OnlyFilesCount) {
    testing::TempDir dir;
    dir.write("client1.yes", "");
    std::filesystem::create_directory(dir / "effic.yes");
    EXPECT_TRUE(fileExists(dir / "client1.yes"));
    EXPECT_FALSE(fileExists(dir / "effic.yes"));
    // A missing file and a folder of that name both count as absent.
    EXPECT_FALSE(fileExists(dir / "nosound.yes"));
}

}  // namespace
}  // namespace gt
