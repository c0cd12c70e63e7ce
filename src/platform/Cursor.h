#pragma once
// Mouse cursors over the view: the standard shapes and cursors loaded from
// files (the camera tools' "res\Around.CUR" and kin). A handle names either;
// SetCursor makes one current, and the installed provider shows it. The
// headless side only records the current cursor, for tests to read.

#include <string>

namespace platform {

enum class StandardCursor { Arrow, Wait, Cross, IBeam, SizeAll, SizeNS, SizeWE, Hand, No, UpArrow };

using CursorHandle = int;
constexpr CursorHandle kNoCursor = 0;  // no cursor shown

struct CursorInfo {
    StandardCursor shape;  // the shape itself, or the fallback of a file cursor
    std::string file;      // absolute path of the cursor file; empty for a shape
    // The pixel of a file cursor's image that marks the pointer's place, as
    // the file's first image gives it; -1, -1 when the file gives none (the
    // image's centre then stands in).
    int hotX = -1;
    int hotY = -1;
};

class CursorProvider {
public:
    virtual ~CursorProvider() = default;
    // Shows the cursor; info is null for kNoCursor. A file the provider
    // cannot decode shows info->shape instead.
    virtual void Show(CursorHandle handle, const CursorInfo* info) = 0;
};

// The provider that shows cursors; null (the default) shows nothing. The
// caller keeps ownership. Returns the previous provider.
CursorProvider* SetCursorProvider(CursorProvider* provider);

// The handle of a standard shape (the same handle on every call).
CursorHandle LoadStandardCursor(StandardCursor shape);

// Loads the cursor in file; the path is resolved as a data path (backslashes,
// any case) against the current directory. A missing or unreadable file gives
// the handle of fallback, so the view never loses its cursor. Loading the
// same file again gives the same handle.
CursorHandle LoadCursorFromFile(const std::string& path, StandardCursor fallback = StandardCursor::Arrow);

// What handle names; null for kNoCursor or a handle never given out.
const CursorInfo* GetCursorInfo(CursorHandle handle);

// Makes handle the current cursor and returns the one before (kNoCursor
// hides the cursor; an unknown handle is asserted and ignored).
CursorHandle SetCursor(CursorHandle handle);

// The current cursor; the arrow at start.
CursorHandle CurrentCursor();

}  // namespace platform
