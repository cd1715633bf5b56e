/*
 * Tests prepareInstallDir, which picks the installation folder from an explicit path, then from
 * the GEAR_TESTER_DIR variable, then from a gear_tester folder under HOME. It creates the folder
 * when it is missing and checks that a file can be written in it. ScopedEnvironment changes a
 * variable only for the length of a scope, so the nested block sees both the option and the
 * variable while the later calls see only HOME. Refusals are read from the result's error text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "shell/install_dir.h"
#include "support/temp_dir.h"

namespace gt {
namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the pointer getenv
        // returns may not stay valid once the environment changes. A null value removes the
        // variable for the length of the scope.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct InstallDirTest : ::testing::Test {
    testing::TempDir root;
};

TEST_F(InstallDirTest, OptionBeforeEnvironmentBeforeHome) {
    ScopedEnvironment home("HOME", (root / "home").c_str());
    {
        ScopedEnvironment variable("GEAR_TESTER_DIR", (root / "from-env").c_str());
        auto fromOption = prepareInstallDir((root / "from-option").string());
        EXPECT_EQ(fromOption.error, "");
        EXPECT_EQ(fromOption.path, root / "from-option");
        EXPECT_EQ(prepareInstallDir("").path, root / "from-env");
    }
    ScopedEnvironment noVariable("GEAR_TESTER_DIR", nullptr);
    auto fromHome = prepareInstallDir("");
    EXPECT_EQ(fromHome.error, "");
    EXPECT_EQ(fromHome.path, root / "home" / "gear_tester");
    // Made when missing, and left empty: the write check cleans up after itself.
    EXPECT_TRUE(std::filesystem::is_directory(fromHome.path));
    EXPECT_TRUE(std::filesystem::is_empty(fromHome.path));
}

TEST_F(InstallDirTest, FolderThatCannotBeMadeIsRefusedWithTheReason) {
    root.write("plain-file", "not a folder");
    auto underAFile = prepareInstallDir((root / "plain-file" / "rig").string());
    EXPECT_NE(underAFile.error.find("cannot be used: it cannot be created"), std::string::npos) << underAFile.error;
    EXPECT_NE(underAFile.error.find("plain-file"), std::string::npos);

    auto aFile = prepareInstallDir((root / "plain-file").string());
    EXPECT_NE(aFile.error.find("cannot be used"), std::string::npos) << aFile.error;
}

TEST_F(InstallDirTest, FolderThatCannotBeWrittenIsRefused) {
    auto folder = root / "read-only";
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto choice = prepareInstallDir(folder.string());
    // Permissions are given back before any check can fail, so the temporary root can still be
    // removed. A user who may write anywhere gets no error, and the test is then skipped.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    if (choice.error.empty()) GTEST_SKIP() << "this user may write anywhere (root)";
    EXPECT_NE(choice.error.find("no file can be created in it"), std::string::npos) << choice.error;
}

TEST_F(InstallDirTest, FolderNameIsNormalised) {
    auto choice = prepareInstallDir((root / "a" / ".." / "b").string());
    EXPECT_EQ(choice.path, root / "b");
}

}  // namespace
}  // namespace gt
