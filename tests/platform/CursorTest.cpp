/*
 * Tests the cursor registry. Standard shapes map to fixed handles, and file cursors are matched
 * without regard to case or slash direction. A file cursor is stored under its absolute normalized
 * path, with a hot spot read from the file, and a missing file gives a standard shape instead.
 * SetCursor returns the previous cursor, records the new one and passes it to the installed
 * provider. The fixture writes the cursor files under res/ in a scratch folder and makes that
 * folder current, so the relative names used by the tests resolve against it.
 */
#include "platform/Cursor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/TempFolder.h"
#include "platform/CurrentDirectory.h"
#include "platform/Debug.h"

using namespace platform;

namespace {

// A run folder with the camera tools' cursor files under res/.
class Cursors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetCursor returns the cursor it replaces. That is saved for TearDown, and Arrow becomes
        // the known starting cursor the tests rely on.
        m_Before = SetCursor(LoadStandardCursor(StandardCursor::Arrow));
        m_Scratch.Write("res/Around.CUR");
        m_Scratch.Write("res/Orbit.CUR");
        ASSERT_TRUE(SetCurrentDirectory(m_Scratch.Path().string()));
    }
    void TearDown() override { SetCursor(m_Before); }

    fixtures::TempFolder m_Scratch;
    // Built after m_Scratch and before SetUp changes directory, so it saves the directory the test
    // began in. Members are destroyed in reverse order, so the guard restores that directory
    // before m_Scratch is destroyed.
    CurrentDirectoryGuard m_Guard;
    CursorHandle m_Before = kNoCursor;
};

}  // namespace

TEST_F(Cursors, StandardShapesHaveFixedDistinctHandles)
{
    CursorHandle arrow = LoadStandardCursor(StandardCursor::Arrow);
    CursorHandle wait = LoadStandardCursor(StandardCursor::Wait);
    EXPECT_NE(arrow, kNoCursor);
    EXPECT_NE(arrow, wait);
    // Loading a standard shape twice gives the same handle rather than a new one.
    EXPECT_EQ(LoadStandardCursor(StandardCursor::Wait), wait);
    ASSERT_NE(GetCursorInfo(wait), nullptr);
    EXPECT_EQ(GetCursorInfo(wait)->shape, StandardCursor::Wait);
    EXPECT_TRUE(GetCursorInfo(wait)->file.empty());
}

TEST_F(Cursors, FileCursorIsFoundAsWrittenAndStaysFoundAfterTheDirectoryChanges)
{
    CursorHandle around = LoadCursorFromFile("res\\Around.CUR");
    // A different case and backslashes still name the same file, so the existing handle is
    // returned.
    CursorHandle again = LoadCursorFromFile("RES\\around.cur");
    EXPECT_EQ(around, again);
    const CursorInfo* info = GetCursorInfo(around);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->file, (m_Scratch.Path() / "res/Around.CUR").lexically_normal().string());

    // The path is kept absolute: a provider that loads lazily still finds it.
    SetCurrentDirectory("/");
    EXPECT_TRUE(std::filesystem::exists(info->file));

    // Infos handed out stay valid while many more files are loaded.
    for (int i = 0; i < 40; ++i) {
        std::string name = "res/c" + std::to_string(i) + ".cur";
        m_Scratch.Write(name);
        LoadCursorFromFile((m_Scratch.Path() / name).string());
    }
    // The pointer taken before the 40 loads must still read the same file name, so infos are not
    // moved as the registry grows.
    EXPECT_EQ(info->file, GetCursorInfo(around)->file);
}

// The hot spot comes from the file's first image entry; a file without a
// cursor header has none. The program's own zoom cursor declares (12, 12).
TEST_F(Cursors, HotSpotIsReadFromTheFile)
{
    // A 14-byte cursor header followed by 16 zero bytes, for which the test expects the hot spot
    // (5, 28).
    std::string header("\0\0\2\0\1\0\x20\x20\0\0\x05\0\x1c\0", 14);
    m_Scratch.Write("res/Hot.CUR", header + std::string(16, '\0'));
    const CursorInfo* hot = GetCursorInfo(LoadCursorFromFile("res/Hot.CUR"));
    ASSERT_NE(hot, nullptr);
    EXPECT_EQ(hot->hotX, 5);
    EXPECT_EQ(hot->hotY, 28);

    const CursorInfo* none = GetCursorInfo(LoadCursorFromFile("res/Around.CUR"));
    ASSERT_NE(none, nullptr);
    // A file without a cursor header reports -1 for both coordinates.
    EXPECT_EQ(none->hotX, -1);
    EXPECT_EQ(none->hotY, -1);

    const CursorInfo* zoom = GetCursorInfo(LoadCursorFromFile(GEMSURF_SOURCE_DIR "/res/Zoom.CUR"));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->hotX, 12);
    EXPECT_EQ(zoom->hotY, 12);
}

TEST_F(Cursors, MissingFileFallsBackToAStandardShape)
{
    // With no fallback given, a missing file yields the Arrow handle.
    EXPECT_EQ(LoadCursorFromFile("res\\Zoom.CUR"), LoadStandardCursor(StandardCursor::Arrow));
    EXPECT_EQ(LoadCursorFromFile("res\\Zoom.CUR", StandardCursor::Cross),
              LoadStandardCursor(StandardCursor::Cross));
    EXPECT_EQ(LoadCursorFromFile("res", StandardCursor::Cross),  // a folder is no cursor
              LoadStandardCursor(StandardCursor::Cross));
}

TEST_F(Cursors, SetCursorRecordsTheCurrentAndTellsTheProvider)
{
    struct Provider : CursorProvider {
        std::vector<CursorHandle> shown;
        std::string lastFile;
        void Show(CursorHandle handle, const CursorInfo* info) override
        {
            shown.push_back(handle);
            lastFile = info ? info->file : "<none>";
        }
    } provider;
    // Returns the provider being replaced, which is reinstalled at the end of the test.
    CursorProvider* previous = SetCursorProvider(&provider);

    CursorHandle arrow = LoadStandardCursor(StandardCursor::Arrow);
    CursorHandle orbit = LoadCursorFromFile("res\\Orbit.CUR");
    // Returns Arrow because the fixture's SetUp made Arrow current.
    EXPECT_EQ(SetCursor(orbit), arrow);
    EXPECT_EQ(CurrentCursor(), orbit);
    EXPECT_NE(provider.lastFile.find("Orbit.CUR"), std::string::npos);

    EXPECT_EQ(SetCursor(kNoCursor), orbit);  // hides the cursor
    EXPECT_EQ(CurrentCursor(), kNoCursor);
    EXPECT_EQ(provider.lastFile, "<none>");

    int asserts = 0;
    AssertHandler before = SetAssertHandler([&](const char*, const char*, int) { ++asserts; });
    // An unknown handle raises exactly one assertion through the handler, returns the current
    // cursor (kNoCursor here) and is not passed to the provider.
    EXPECT_EQ(SetCursor(9999), kNoCursor);  // unknown: ignored, current unchanged
    SetAssertHandler(before);
    EXPECT_EQ(asserts, 1);
    EXPECT_EQ(CurrentCursor(), kNoCursor);
    // Only orbit and kNoCursor reached the provider; the rejected handle did not.
    EXPECT_EQ(provider.shown.size(), 2u);

    SetCursorProvider(previous);
}
