// MTL files: the input is cut at a line "%%" into the MTL text and the bytes
// of a picture (t.ppm, t.png) that its map_Kd lines may name.

#include <unistd.h>

#include "FuzzSupport.h"
#include "model/IOLoadObj.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Names inside the MTL file are taken from the current folder.
    static const bool ready = (fuzz::SilenceConsole(), ::chdir(fuzz::Folder().c_str()) == 0);
    (void)ready;
    const std::vector<std::string> parts = fuzz::Split(data, size, 2);
    const std::string mtl = fuzz::WriteFile("m.mtl", parts[0]);
    fuzz::WriteFile("t.ppm", parts[1]);
    fuzz::WriteFile("t.png", parts[1]);
    CMANSceneManager scene;
    CMANBrepElementManager elements;
    CIOLoadObj reader(&scene, &elements);
    reader.ParseMtl(mtl.c_str());
    return 0;
}
