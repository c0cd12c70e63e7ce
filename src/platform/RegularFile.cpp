#include "platform/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Checks what a non-blocking open found: a regular file is kept and made
// blocking again; anything else is closed. Returns the descriptor or -1.
int KeepIfRegular(int fd)
{
    if (fd < 0)
        return -1;
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int OpenRegularFileDescriptor(const std::string& path)
{
    // The first test spares devices the open itself; the second, on the open
    // descriptor, closes the gap in which the name could be swapped. Opening
    // without blocking keeps a FIFO from waiting for a writer.
    if (!IsRegularFile(path)) {
        errno = EINVAL;
        return -1;
    }
    return KeepIfRegular(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

std::FILE* OpenRegularFile(const std::string& path)
{
    const int fd = OpenRegularFileDescriptor(path);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

bool IsOtherThanRegularFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return !S_ISREG(info.st_mode);
    // A dangling link is no regular file either, but names nothing to read.
    return false;
}

std::FILE* CreateRegularFile(const std::string& path)
{
    if (IsOtherThanRegularFile(path)) {
        errno = EINVAL;
        return nullptr;
    }
    // Without blocking: a FIFO put in the name's place since the test above
    // fails the open when nobody reads it, and is refused by the second test
    // when somebody does. Emptying only happens to what the open found, and
    // O_TRUNC leaves FIFOs and terminals alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (KeepIfRegular(fd) < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "w");
    if (!file)
        ::close(fd);
    return file;
}

}  // namespace platform
