/*
 * Checks that CurrentDirectoryGuard puts the working directory back when its scope ends, whether
 * the scope exits normally, nested inside another guard, or by an exception. It also checks that
 * SetCurrentDirectory refuses a missing or empty path and leaves the directory as it was.
 */
#include "platform/CurrentDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "support/TempFolder.h"

namespace fs = std::filesystem;
using platform::CurrentDirectoryGuard;
using platform::GetCurrentDirectory;
using platform::SetCurrentDirectory;

namespace {

// A folder whose absolute path is far longer than 64 characters.
fs::path LongFolder(const fixtures::TempFolder& scratch)
{
    fs::path deep = scratch.Path();
    // Each component is 30 characters, 31 with its separator, so six of them add 186 characters;
    // the scratch path supplies the rest of the more than 200 asserted below.
    for (int i = 0; i < 6; ++i)
        deep /= "a-folder-name-of-some-length-" + std::to_string(i);
    fs::create_directories(deep);
    return deep;
}

}  // namespace

TEST(CurrentDirectory, GuardRestoresALongPathOnScopeExit)
{
    fixtures::TempFolder scratch;
    fs::path deep = LongFolder(scratch);
    ASSERT_GT(deep.string().size(), 200u);
    std::string before = GetCurrentDirectory();
    {
        CurrentDirectoryGuard outer;
        ASSERT_TRUE(SetCurrentDirectory(deep.string()));
        EXPECT_EQ(GetCurrentDirectory(), deep.string());
        {
            // This guard saves the deep path, so its exit returns to the deep path and not to the
            // scratch folder.
            CurrentDirectoryGuard inner;  // saves the long path whole
            ASSERT_TRUE(SetCurrentDirectory(scratch.Path().string()));
        }
        EXPECT_EQ(GetCurrentDirectory(), deep.string());
    }
    EXPECT_EQ(GetCurrentDirectory(), before);
}

TEST(CurrentDirectory, GuardRestoresWhenTheScopeThrows)
{
    fixtures::TempFolder scratch;
    std::string before = GetCurrentDirectory();
    try {
        CurrentDirectoryGuard guard;
        // The throw leaves the scope by unwinding, and the guard's destructor alone must restore
        // the directory.
        SetCurrentDirectory(scratch.Path().string());
        throw std::runtime_error("dialog failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(GetCurrentDirectory(), before);
}

TEST(CurrentDirectory, SettingAMissingFolderChangesNothing)
{
    std::string before = GetCurrentDirectory();
    EXPECT_FALSE(SetCurrentDirectory("/no/such/folder/anywhere"));
    // An empty path must also fail rather than change to some default folder.
    EXPECT_FALSE(SetCurrentDirectory(""));
    EXPECT_EQ(GetCurrentDirectory(), before);
}
