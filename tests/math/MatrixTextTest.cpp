/*
 * Tests CTokenizer and CMatrix's text forms. Parse reads either one row per line or a flat list
 * that starts with the row and column counts, and it trims padding. Missing values stay zero and
 * extra values are dropped. Format, FormatRow and FormatColumn write values with six decimals, and
 * Print writes a labelled dump to stderr. When Parse finds nothing to read, or the counts are
 * refused, it returns 0 and leaves the matrix as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DenseMatrixFixtures.h"
#include "math/Matrix.h"
#include "math/Tokenizer.h"

using namespace dense_fixtures;

namespace {

std::vector<std::string> Tokens(const std::string& text, const std::string& delimiters) {
    CTokenizer tokenizer(text, delimiters);
    std::vector<std::string> tokens;
    // The token starts as "stale" so the check below proves NextToken empties it when it runs out.
    std::string token = "stale";
    while (tokenizer.NextToken(token)) tokens.push_back(token);
    EXPECT_EQ(token, "");  // emptied when nothing is left
    return tokens;
}

TEST(Tokenizer, RunsOfDelimitersCountAsOne) {
    using V = std::vector<std::string>;
    // Every character of the delimiter string splits, and runs of them (or leading and trailing
    // ones) produce no empty tokens.
    EXPECT_EQ(Tokens("1  ,, 2", " ,"), (V{"1", "2"}));
    EXPECT_EQ(Tokens(",,a,b,,", ","), (V{"a", "b"}));
    EXPECT_EQ(Tokens("", ","), V{});
    EXPECT_EQ(Tokens(",,,", ","), V{});
    EXPECT_EQ(Tokens("abc", ""), (V{"abc"}));
    EXPECT_EQ(Tokens("a\xE9" "b\xE9" "c", "\xE9"), (V{"a", "b", "c"}));  // bytes above 127 as delimiters
}

TEST(MatrixParse, OneRowPerLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string delimiters;
        int rows, cols;
        std::vector<double> values;
    };
    // The first line sets the column count: in "1 2\n3 4 5\n6" that is 2, so 5 is dropped and the
    // last row is 6, 0; a non-number reads 0 and "7q" reads 7.
    const Case cases[] = {
        {"two lines", "1 2 3\r\n4 5 6\r\n", " ", 2, 3, {1, 2, 3, 4, 5, 6}},
        {"blank line ends the matrix", "1 2 3\r\n   \r\n4 5 6\r\n", " ", 1, 3, {1, 2, 3}},
        {"empty lines vanish between line breaks", "1 2\r\n\r\n3 4", " ", 2, 2, {1, 2, 3, 4}},
        {"surplus dropped, missing stays zero", "1 2\n3 4 5\n6", " ", 3, 2, {1, 2, 3, 4, 6, 0}},
        {"padding trimmed, garbage reads as 0", "  1,x ,2.5e1 \n 7q,-1,8", ",", 2, 3, {1, 0, 25, 7, -1, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrix M;
        ASSERT_EQ(M.Parse(c.text, c.delimiters, 1), 1);
        EXPECT_EQ(M.GetRows(), c.rows);
        EXPECT_EQ(M.GetCols(), c.cols);
        EXPECT_EQ(ValuesOf(M), c.values);
    }
}

TEST(MatrixParse, FlatListWithDimensions) {
    struct Case {
        const char* name;
        std::string text;
        std::string delimiters;
        int rows, cols;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"comma", "2,2,1,2,3,4", ",", 2, 2, {1, 2, 3, 4}},
        {"too few values", "2 2 1 2", " ", 2, 2, {1, 2, 0, 0}},
        {"too many values", "2 2 1 2 3 4 5", " ", 2, 2, {1, 2, 3, 4}},
        {"dimensions only", "1 3", " ", 1, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrix M;
        // With 0 as the last argument the first two tokens are the row and column counts and the
        // rest fill the matrix row by row.
        ASSERT_EQ(M.Parse(c.text, c.delimiters, 0), 1);
        EXPECT_EQ(M.GetRows(), c.rows);
        EXPECT_EQ(M.GetCols(), c.cols);
        EXPECT_EQ(ValuesOf(M), c.values);
    }
}

TEST(MatrixParse, NothingToReadLeavesTheMatrix) {
    const CMatrix original = Make(1, 2, {7, 8});
    for (int lineBreak : {0, 1}) {
        CMatrix M = original;
        // Empty text gives 0 in both modes and leaves the matrix unchanged.
        EXPECT_EQ(M.Parse("", " ", lineBreak), 0);
        EXPECT_TRUE(M == original);
    }
    // A blank first line gives no row at all.
    for (const char* blank : {"   ", " \t \r\n 1 2", "\r\n\r\n"}) {
        CMatrix M = original;
        // A first line of only spaces and tabs counts as blank, so even text that has numbers on
        // later lines yields no matrix.
        EXPECT_EQ(M.Parse(blank, " ", 1), 0) << blank;
        EXPECT_TRUE(M == original);
    }
}

TEST(MatrixParse, HugeOrNegativeDimensionsAreRefusedAndLeaveTheMatrix) {
    // A size is refused when the text has fewer characters than the size has
    // elements, rows or columns ("333 6633363" would ask for 17.7 GB, 2^31 x 0
    // rows take seconds to sweep), or when it is negative.
    for (const char* text : {"2147483647 2147483647 1 2 3", "-2 3 1 2 3", "99999999999 99999999999 1",
                             "333 6633363", "2 -2", "4 4 1 2 3", "2147483647 0", "0 99"}) {
        // Each refusal writes a message containing "more than its" to stderr, which is captured
        // and checked.
        CMatrix M = Make(1, 1, {5});
        testing::internal::CaptureStderr();
        EXPECT_EQ(M.Parse(text, " ", 0), 0) << text;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("more than its"), std::string::npos);
        EXPECT_EQ(M.GetRows(), 1);
        EXPECT_EQ(M.GetCols(), 1);
        EXPECT_EQ(M.Get(0, 0), 5);
    }
}

TEST(MatrixFormat, RowsColumnsAndWholeMatrix) {
    const CMatrix M = Make(2, 2, {1, 2, 3, 4});
    // Values print with six decimals; in line form rows are separated by "\r\n", otherwise every
    // value is joined by the delimiter alone.
    EXPECT_EQ(M.Format(" ", 1), "1.000000 2.000000\r\n3.000000 4.000000");
    EXPECT_EQ(M.Format(" ", 0), "1.000000 2.000000 3.000000 4.000000");
    EXPECT_EQ(M.Format(", ", 0), "1.000000, 2.000000, 3.000000, 4.000000");
    EXPECT_EQ(M.FormatRow(1, ";"), "3.000000;4.000000");
    EXPECT_EQ(M.FormatColumn(1, ";"), "2.000000;4.000000");
    EXPECT_EQ(M.FormatRow(5, ";"), "");
    // A row or column index outside the matrix gives an empty string.
    EXPECT_EQ(M.FormatColumn(2, ";"), "");
    // -1e-7 rounds to zero at six decimals but keeps its minus sign.
    EXPECT_EQ(Make(1, 1, {-1e-7}).Format(" ", 1), "-0.000000");
}

TEST(MatrixFormat, LineFormReadsBack) {
    // Each value is exact at six decimals, so formatting and parsing it again gives back identical
    // doubles.
    const CMatrix M = Make(2, 3, {1.5, -2, 3.25, 0, 1e3, -0.125});
    CMatrix back;
    ASSERT_EQ(back.Parse(M.Format("\t", 1), "\t", 1), 1);
    EXPECT_TRUE(back == M);
}

TEST(MatrixPrint, WritesToTheErrorStream) {
    testing::internal::CaptureStderr();
    Make(1, 1, {0.5}).Print("A");
    Make(1, 2, {1, 2}).Print("B");
    // Each Print writes a blank line, a header with the label and shape, every entry as M[i][j] =
    // value followed by a comma, and then two newlines.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nMatrix A(1, 1)\nM[0][0] = 0.500000,\n\n"
              "\nMatrix B(1, 2)\nM[0][0] = 1.000000,M[0][1] = 2.000000,\n\n");
}

}  // namespace
