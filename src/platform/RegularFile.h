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

// Whether something other than a regular file stands at path (a FIFO, a
// device, a folder, a link to one): false for a regular file and for a
// missing name. Readers use it to say why a fixed name was not read.
bool IsOtherThanRegularFile(const std::string& path);

// Opens path for writing ("w": made when missing, emptied when present) when
// it is missing or a regular file; otherwise null, without blocking on a FIFO
// and without emptying anything that is not a regular file.
std::FILE* CreateRegularFile(const std::string& path);

}  // namespace platform
