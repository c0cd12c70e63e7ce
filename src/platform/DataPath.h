#pragma once
// Resolves the program's fixed relative data paths, written the Windows way
// ("Data\bunny.txta", "data\bunny\param.dat", "res\Around.CUR"), and the file
// names found inside OBJ and MTL files, on a case-sensitive file system.
//
// Backslashes become '/', and each component is matched case-insensitively
// (ASCII letters) in its folder, as the original platform's file system did.
// A component spelt exactly as written is preferred; when several spellings
// exist (a tree with both "Data" and "data"), the one under which more of the
// path exists wins, so the path finds the file wherever one spelling holds it.
//
// The leading components that exist are replaced by their real spelling and
// the rest are kept as written: a missing file therefore resolves to a path
// whose open fails with a clear name, and a file still to be written lands in
// the existing folder of any spelling. When nothing exists the result is the
// path with '/' for '\'.

#include <string>

namespace platform {

// path with every '\' replaced by '/'.
std::string ToForwardSlashes(std::string path);

// Resolves path against the current directory; a relative path stays
// relative ("Data/bunny.txta"), an absolute one is resolved from the root.
std::string ResolveDataPath(const std::string& path);

// Resolves path against folder (a relative path is joined to folder, an
// absolute one ignores it); an empty folder means the current directory.
std::string ResolveDataPath(const std::string& path, const std::string& folder);

}  // namespace platform
