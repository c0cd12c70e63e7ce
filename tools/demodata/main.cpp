// gemsurf_demodata [root]: writes the demo data of the reconstruction
// commands under root (default: the data folder of the project).

#include <iostream>

#include "demodata/DemoData.h"

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : GEMSURF_SOURCE_DIR "/data";
    if (!demodata::WriteAll(root, std::cerr)) return 1;
    std::cout << "Demo data written to " << root.string() << '\n';
    return 0;
}
