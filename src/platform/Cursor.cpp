#include "platform/Cursor.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <deque>

#include "platform/DataPath.h"
#include "platform/Debug.h"

namespace platform {
namespace {

constexpr int kStandardCount = static_cast<int>(StandardCursor::UpArrow) + 1;

struct Cursors {
    // Slot h - 1 describes handle h: the standard shapes first, in enum
    // order, then the files in the order they were loaded. A deque, so the
    // infos handed out stay where they are as files are added.
    std::deque<CursorInfo> table;
    CursorHandle current = 1;  // the arrow
    CursorProvider* provider = nullptr;

    Cursors()
    {
        for (int i = 0; i < kStandardCount; ++i)
            table.push_back({static_cast<StandardCursor>(i), std::string()});
    }
};

Cursors& State()
{
    static Cursors cursors;
    return cursors;
}

bool IsReadableFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::ifstream(path).good();
}

std::string Absolute(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// The hot spot of a cursor file's first image: the file starts with a
// 6-byte header (0, type 2, image count) and a 16-byte entry per image whose
// bytes 4-7 are the hot spot's x and y, little-endian.
void ReadHotSpot(CursorInfo& info)
{
    std::ifstream in(info.file, std::ios::binary);
    unsigned char bytes[14] = {};
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes))
        return;
    auto word = [&](int at) { return bytes[at] | (bytes[at + 1] << 8); };
    if (word(0) != 0 || word(2) != 2 || word(4) < 1)
        return;
    info.hotX = word(10);
    info.hotY = word(12);
}

}  // namespace

CursorProvider* SetCursorProvider(CursorProvider* provider)
{
    CursorProvider* previous = State().provider;
    State().provider = provider;
    return previous;
}

CursorHandle LoadStandardCursor(StandardCursor shape) { return static_cast<int>(shape) + 1; }

CursorHandle LoadCursorFromFile(const std::string& path, StandardCursor fallback)
{
    std::string resolved = ResolveDataPath(path);
    if (!IsReadableFile(resolved)) {
        Trace("Cursor file %s not found; using a standard cursor\n", resolved.c_str());
        return LoadStandardCursor(fallback);
    }
    std::string file = Absolute(resolved);
    std::deque<CursorInfo>& table = State().table;
    for (std::size_t i = kStandardCount; i < table.size(); ++i) {
        if (table[i].file == file && table[i].shape == fallback)
            return static_cast<CursorHandle>(i + 1);
    }
    table.push_back({fallback, file});
    ReadHotSpot(table.back());
    return static_cast<CursorHandle>(table.size());
}

const CursorInfo* GetCursorInfo(CursorHandle handle)
{
    const std::deque<CursorInfo>& table = State().table;
    if (handle < 1 || handle > static_cast<int>(table.size()))
        return nullptr;
    return &table[handle - 1];
}

CursorHandle SetCursor(CursorHandle handle)
{
    Cursors& cursors = State();
    const CursorInfo* info = GetCursorInfo(handle);
    GS_ASSERT(handle == kNoCursor || info);
    if (handle != kNoCursor && !info)
        return cursors.current;
    CursorHandle previous = cursors.current;
    cursors.current = handle;
    if (cursors.provider)
        cursors.provider->Show(handle, info);
    return previous;
}

CursorHandle CurrentCursor() { return State().current; }

}  // namespace platform
