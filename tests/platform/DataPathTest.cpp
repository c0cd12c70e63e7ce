#include "platform/DataPath.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"
#include "platform/CurrentDirectory.h"

using platform::ResolveDataPath;

namespace {

// A data tree as a case-insensitive file system would have merged it: the
// point clouds in "Data", the camera files in "data", and a few spellings
// that only match without regard to case.
class DataTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Scratch.Write("Data/bunny.txta", "cloud");
        m_Scratch.Write("Data/Box.TXTA");
        m_Scratch.Write("Data/both.txt", "upper");
        m_Scratch.Write("data/both.txt", "lower");
        m_Scratch.Write("data/bunny/param.dat", "camera");
        m_Scratch.Write("data/man/1.bmp");
        m_Scratch.AddFolder("data1");
        m_Scratch.Write("res/Around.CUR");
        m_Scratch.Write("pair/Name.txt");
        m_Scratch.Write("pair/name.txt");
        m_Scratch.Write("notafolder");
        ASSERT_TRUE(platform::SetCurrentDirectory(m_Scratch.Path().string()));
    }

    fixtures::TempFolder m_Scratch;
    platform::CurrentDirectoryGuard m_Guard;  // restores the directory after the test
};

}  // namespace

TEST(DataPath, BackslashesBecomeSlashes)
{
    EXPECT_EQ(platform::ToForwardSlashes("data\\man\\1.bmp"), "data/man/1.bmp");
    EXPECT_EQ(platform::ToForwardSlashes("plain"), "plain");
}

TEST_F(DataTree, ResolvesEachComponentIgnoringCase)
{
    struct Case {
        const char* written;
        const char* resolved;
    };
    const Case cases[] = {
        // The paths as the commands write them.
        {"Data\\bunny.txta", "Data/bunny.txta"},
        {"data\\bunny\\param.dat", "data/bunny/param.dat"},
        {"data\\man\\1.bmp", "data/man/1.bmp"},
        {"res\\Around.CUR", "res/Around.CUR"},
        // Other spellings: the folder that holds the file wins, whichever
        // spelling of the folder exists exactly.
        {"DATA\\BUNNY.TXTA", "Data/bunny.txta"},
        {"data\\bunny.txta", "Data/bunny.txta"},
        {"Data\\bunny\\PARAM.DAT", "data/bunny/param.dat"},
        {"Data\\box.txta", "Data/Box.TXTA"},
        {"RES/around.cur", "res/Around.CUR"},
        {".\\Data\\bunny.txta", "Data/bunny.txta"},
        // Present under both spellings: the exact one is taken.
        {"Data\\both.txt", "Data/both.txt"},
        {"data\\both.txt", "data/both.txt"},
        {"pair\\name.txt", "pair/name.txt"},
        {"pair\\Name.txt", "pair/Name.txt"},
        // Several spellings, none exact: the first in name order.
        {"pair\\NAME.txt", "pair/Name.txt"},
        // A missing file keeps its written name in the real folder, so an
        // output file is created in the existing folder.
        {"Data\\dragon.txta", "Data/dragon.txta"},
        {"DATA1\\param.data", "data1/param.data"},
        // Nothing exists: the written path with slashes.
        {"nowhere\\at\\all.dat", "nowhere/at/all.dat"},
        // A file cannot stand for a folder.
        {"notafolder\\x", "notafolder/x"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveDataPath(c.written), c.resolved) << "written: " << c.written;
}

TEST_F(DataTree, ResolvedPathOpensTheRightFile)
{
    std::string text;
    std::ifstream(ResolveDataPath("DATA\\Both.TXT")) >> text;  // no exact spelling: "Data" first
    EXPECT_EQ(text, "upper");
    std::ifstream(ResolveDataPath("data\\BUNNY\\param.dat")) >> text;
    EXPECT_EQ(text, "camera");
}

TEST_F(DataTree, ResolvesRelativeToAFolderAndFromTheRoot)
{
    m_Scratch.Write("models/Tex/Wood.PNG");
    std::string folder = (m_Scratch.Path() / "models").string();

    // Names read from an OBJ or MTL file, relative to the file's folder.
    EXPECT_EQ(ResolveDataPath("tex\\wood.png", folder), folder + "/Tex/Wood.PNG");
    EXPECT_EQ(ResolveDataPath("tex\\wood.png", folder + "/"), folder + "/Tex/Wood.PNG");
    EXPECT_EQ(ResolveDataPath("missing.png", folder), folder + "/missing.png");
    EXPECT_EQ(ResolveDataPath("../models/TEX/wood.png", folder), folder + "/../models/Tex/Wood.PNG");
    // An absolute name ignores the folder and resolves from the root.
    std::string absolute = folder + "/TEX/WOOD.png";
    EXPECT_EQ(ResolveDataPath(absolute, "/elsewhere"), folder + "/Tex/Wood.PNG");
    // An empty folder is the current directory.
    EXPECT_EQ(ResolveDataPath("data\\bunny.txta", ""), "Data/bunny.txta");
}
