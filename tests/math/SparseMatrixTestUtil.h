#pragma once
// Helpers for the sparse matrix tests: a scratch folder, files, and the
// matrix's text form, which lists every row's entries in stored order (the
// one view of that order the class gives).

#include "math/SparseMatrix.h"
#include "platform/FileDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <tuple>

class ScratchFolder {
public:
    // A fresh folder per test (and per sub-folder name) under the test output.
    explicit ScratchFolder(const std::string& sub = "files")
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Path = std::filesystem::path(GEMSURF_TEST_OUTPUT_DIR) / "math" /
                 (std::string(info->test_suite_name()) + "." + info->name()) / sub;
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    std::string File(const std::string& name) const { return (m_Path / name).string(); }

private:
    std::filesystem::path m_Path;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Runs body with the file dialog answering path, hiding the dialog's echo.
template <class Body>
auto WithDialogAnswer(const std::string& path, Body body)
{
    platform::HeadlessFileDialog().ClearScript();
    platform::HeadlessFileDialog().ScriptPath(path);
    ::testing::internal::CaptureStdout();
    auto result = body();
    ::testing::internal::GetCapturedStdout();
    platform::HeadlessFileDialog().ClearScript();
    return result;
}

// The matrix as its .mtx text.
inline std::string StoredText(const CSparseMatrix& m)
{
    ScratchFolder folder("stored");
    std::string path = folder.File("stored.mtx");
    bool stored = WithDialogAnswer(path, [&] { return m.StoreMatrixFile(); });
    EXPECT_TRUE(stored);
    return ReadFile(path);
}

using Entry = std::tuple<int, int, double>;  // row, column, value

inline void SetAll(CSparseMatrix& m, std::initializer_list<Entry> entries)
{
    for (const Entry& e : entries)
        m.SetValue(std::get<0>(e), std::get<1>(e), std::get<2>(e));
}

inline double At(const CSparseMatrix& m, int row, int col)
{
    double value = -999.0;
    m.GetValue(row, col, &value);
    return value;
}
