// What hostile reconstruction inputs cost, each beside its ordinary peer:
// an octree over a million points that all coincide beside one over a
// million distinct points, a BMP of 4,200 bytes whose header declares
// 8192 x 8192 pixels beside a whole 240 x 240 silhouette, and a sparse Loop
// table announcing valence 1000 beside the demo table of valence 50.
// "points_held" counts the points all the tree's nodes hold (24 bytes each).

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "demodata/LoopTableData.h"
#include "platform/ImageIO.h"
#include "reconstruction/LoopEigenStructure.h"
#include "reconstruction/PointOctree.h"
#include "support/QuietStdout.h"
#include "support/TempFolder.h"

namespace {

constexpr int kPoints = 1000000;

void BuildOctree(benchmark::State& state, const CDSList<kzVec3d>& points) {
    // held and nodes are reset in each iteration, so the counters describe the last build's tree
    // rather than a sum over iterations.
    double held = 0, nodes = 0;
    for (auto _ : state) {
        CPointOctree tree(CPointOctree::kInitialMesh);
        testsupport::QuietStdout quiet;
        tree.Build(points);
        held = nodes = 0;
        // held sums the sizes of each node's own point list, so a point listed by several nodes is
        // counted once for each of them.
        for (int n = 0; n < tree.GetNodes().Size(); ++n) held += tree.GetNodes().GetAt(n)->m_Points.Size();
        nodes = tree.GetNodes().Size();
    }
    state.counters["nodes"] = nodes;
    state.counters["points_held"] = held;
}

void BM_OctreeCoincidingPoints(benchmark::State& state) {
    CDSList<kzVec3d> points;
    for (int i = 0; i < kPoints; ++i) points.Add(kzVec3d(0, 0, 0));
    BuildOctree(state, points);
}
BENCHMARK(BM_OctreeCoincidingPoints)->Unit(benchmark::kMillisecond);

void BM_OctreeDistinctPoints(benchmark::State& state) {
    CDSList<kzVec3d> points;
    unsigned s = 1;
    auto next = [&s] {
        // A 32-bit linear congruential step that wraps modulo 2^32 as unsigned arithmetic does;
        // the top 24 bits scaled by 2^-24 give [0, 1), mapped to [-1, 1). From s = 1, s becomes
        // 1103527590, s >> 8 is 4310654, and the value is about -0.486.
        s = s * 1103515245u + 12345u;
        return static_cast<double>(s >> 8) / (1 << 24) * 2.0 - 1.0;
    };
    for (int i = 0; i < kPoints; ++i) points.Add(kzVec3d(next(), next(), next()));
    BuildOctree(state, points);
}
BENCHMARK(BM_OctreeDistinctPoints)->Unit(benchmark::kMillisecond);

// Allocator handed to ImageReader for the pixel buffer; ReadPicture frees that buffer with
// std::free, so the two must stay a malloc/free pair.
unsigned char* Allocate(unsigned int bytes) { return static_cast<unsigned char*>(std::malloc(bytes)); }

void ReadPicture(benchmark::State& state, const std::string& file) {
    bool read = false;
    for (auto _ : state) {
        int w = 0, h = 0;
        unsigned char* pixels = platform::ImageReader(file.c_str(), &w, &h, nullptr, nullptr, nullptr, Allocate);
        // Only the last iteration's outcome survives: 1 when a buffer came back, 0 when the reader
        // returned null.
        read = pixels != nullptr;
        std::free(pixels);
    }
    state.counters["read"] = read;
}

// Bytes of v least significant first, whatever the host's byte order: Le32(54) gives 54, 0, 0, 0.
std::string Le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

void BM_PictureDeclaring8192SquareIn4200Bytes(benchmark::State& state) {
    fixtures::TempFolder folder;
    std::string bmp = "BM" + Le32(4200) + Le32(0) + Le32(54) + Le32(40) + Le32(8192) + Le32(8192) +
                      std::string("\x01\0\x18\0", 4) + Le32(0) + Le32(0) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
    // Zero padding to exactly 4,200 bytes, far short of the pixel data an 8192 x 8192 header
    // declares.
    bmp.resize(4200, '\0');
    const std::string file = folder.Write("liar.bmp", bmp);
    // The reader's refusal, once per iteration, goes to /dev/null.
    std::fflush(stderr);
    // stderr was flushed before descriptor 2 is saved and replaced, so text buffered earlier still
    // reaches the real stream.
    const int saved = ::dup(2);
    const int sink = ::open("/dev/null", O_WRONLY);
    ::dup2(sink, 2);
    ReadPicture(state, file);
    // Flushed again before restoring, so whatever the reads left buffered goes to /dev/null rather
    // than the terminal.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(sink);
    ::close(saved);
}
BENCHMARK(BM_PictureDeclaring8192SquareIn4200Bytes)->Unit(benchmark::kMillisecond);

void BM_PictureWhole240Square(benchmark::State& state) {
    fixtures::TempFolder folder;
    const std::vector<unsigned char> pixels(240 * 240 * 3, 200);
    const std::string file = folder.File("whole.bmp");
    platform::ImageWriter(file.c_str(), pixels.data(), 240, 240, 3, nullptr);
    ReadPicture(state, file);
}
BENCHMARK(BM_PictureWhole240Square)->Unit(benchmark::kMillisecond);

void ReadTable(benchmark::State& state, const std::string& path) {
    int valence = 0;
    for (auto _ : state) {
        int nMax = 0;
        CLoopEigenStructure** table = LoadLoopEigenStructure(path, nMax, nullptr);
        // nMax comes back from the loader and is handed, with the table it sized, to
        // FreeLoopEigenStructure.
        valence = nMax;
        FreeLoopEigenStructure(table, nMax);
    }
    state.counters["valence_read"] = valence;
}

void BM_LoopTableSparseValence1000(benchmark::State& state) {
    fixtures::TempFolder folder;
    const int32_t nMax = 1000;
    // The file holds only nMax = 1000, as four bytes in host byte order.
    const std::string path = folder.Write("sparse.dat", std::string(reinterpret_cast<const char*>(&nMax), 4));
    // truncate grows the file to 2,870,000,000 bytes without writing them, and the unwritten range
    // reads back as zeros. If it fails, the run is marked skipped and the state loop in ReadTable
    // runs no iterations.
    if (::truncate(path.c_str(), 2870000000LL) != 0) state.SkipWithError("truncate");
    ReadTable(state, path);
}
BENCHMARK(BM_LoopTableSparseValence1000)->Unit(benchmark::kMillisecond);

void BM_LoopTableDemoValence50(benchmark::State& state) {
    fixtures::TempFolder folder;
    const std::string path = folder.File("lpdata50NT.dat");
    demodata::WriteLoopEigenTable(path, 50, nullptr);
    ReadTable(state, path);
}
BENCHMARK(BM_LoopTableDemoValence50)->Unit(benchmark::kMillisecond);

}  // namespace
