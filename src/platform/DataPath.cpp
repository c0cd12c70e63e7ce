/*
 * Resolves a path with forward slashes one component at a time against the real directory tree,
 * matching each component case-insensitively. ResolveDataPath splits the path into components and
 * asks LongestMatch for the real spellings of the longest leading run that exists. It then
 * rebuilds the path from those spellings plus the remaining components as written, and joins the
 * result to the folder. LongestMatch recurses depth-first through the candidates that Spellings
 * lists for each component, so a component with several spellings is tried under each of them.
 */
#include "platform/DataPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {

// Only A to Z fold, so bytes outside that range, including the bytes of UTF-8 letters, must match
// exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts and "." are dropped, and ".." is kept: "./Data//x" gives {"Data", "x"}, and the
    // empty part before a leading '/' is dropped too. The loop runs once with start equal to the
    // size so that the last part is taken.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

bool Exists(const fs::path& path)
{
    // The error_code overloads make an unreadable entry count as absent instead of throwing.
    std::error_code error;
    return fs::exists(path, error);
}

bool IsDirectory(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// The entries of dir that spell name: the exact spelling first (when it
// exists), then the other case variants in name order.
std::vector<std::string> Spellings(const fs::path& dir, const std::string& name)
{
    std::vector<std::string> found;
    // The exact spelling is probed directly, so it is found and put first even when the folder
    // cannot be listed.
    if (Exists(dir / name))
        found.push_back(name);
    if (name == "..")
        return found;
    std::vector<std::string> variants;
    std::error_code error;
    // A listing error ends the scan and keeps the variants found so far.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (entry != name && EqualNoCase(entry, name))
            variants.push_back(entry);
    }
    // Sorting makes the order of the variants independent of the order in which the directory is
    // listed.
    std::sort(variants.begin(), variants.end());
    found.insert(found.end(), variants.begin(), variants.end());
    return found;
}

// The real spellings of the longest run of parts[first..] that exists under
// dir; on a tie the earlier spelling (the exact one) wins.
std::vector<std::string> LongestMatch(const fs::path& dir, const std::vector<std::string>& parts,
                                      std::size_t first)
{
    std::vector<std::string> best;
    if (first == parts.size())
        return best;
    bool last = first + 1 == parts.size();
    for (const std::string& spelling : Spellings(dir, parts[first])) {
        fs::path next = dir / spelling;
        // Every part but the last must be a directory; the last may be any existing entry.
        if (!last && !IsDirectory(next))
            continue;
        std::vector<std::string> rest = LongestMatch(next, parts, first + 1);
        // Only a strictly longer run replaces best, so on a tie the earlier spelling stays. For
        // example, parts {"Data", "bunny.txta"} with an empty "Data" and a "data" holding the file
        // first give {"Data"}, then {"data", "bunny.txta"}.
        if (best.empty() || rest.size() + 1 > best.size()) {
            best.assign(1, spelling);
            best.insert(best.end(), rest.begin(), rest.end());
        }
        // A run covering every remaining part cannot be beaten, so the remaining spellings are not
        // tried.
        if (best.size() == parts.size() - first)
            break;
    }
    return best;
}

std::string JoinFolder(const std::string& folder, const std::string& path)
{
    if (folder.empty())
        return path;
    if (folder.back() == '/')
        return folder + path;
    return folder + "/" + path;
}

}  // namespace

std::string ToForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string ResolveDataPath(const std::string& path) { return ResolveDataPath(path, std::string()); }

std::string ResolveDataPath(const std::string& path, const std::string& folder)
{
    std::string converted = ToForwardSlashes(path);
    bool absolute = !converted.empty() && converted.front() == '/';
    std::string base = absolute ? std::string() : ToForwardSlashes(folder);
    std::vector<std::string> parts = SplitComponents(converted);

    // An empty base searches "." but leaves "." out of the result, which keeps a relative path
    // relative.
    fs::path start = absolute ? fs::path("/") : (base.empty() ? fs::path(".") : fs::path(base));
    std::vector<std::string> matched = LongestMatch(start, parts, 0);
    if (matched.empty())
        return JoinFolder(base, converted);

    std::string resolved = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            resolved += '/';
        // matched is a prefix of parts, so the parts past it keep the spelling they were written
        // with.
        resolved += i < matched.size() ? matched[i] : parts[i];
    }
    return JoinFolder(base, resolved);
}

}  // namespace platform
