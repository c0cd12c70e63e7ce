/*
 * Loads, frees and prints the Loop eigenstructure table. LoadLoopEigenStructure checks the file
 * kind, the announced largest valence and the file size before allocating anything. It then reads
 * one record per valence through ReadRecord, and ReadValues checks every value. Records stay in
 * unique_ptrs until all are read, so an early failure frees what was read; only then are they
 * handed to a raw array. FreeLoopEigenStructure and PrintLoopEigenStructure index that array as
 * entry N - 3 and need the nMax the loader returned.
 */
#include "platform/FilePtr.h"
#include "platform/RegularFile.h"
#include "reconstruction/LoopEigenStructure.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

const char* const kLoopEigenStructureFile = "data\\lpdata50NT.dat";

namespace {

using platform::FilePtr;

// Reads count values, each finite and at most bound in magnitude.
bool ReadValues(FILE* file, std::vector<double>& values, size_t count, double bound) {
    values.resize(count);
    // A short read, such as the file ending inside the record, fails the whole load.
    if (std::fread(values.data(), sizeof(double), count, file) != count) return false;
    for (double v : values)
        if (!(std::fabs(v) <= bound)) return false;
    return true;
}

bool ReadRecord(FILE* file, CLoopEigenStructure& record) {
    // K() derives from N, so the caller must set record.N before reading.
    const size_t k = static_cast<size_t>(record.K());
    if (!ReadValues(file, record.EigenValues, k, kLoopEigenMaxEigenvalue)) return false;
    if (!ReadValues(file, record.InverseEigenVectors, k * k, kLoopEigenMaxValue)) return false;
    for (auto& coefficients : record.Coefficients)
        if (!ReadValues(file, coefficients, k * 12, kLoopEigenMaxValue)) return false;
    return true;
}

// The bytes of the records of valences 3 .. nMax.
long long TableBytes(int nMax) {
    long long bytes = 0;
    // A record holds K eigenvalues, K * K inverse elements and 3 * 12 * K coefficients, so K (K +
    // 37) doubles; for nMax = 3 (K = 9) that is 8 * 9 * 46 = 3312 bytes.
    for (long long K = 9; K <= nMax + 6; ++K) bytes += 8 * K * (K + 37);
    return bytes;
}

}  // namespace

CLoopEigenStructure** LoadLoopEigenStructure(const std::string& path, int& nMax, std::string* error) {
    // nMax is zeroed first so that every failure path leaves it at 0.
    nMax = 0;
    auto fail = [&](const std::string& why) -> CLoopEigenStructure** {
        if (error) *error = why;
        return nullptr;
    };
    // Only a regular file: a FIFO would block the command's constructor.
    if (platform::IsOtherThanRegularFile(path)) return fail(path + " 不是普通文件（管道、设备或文件夹），未读取");
    FilePtr file(platform::OpenRegularFile(path));
    if (!file) return fail("无法打开 " + path);
    int32_t announced = 0;
    if (std::fread(&announced, sizeof announced, 1, file.get()) != 1) return fail(path + " 是空的");
    if (announced < 3 || announced > kLoopEigenMaxValenceLimit)
        return fail(path + " 声明的最大价为 " + std::to_string(announced));
    // A file shorter than its records is refused before they are allocated.
    struct stat info {};
    // The 4 bytes are the int32 header. If fstat fails, the check is skipped and the reads still
    // catch a short file. Bytes past the last record are ignored.
    if (::fstat(fileno(file.get()), &info) == 0 && info.st_size < 4 + TableBytes(announced))
        return fail(path + " 比其声明的 " + std::to_string(announced - 2) + " 个价的记录短");
    std::vector<std::unique_ptr<CLoopEigenStructure>> records;
    for (int N = 3; N <= announced; ++N) {
        auto record = std::make_unique<CLoopEigenStructure>();
        record->N = N;
        if (!ReadRecord(file.get(), *record))
            return fail(path + " 在价 " + std::to_string(N) + " 的记录中结束，或含有非有限或超出界限的值（特征值的绝对值至多为 1，其余至多为 1e12）");
        records.push_back(std::move(record));
    }
    auto** table = new CLoopEigenStructure*[records.size()];
    // From here the raw pointers own the records, and FreeLoopEigenStructure must be called with
    // the same nMax.
    for (size_t i = 0; i < records.size(); ++i) table[i] = records[i].release();
    nMax = announced;
    return table;
}

void FreeLoopEigenStructure(CLoopEigenStructure** table, int nMax) {
    if (!table) return;
    // There are nMax - 2 entries; a table from a failed load is null and never reaches this loop.
    for (int i = 0; i < nMax - 2; ++i) delete table[i];
    delete[] table;
}

void PrintLoopEigenStructure(CLoopEigenStructure** table, int nMax) {
    std::printf("Nmax = %d\n\n", nMax);
    // A null table prints only the Nmax line.
    if (!table) return;
    for (int N = 3; N <= nMax; ++N) {
        const CLoopEigenStructure& r = *table[N - 3];
        const int K = r.K();
        std::printf("N=%d\n\n", N);
        std::printf("Eigenvalues:\n\n");
        for (int i = 0; i < K; ++i) std::printf("%6.3f ", r.EigenValues[i]);
        std::printf("\n\n");
        std::printf("Inverse of Eigenvectors:\n\n");
        for (int i = 0; i < K; ++i) {
            // Prints row i across all columns, so the output shows the matrix by rows even though
            // it is stored column after column.
            for (int j = 0; j < K; ++j) std::printf("%6.3f ", r.InverseEigenVector(i, j));
            std::printf("\n");
        }
        std::printf("\n\n");
        std::printf("Coefficients of the Eigenbasis functions\n\n");
        for (int k = 0; k < 3; ++k) {
            std::printf("k=%d :\n\n", k);
            for (int i = 0; i < K; ++i) {
                for (int j = 0; j < 12; ++j) std::printf("%6.3f ", r.Coefficient(k, i, j));
                std::printf("\n");
            }
            std::printf("\n\n");
        }
        std::printf("\n\n");
    }
}
