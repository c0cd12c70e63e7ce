// The Loop eigenstructure table: the input is data/lpdata50NT.dat, read by
// the hierarchical command's constructor; every valence read is then
// evaluated at points across the patch, down to the extraordinary vertex. A
// table the reader takes must give finite limit points and weights.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "FuzzSupport.h"
#include "math/Matrix.h"
#include "reconstruction/IASmoothCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::SilenceConsole(), std::filesystem::create_directories(fuzz::Folder() + "/data"),
                               ::chdir(fuzz::Folder().c_str()) == 0);
    (void)ready;
    fuzz::WriteFile("data/lpdata50NT.dat", std::string(reinterpret_cast<const char*>(data), size));
    const CIASmoothCommand command;
    const double parameters[][2] = {{0.0, 0.0}, {0.3, 0.1}, {0.6, 0.2}, {0.02, 0.0}, {0.0, 1.0}, {1e-300, 0.0}};
    for (int N = 3; N <= command.GetMaxValence(); ++N) {
        std::vector<kzVec3d> controls;
        for (int j = 0; j < N + 6; ++j)
            controls.push_back(kzVec3d(std::cos(j), std::sin(j), 0.1 * j - 1.0));
        for (const auto& p : parameters) {
            CMatrix weights;
            const kzVec3d point = command.EvaluateLoopSurface(controls.data(), p[0], p[1], N, weights);
            bool finite = std::isfinite(point.x()) && std::isfinite(point.y()) && std::isfinite(point.z());
            for (int j = 0; j < weights.GetRows(); ++j)
                finite = finite && std::isfinite(weights.Get(j, 0));
            if (!finite)
                std::abort();
        }
    }
    return 0;
}
