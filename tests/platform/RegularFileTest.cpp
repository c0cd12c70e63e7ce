#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "support/TempFolder.h"

namespace {

// Only regular files open, through links too; devices, FIFOs (which would
// block an ordinary open), folders and missing names are refused at once.
TEST(RegularFileTest, OnlyRegularFilesOpen)
{
    fixtures::TempFolder folder;
    const std::string plain = folder.Write("plain.txt", "abc");
    const std::string link = folder.File("link.txt");
    std::filesystem::create_symlink(plain, link);
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const std::string deviceLink = folder.File("zero");
    std::filesystem::create_symlink("/dev/zero", deviceLink);
    folder.AddFolder("sub");

    for (const std::string& name : {plain, link}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(platform::IsRegularFile(name));
        std::FILE* file = platform::OpenRegularFile(name);
        ASSERT_NE(nullptr, file);
        char text[4] = {};
        EXPECT_EQ(3u, std::fread(text, 1, 3, file));
        EXPECT_STREQ("abc", text);
        std::fclose(file);
    }
    for (const std::string& name :
         {fifo, deviceLink, folder.File("sub"), folder.File("missing"), std::string("/dev/zero")}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::IsRegularFile(name));
        EXPECT_EQ(nullptr, platform::OpenRegularFile(name));
        EXPECT_EQ(-1, platform::OpenRegularFileDescriptor(name));
    }
}

// Writing: a missing name is made and a regular file emptied, but a FIFO
// (with nobody reading, an ordinary open would block), a device or a folder
// is refused at once and left as it was.
TEST(RegularFileTest, OnlyRegularFilesAreWritten)
{
    fixtures::TempFolder folder;
    const std::string plain = folder.Write("plain.txt", "old contents");
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const std::string nullLink = folder.File("null");
    std::filesystem::create_symlink("/dev/null", nullLink);
    folder.AddFolder("sub");

    for (const std::string& name : {plain, folder.File("new.txt")}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::IsOtherThanRegularFile(name));
        std::FILE* file = platform::CreateRegularFile(name);
        ASSERT_NE(nullptr, file);
        std::fputs("new", file);
        EXPECT_EQ(0, std::fclose(file));
        EXPECT_EQ(3u, std::filesystem::file_size(name));
    }
    for (const std::string& name : {fifo, nullLink, folder.File("sub")}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(platform::IsOtherThanRegularFile(name));
        EXPECT_EQ(nullptr, platform::CreateRegularFile(name));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("sub")));
}

}  // namespace
