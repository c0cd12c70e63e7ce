#pragma once
// Opening a file named inside a model file for reading. Such names come from
// anywhere: a device (/dev/zero never ends), a FIFO (an open blocks until a
// writer comes) or a folder must be refused like a missing file, so only
// regular files are opened.

#include <cstdio>
#include <string>

namespace platform {

// Whether path names a regular file (following links).
bool IsRegularFile(const std::string& path);

// Opens path for binary reading when it is a regular file; otherwise null,
// without blocking and without touching anything else.
std::FILE* OpenRegularFile(const std::string& path);

// The same as a descriptor (-1 when refused); the caller closes it.
int OpenRegularFileDescriptor(const std::string& path);

}  // namespace platform
