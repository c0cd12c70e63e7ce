// The generated eigenstructure table: its layout and size, the reader's
// checks, and the printout.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "demodata/LoopTableData.h"
#include "LoopTableFixture.h"
#include "reconstruction/LoopEigenStructure.h"
#include "support/ConsoleCapture.h"
#include "support/TempFolder.h"

namespace {

size_t RecordBytes(int N) {
    const size_t K = N + 6;
    return 8 * (K * K + 37 * K);
}

size_t TableBytesUpTo(int nMax) {
    size_t bytes = 0;
    for (int N = 3; N <= nMax; ++N) bytes += RecordBytes(N);
    return bytes;
}

const double kHuge = 1e308;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LoopEigenTable, FileHasTheLayoutOfItsRecordsAndReadsBack) {
    const testsupport::LoopTable& table = testsupport::LoopTable::Get();
    size_t expected = 4;
    for (int N = 3; N <= testsupport::LoopTable::kMaxValence; ++N) expected += RecordBytes(N);
    EXPECT_EQ(std::filesystem::file_size(table.Path()), expected);
    EXPECT_EQ(expected, 941060u);

    const std::string bytes = FileBytes(table.Path());
    int32_t nMax = 0;
    std::memcpy(&nMax, bytes.data(), 4);
    EXPECT_EQ(nMax, 50);
    // The record of valence 4 follows that of valence 3, column after column.
    const demodata::LoopEigenRecord record = demodata::ComputeLoopEigenRecord(4);
    const CLoopEigenStructure& read = table.Record(4);
    ASSERT_EQ(read.K(), 10);
    EXPECT_EQ(read.EigenValues, record.eigenvalues);
    EXPECT_EQ(read.InverseEigenVectors, record.inverseEigenvectors);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(read.Coefficients[k], record.coefficients[k]);
    double firstEigenvalue = 0.0;
    std::memcpy(&firstEigenvalue, bytes.data() + 4 + RecordBytes(3), 8);
    EXPECT_EQ(firstEigenvalue, record.eigenvalues[0]);
}

TEST(LoopEigenTable, ValenceThreeFileHoldsOneRecord) {
    fixtures::TempFolder folder;
    const std::string path = folder.File("t.dat");
    ASSERT_TRUE(demodata::WriteLoopEigenTable(path, 3, nullptr));
    EXPECT_EQ(std::filesystem::file_size(path), 4u + 3312u);
}

// Every subdivision matrix keeps affine combinations (rows add up to 1), and
// its eigenvalues are those of Loop's scheme: 1, the subdominant pair, ...
TEST(LoopEigenTable, EigenvaluesAreLoops) {
    const testsupport::LoopTable& table = testsupport::LoopTable::Get();
    for (int N : {3, 4, 6, 11, 50}) {
        const CLoopEigenStructure& r = table.Record(N);
        EXPECT_DOUBLE_EQ(r.EigenValues[0], 1.0) << N;
        const double t = 3.0 / 8.0 + std::cos(2.0 * M_PI / N) / 4.0;
        // Valence 3 holds 1/16 split by the table's splitting (its Jordan block).
        EXPECT_NEAR(r.EigenValues[1], t * t, N == 3 ? 1.01 * demodata::kLoopJordanSplitting : 1e-15) << N;
        EXPECT_NEAR(r.EigenValues[2], t, 1e-15) << N;
        const std::vector<double> a = demodata::LoopSubdivisionMatrix(N);
        for (int row = 0; row < r.K(); ++row) {
            double sum = 0.0;
            for (int c = 0; c < r.K(); ++c) sum += a[row * r.K() + c];
            EXPECT_NEAR(sum, 1.0, 1e-15);
        }
    }
}

// A file the reader cannot use gives no table, a zero valence and a reason.
TEST(LoopEigenTable, BadFilesGiveNoTable) {
    fixtures::TempFolder folder;
    const std::string good = folder.File("good.dat");
    ASSERT_TRUE(demodata::WriteLoopEigenTable(good, 5, nullptr));
    const std::string bytes = FileBytes(good);
    auto withCount = [&](int32_t n) {
        std::string b = bytes;
        std::memcpy(&b[0], &n, 4);
        return b;
    };
    std::string notFinite = bytes;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(&notFinite[4 + RecordBytes(3) + 8], &nan, 8);
    struct Case {
        const char* name;
        std::string content;
        bool write;
    } cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"short count", bytes.substr(0, 3), true},
        {"valence below 3", withCount(2), true},
        {"negative valence", withCount(-7), true},
        {"valence beyond the limit", withCount(2000000000), true},
        {"more records announced than held", withCount(6), true},
        {"cut inside a record", bytes.substr(0, bytes.size() - 1), true},
        {"value not finite", notFinite, true},
    };
    for (const Case& c : cases) {
        const std::string path = folder.File(std::string(c.name) + ".dat");
        if (c.write) std::ofstream(path, std::ios::binary) << c.content;
        int nMax = 99;
        std::string error;
        CLoopEigenStructure** table = LoadLoopEigenStructure(path, nMax, &error);
        EXPECT_EQ(table, nullptr) << c.name;
        EXPECT_EQ(nMax, 0) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        FreeLoopEigenStructure(table, nMax);
    }
    // Bytes after the last record are not read.
    std::ofstream(folder.File("longer.dat"), std::ios::binary) << bytes << "tail";
    int nMax = 0;
    CLoopEigenStructure** table = LoadLoopEigenStructure(folder.File("longer.dat"), nMax, nullptr);
    EXPECT_NE(table, nullptr);
    EXPECT_EQ(nMax, 5);
    FreeLoopEigenStructure(table, nMax);
}

// What the reader bounds: the largest valence (records grow as N^2; a sparse
// file announcing 1000 once cost 2.8 GB and seconds), the eigenvalues (raised
// to a sub-patch's level, they must not exceed 1) and every other value
// (so that weights and limit points cannot overflow). A FIFO is not opened.
TEST(LoopEigenTable, HostileFilesAreRefusedBeforeTheyCost) {
    fixtures::TempFolder folder;
    const std::string good = folder.File("good.dat");
    ASSERT_TRUE(demodata::WriteLoopEigenTable(good, 5, nullptr));
    const std::string bytes = FileBytes(good);
    auto sparse = [&](const char* name, int32_t nMax) {
        const std::string path = folder.Write(name, std::string(reinterpret_cast<const char*>(&nMax), 4));
        const off_t size = 4 + static_cast<off_t>(TableBytesUpTo(nMax));
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return path;
    };
    auto withValue = [&](size_t index, double value) {
        std::string b = bytes;
        std::memcpy(&b[4 + 8 * index], &value, 8);
        return b;
    };
    std::string huge = bytes.substr(0, 4);
    while (huge.size() < bytes.size()) huge += std::string(reinterpret_cast<const char*>(&kHuge), 8);
    const size_t firstInverse = 9;              // after valence 3's nine eigenvalues
    const size_t secondEigenvalues = 9 + 81 + 3 * 108;
    const std::string fifo = folder.File("pipe.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, const char*> cases[] = {
        {fifo, "不是普通文件"},
        {sparse("sparse-1000.dat", 1000), "最大价为 1000"},
        {sparse("sparse-101.dat", 101), "最大价为 101"},
        {folder.Write("huge.dat", huge), "价 3 "},
        {folder.Write("eigenvalue.dat", withValue(secondEigenvalues + 2, 1.5)), "价 4 "},
        {folder.Write("negative-eigenvalue.dat", withValue(1, -1.01)), "价 3 "},
        {folder.Write("coefficient.dat", withValue(firstInverse + 7, -1e13)), "价 3 "},
    };
    for (const auto& [path, named] : cases) {
        SCOPED_TRACE(path);
        int nMax = 99;
        std::string error;
        CLoopEigenStructure** table = LoadLoopEigenStructure(path, nMax, &error);
        EXPECT_EQ(table, nullptr);
        EXPECT_EQ(nMax, 0);
        EXPECT_NE(error.find(named), std::string::npos) << error;
        FreeLoopEigenStructure(table, nMax);
    }
    // The bounds themselves are allowed: valence 100 (a sparse file of
    // zeros), eigenvalues of -1 and values of 1e12.
    for (const std::string& path :
         {sparse("sparse-100.dat", 100), folder.Write("edges.dat", withValue(1, -1.0)),
          folder.Write("edges2.dat", withValue(firstInverse + 7, 1e12))}) {
        SCOPED_TRACE(path);
        int nMax = 0;
        CLoopEigenStructure** table = LoadLoopEigenStructure(path, nMax, nullptr);
        EXPECT_NE(table, nullptr);
        FreeLoopEigenStructure(table, nMax);
    }
}

TEST(LoopEigenTable, PrintsEveryRecord) {
    const testsupport::LoopTable& table = testsupport::LoopTable::Get();
    const std::string text = testsupport::Captured([&] { PrintLoopEigenStructure(table.Table(), 4); });
    EXPECT_EQ(text.rfind("Nmax = 4\n\nN=3\n\nEigenvalues:\n\n 1.000 ", 0), 0u);
    EXPECT_EQ(testsupport::CountOf(text, "Inverse of Eigenvectors:\n\n"), 2);
    EXPECT_EQ(testsupport::CountOf(text, "k=2 :\n\n"), 2);
    // Valence 4: K = 10 eigenvalues, 10 + 3 * 10 rows of numbers.
    EXPECT_NE(text.find("N=4\n\n"), std::string::npos);
}

}  // namespace
