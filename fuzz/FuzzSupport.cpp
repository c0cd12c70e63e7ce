/*
 * Makes one scratch folder per process under TMPDIR or /tmp, adds a FIFO, a link to /dev/zero and
 * a subfolder to it, and removes it all at exit. WriteFile stores a target's files there, and
 * Split cuts one input into pieces.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

namespace fuzz {
namespace {

std::string MakeFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/gemsurf-fuzz-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the real folder name that is
    // returned.
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    const std::filesystem::path folder(pattern);
    ::mkfifo((folder / "pipe").c_str(), 0600);
    std::error_code ignored;
    std::filesystem::create_symlink("/dev/zero", folder / "zero.ppm", ignored);
    std::filesystem::create_directory(folder / "folder", ignored);
    // By exit, Folder's static already holds this name, so the handler can call Folder again.
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(Folder(), error);
    });
    return pattern;
}

}  // namespace

const std::string& Folder()
{
    // Never destroyed: the exit handler that removes the folder needs it.
    static const std::string& folder = *new std::string(MakeFolder());
    return folder;
}

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                  static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::string> Split(const uint8_t* data, size_t size, size_t parts)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string separator = "\n%%\n";
    std::vector<std::string> pieces;
    size_t start = 0;
    // Stops after parts-1 cuts. With parts 3, "a\n%%\nb\n%%\nc\n%%\nd" gives "a", "b" and
    // "c\n%%\nd".
    while (pieces.size() + 1 < parts) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos)
            break;
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    // Pads with empty strings when there are fewer separators, so callers can index every part.
    pieces.resize(parts);
    return pieces;
}

void SilenceConsole()
{
    static std::ofstream sink("/dev/null");
    std::cout.rdbuf(sink.rdbuf());
    // Writes out pending output before stdout is reopened on /dev/null.
    std::fflush(stdout);
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::perror("freopen");
}

}  // namespace fuzz
