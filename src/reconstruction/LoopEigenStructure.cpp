#include "platform/FilePtr.h"
#include "reconstruction/LoopEigenStructure.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

const char* const kLoopEigenStructureFile = "data\\lpdata50NT.dat";

namespace {

using platform::FilePtr;

bool ReadValues(FILE* file, std::vector<double>& values, size_t count) {
    values.resize(count);
    if (std::fread(values.data(), sizeof(double), count, file) != count) return false;
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

bool ReadRecord(FILE* file, CLoopEigenStructure& record) {
    const size_t k = static_cast<size_t>(record.K());
    if (!ReadValues(file, record.EigenValues, k)) return false;
    if (!ReadValues(file, record.InverseEigenVectors, k * k)) return false;
    for (auto& coefficients : record.Coefficients)
        if (!ReadValues(file, coefficients, k * 12)) return false;
    return true;
}

}  // namespace

CLoopEigenStructure** LoadLoopEigenStructure(const std::string& path, int& nMax, std::string* error) {
    nMax = 0;
    auto fail = [&](const std::string& why) -> CLoopEigenStructure** {
        if (error) *error = why;
        return nullptr;
    };
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return fail("无法打开 " + path);
    int32_t announced = 0;
    if (std::fread(&announced, sizeof announced, 1, file.get()) != 1) return fail(path + " 是空的");
    if (announced < 3 || announced > kLoopEigenMaxValenceLimit)
        return fail(path + " 声明的最大价为 " + std::to_string(announced));
    std::vector<std::unique_ptr<CLoopEigenStructure>> records;
    for (int N = 3; N <= announced; ++N) {
        auto record = std::make_unique<CLoopEigenStructure>();
        record->N = N;
        if (!ReadRecord(file.get(), *record))
            return fail(path + " 在价 " + std::to_string(N) + " 的记录中提前结束或含有错误的值");
        records.push_back(std::move(record));
    }
    auto** table = new CLoopEigenStructure*[records.size()];
    for (size_t i = 0; i < records.size(); ++i) table[i] = records[i].release();
    nMax = announced;
    return table;
}

void FreeLoopEigenStructure(CLoopEigenStructure** table, int nMax) {
    if (!table) return;
    for (int i = 0; i < nMax - 2; ++i) delete table[i];
    delete[] table;
}

void PrintLoopEigenStructure(CLoopEigenStructure** table, int nMax) {
    std::printf("Nmax = %d\n\n", nMax);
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
