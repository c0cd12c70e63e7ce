/*
 * Tests the matrix and vector file I/O of CSparseMatrix through the headless platform doubles,
 * where each call goes through a scripted file dialog and the fixture inspects the recorded dialog
 * requests and message-box texts. The .mtx text is "rows<TAB>cols", then for each row an entry
 * count followed by that many "column<TAB>value" lines in stored order, with values at six
 * significant digits. A .vec file is a count followed by one value per line. The dialog and
 * message recorders and the dialog script are cleared before and after every test, so each test's
 * History() counts start at zero; StoredText itself opens a save dialog, which the request counts
 * include.
 */
#include "math/SparseMatrix.h"

#include "SparseMatrixTestUtil.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SparseMatrixFile : public ::testing::Test {
protected:
    // Clearing both histories and the script keeps one test's dialog requests, scripted answers
    // and messages out of the next test's counts.
    void SetUp() override
    {
        platform::Headless().ClearHistory();
        platform::HeadlessFileDialog().ClearHistory();
        platform::HeadlessFileDialog().ClearScript();
    }
    // Reuses SetUp so the same three clears also run after the test.
    void TearDown() override { SetUp(); }

    // Keeps only the text of each recorded message, in order, so a test can compare all of them
    // against one exact vector.
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& shown : platform::Headless().History())
            texts.push_back(shown.text);
        return texts;
    }

    // Built per test, so every test gets its own folder named after the test and a file such as
    // bad.mtx never survives from another test.
    ScratchFolder m_Folder;
};

TEST_F(SparseMatrixFile, MatrixFileLayout)
{
    CSparseMatrix m(2, 2);
    SetAll(m, {{0, 1, 0.5}, {1, 0, 3.0}});
    // Each row has one entry: the header "2\t2", then row 0's count 1 and "1\t0.5", then row 1's
    // count 1 and "0\t3"; 3.0 is written as "3".
    EXPECT_EQ(StoredText(m), "2\t2\n1\n1\t0.5\n1\n0\t3\n");

    // The only dialog so far is the save dialog that StoredText opened, so exactly one request is
    // expected.
    const auto& requests = platform::HeadlessFileDialog().History();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, platform::FileDialogMode::Save);
    EXPECT_EQ(requests[0].title, "Store Matrix File");
    EXPECT_EQ(requests[0].defaultExtension, ".mtx");
    EXPECT_EQ(requests[0].filter, "Matrix File (*.mtx)|*.mtx||");
    EXPECT_EQ(requests[0].flags, platform::kOfnHideReadOnly | platform::kOfnOverwritePrompt);
}

TEST_F(SparseMatrixFile, MatrixRoundTripIsByteExact)
{
    CSparseMatrix m(3, 4);
    // Unsorted rows, an empty row, values needing all six digits, exponents,
    // a negative zero and a stored zero.
    SetAll(m, {{0, 3, 1.0 / 3.0}, {0, 0, -2.5e-7}, {0, 2, 123456789.0},
               {2, 1, 1e20}, {2, 0, -0.0}, {2, 3, 0.0}, {2, 2, 7.0}});
    const std::string first = StoredText(m);
    // Entries keep their insertion order within a row, not column order, and the empty row 1 is a
    // lone "0". 123456789.0 rounds to 1.23457e+08 at six digits.
    EXPECT_EQ(first, "3\t4\n3\n3\t0.333333\n0\t-2.5e-07\n2\t1.23457e+08\n0\n"
                     "4\n1\t1e+20\n0\t-0\n3\t0\n2\t7\n");

    std::string path = m_Folder.File("m.mtx");
    WriteFile(path, first);
    // A default-constructed matrix takes its size from the file's header.
    CSparseMatrix read;
    ASSERT_TRUE(WithDialogAnswer(path, [&] { return read.OpenMatrixFile(); }));
    EXPECT_EQ(read.GetRows(), 3);
    EXPECT_EQ(read.GetCols(), 4);
    // The value read back is the six-digit 0.333333, not 1/3, so storing the read matrix
    // reproduces the first text byte for byte.
    EXPECT_EQ(At(read, 0, 3), 0.333333);
    EXPECT_EQ(StoredText(read), first);
    const auto& requests = platform::HeadlessFileDialog().History();
    ASSERT_EQ(requests.size(), 3u);  // store, open, store
    EXPECT_EQ(requests[1].title, "Open Matrix File");
    EXPECT_EQ(requests[1].mode, platform::FileDialogMode::Open);
    EXPECT_EQ(requests[1].defaultExtension, ".mtx");
    // A round trip that succeeds shows no message at all.
    EXPECT_TRUE(Messages().empty());
}

// SetValue stores a column beyond the column count; the file keeps it.
TEST_F(SparseMatrixFile, ColumnBeyondTheCountReadsBack)
{
    CSparseMatrix m(2, 3);
    SetAll(m, {{0, 5, 1.5}, {1, 2, -1.0}});
    const std::string first = StoredText(m);
    EXPECT_EQ(first, "2\t3\n1\n5\t1.5\n1\n2\t-1\n");

    std::string path = m_Folder.File("wide.mtx");
    WriteFile(path, first);
    CSparseMatrix read;
    ASSERT_TRUE(WithDialogAnswer(path, [&] { return read.OpenMatrixFile(); }));
    // The header still says 3 columns even though row 0 holds column 5; reading accepts this and
    // GetCols stays 3.
    EXPECT_EQ(read.GetCols(), 3);
    EXPECT_EQ(At(read, 0, 5), 1.5);
    EXPECT_EQ(StoredText(read), first);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SparseMatrixFile, ReaderTakesAnyWhitespace)
{
    std::string path = m_Folder.File("spaced.mtx");
    // Spaces, CRLF endings, leading blanks and an empty line all serve as separators; storing the
    // result brings back the canonical tab and newline form.
    WriteFile(path, "2 2\r\n1 1 0.5\r\n  1\n\n0   3\r\n");
    CSparseMatrix m;
    ASSERT_TRUE(WithDialogAnswer(path, [&] { return m.OpenMatrixFile(); }));
    EXPECT_EQ(StoredText(m), "2\t2\n1\n1\t0.5\n1\n0\t3\n");
}

TEST_F(SparseMatrixFile, CancelledDialogsDoNothing)
{
    CSparseMatrix m(1, 1);
    m.SetValue(0, 0, 4.0);
    ::testing::internal::CaptureStdout();
    // No path is scripted here, so each of the four dialogs is cancelled: the stores return false
    // and OpenVectorFile returns -1.
    EXPECT_FALSE(m.StoreMatrixFile());
    EXPECT_FALSE(m.OpenMatrixFile());
    double v[2] = {1.0, 2.0};
    EXPECT_FALSE(CSparseMatrix::StoreVectorFile(v, 2));
    EXPECT_EQ(CSparseMatrix::OpenVectorFile(v, 2), -1);
    ::testing::internal::GetCapturedStdout();
    // Every cancelled call still records its dialog request: four in all.
    EXPECT_EQ(platform::HeadlessFileDialog().History().size(), 4u);
    EXPECT_EQ(At(m, 0, 0), 4.0);
    EXPECT_EQ(v[0], 1.0);
    EXPECT_TRUE(Messages().empty());
}

// Every malformed file is refused with a message and leaves the matrix as
// it was.
TEST_F(SparseMatrixFile, MalformedMatrixFilesAreRefused)
{
    struct Case {
        const char* what;
        const char* text;
    };
    // Each text must be refused. For example, "ends before the last row" declares 2 rows but holds
    // only row 0, "huge row count" asks for 2000000000 rows in a few bytes, and "count beyond int"
    // gives a count outside the int range.
    const Case cases[] = {
        {"empty file", ""},
        {"no column count", "2\n"},
        {"negative rows", "-1\t2\n"},
        {"negative cols", "2\t-2\n"},
        {"negative entry count", "2\t2\n-1\n0\n"},
        {"negative column", "2\t2\n1\n-1\t1\n0\n"},
        {"ends inside a row", "2\t2\n2\n0\t0.5\n"},
        {"ends before the last row", "2\t2\n1\n0\t0.5\n"},
        {"huge row count", "2000000000\t2\n0\n0\n"},
        {"huge entry count", "1\t2\n2000000000\n0\t1\n"},
        {"count beyond int", "1\t2\n99999999999\n"},
        {"fractional column", "1\t2\n1\n1.5\t2\n"},
        {"not a number", "1\t2\n1\n0\tabc\n"},
        {"trailing letters", "1\t2\n1\n0\t3x\n"},
        // 13 bytes whose transpose would need 2^31 rows.
        {"columns beyond what the file holds", "0 2147483647"},
        {"columns beyond rows and bytes", "1\t40\n1\n0\t1\n"},
    };
    for (const Case& c : cases) {
        // A fresh matrix with one known entry per case lets StoredText show that a refused read
        // changed nothing.
        CSparseMatrix m(1, 1);
        m.SetValue(0, 0, 4.0);
        std::string path = m_Folder.File("bad.mtx");
        WriteFile(path, c.text);
        // Only this case's messages are left to compare.
        platform::Headless().ClearHistory();
        EXPECT_FALSE(WithDialogAnswer(path, [&] { return m.OpenMatrixFile(); })) << c.what;
        // Exactly one message is expected: the fixed invalid-file text, a newline, then the path.
        EXPECT_EQ(Messages(), (std::vector<std::string>{"错误: 矩阵文件无效\n" + path}))
            << c.what;
        EXPECT_EQ(StoredText(m), "1\t1\n1\n0\t4\n") << c.what;
    }
}

TEST_F(SparseMatrixFile, MissingFilesAreReported)
{
    CSparseMatrix m(1, 1);
    std::string missing = m_Folder.File("absent.mtx");
    EXPECT_FALSE(WithDialogAnswer(missing, [&] { return m.OpenMatrixFile(); }));
    double v[1] = {5.0};
    EXPECT_EQ(WithDialogAnswer(missing, [&] { return CSparseMatrix::OpenVectorFile(v, 1); }), -1);
    // The parent folders do not exist, so opening the file for writing fails.
    std::string unwritable = m_Folder.File("no/such/folder/x.mtx");
    EXPECT_FALSE(WithDialogAnswer(unwritable, [&] { return m.StoreMatrixFile(); }));
    EXPECT_FALSE(WithDialogAnswer(unwritable, [&] { return CSparseMatrix::StoreVectorFile(v, 1); }));
    // The messages come in call order, one per failed call, each with the path after a newline.
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "错误: 无法打开矩阵文件\n" + missing,
                              "错误: 无法打开向量文件\n" + missing,
                              "错误: 无法写入矩阵文件\n" + unwritable,
                              "错误: 无法写入向量文件\n" + unwritable,
                          }));
    EXPECT_EQ(m.GetRows(), 1);
    EXPECT_EQ(v[0], 5.0);
}

TEST_F(SparseMatrixFile, VectorRoundTripAndCapacity)
{
    const double values[3] = {1.5, -1.0 / 3.0, 2e-300};
    std::string path = m_Folder.File("v.vec");
    ASSERT_TRUE(WithDialogAnswer(path, [&] { return CSparseMatrix::StoreVectorFile(values, 3); }));
    // -1/3 is written at six digits as -0.333333 and 2e-300 keeps its three-digit exponent.
    EXPECT_EQ(ReadFile(path), "3\n1.5\n-0.333333\n2e-300\n");
    const auto& request = platform::HeadlessFileDialog().History().back();
    EXPECT_EQ(request.title, "Store Vector File");
    EXPECT_EQ(request.defaultExtension, ".vec");
    EXPECT_EQ(request.filter, "Vector File (*.vec)|*.vec||");

    double exact[3] = {0.0, 0.0, 0.0};
    // The return value is the number of values read: 3.
    EXPECT_EQ(WithDialogAnswer(path, [&] { return CSparseMatrix::OpenVectorFile(exact, 3); }), 3);
    EXPECT_EQ(exact[1], -0.333333);
    EXPECT_EQ(exact[2], 2e-300);
    EXPECT_EQ(platform::HeadlessFileDialog().History().back().title, "Open Vector File");

    double roomy[5] = {9.0, 9.0, 9.0, 9.0, 9.0};
    // With room for 5 values, only the first 3 are overwritten and roomy[3] keeps its 9.
    EXPECT_EQ(WithDialogAnswer(path, [&] { return CSparseMatrix::OpenVectorFile(roomy, 5); }), 3);
    EXPECT_EQ(roomy[0], 1.5);
    EXPECT_EQ(roomy[3], 9.0);
    EXPECT_TRUE(Messages().empty());

    // A file holding more values than the vector has room for is refused.
    double small[2] = {7.0, 7.0};
    // The capacity is 2 but the count is 3, so the call returns -1 and small is not touched: the
    // count is checked before any value is written.
    EXPECT_EQ(WithDialogAnswer(path, [&] { return CSparseMatrix::OpenVectorFile(small, 2); }), -1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"错误: 向量文件比向量长\n" + path}));
    EXPECT_EQ(small[0], 7.0);
    EXPECT_EQ(small[1], 7.0);
}

TEST_F(SparseMatrixFile, MalformedVectorFilesAreRefused)
{
    // The texts are an empty file, a negative count, a count of 3 with only two values, a
    // non-numeric value and a non-numeric count.
    for (const char* text : {"", "-1\n", "3\n1\n2\n", "2\n1\nx\n", "two\n1\n2\n"}) {
        std::string path = m_Folder.File("bad.vec");
        WriteFile(path, text);
        double v[4] = {8.0, 8.0, 8.0, 8.0};
        platform::Headless().ClearHistory();
        EXPECT_EQ(WithDialogAnswer(path, [&] { return CSparseMatrix::OpenVectorFile(v, 4); }), -1) << text;
        EXPECT_EQ(Messages(), (std::vector<std::string>{"错误: 向量文件无效\n" + path})) << text;
        // v[0] is unchanged even for "2\n1\nx\n", where the first value parses, so a refused read
        // leaves no partial data behind.
        EXPECT_EQ(v[0], 8.0) << text;
    }
}

}  // namespace
