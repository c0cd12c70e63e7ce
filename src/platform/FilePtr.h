#pragma once
// A C stream that closes itself when it goes out of scope.

#include <cstdio>
#include <memory>

namespace platform {

struct FileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};

using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace platform
