#pragma once
// What the fuzz targets share: a scratch folder made once per process, with
// the hostile neighbours that names inside a model file may point at, and the
// splitting of one input into several files.
//
// The folder holds, besides the files a target writes:
//   pipe       a FIFO (an ordinary open blocks until a writer comes)
//   zero.ppm   a link to /dev/zero (never ends)
//   folder     a folder
// so that inputs naming them replay those cases on any machine.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The scratch folder's full name; made on first use, removed at exit.
const std::string& Folder();

// Writes bytes to name inside the folder; returns the full name.
std::string WriteFile(const std::string& name, const std::string& bytes);

// The input cut at each line holding only "%%" into at most parts pieces
// (the last piece keeps any further separators).
std::vector<std::string> Split(const uint8_t* data, size_t size, size_t parts);

// Sends the program's console output (stdout, std::cout) to /dev/null, so
// that millions of runs do not flood the terminal; reports of the
// sanitizers and of libFuzzer go to stderr and stay.
void SilenceConsole();

}  // namespace fuzz
