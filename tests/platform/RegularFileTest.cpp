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

}  // namespace
