#pragma once
// The demo data of the reconstruction commands: every input they read from a
// fixed path, generated under a root folder (the program's data folder, or a
// test's temporary folder). One writer per data set; the list is in
// DemoData.cpp, so adding a data set is adding its writer file and one line.
//
//   demodata::WriteAll("data", std::cout);             // everything
//   demodata::Write(folder, "dragon.txta", std::cout); // one data set

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace demodata {

struct Writer {
    // What it writes, relative to the root ("dragon.txta", "bunny/").
    const char* pName;
    // Writes the data set under root (which exists); false after telling
    // what failed to log.
    bool (*pfnWrite)(const std::filesystem::path& root, std::ostream& log);
};

const std::vector<Writer>& Writers();

// Creates root when needed and runs every writer; false when one failed.
bool WriteAll(const std::filesystem::path& root, std::ostream& log);
// Runs the writer of that name; false when it failed or there is none.
bool Write(const std::filesystem::path& root, const std::string& name, std::ostream& log);

}  // namespace demodata
