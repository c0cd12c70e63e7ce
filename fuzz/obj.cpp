// OBJ import with its MTL file and a texture picture. The input is cut at
// lines "%%" into the OBJ text (m.obj), the MTL text (m.mtl) and the bytes of
// a picture (t.ppm and t.png); the OBJ may name these, or the FIFO, the link
// to /dev/zero and the folder that the scratch folder also holds.

#include "FuzzSupport.h"
#include "model/IOLoadObj.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::SilenceConsole(), true);
    (void)ready;
    const std::vector<std::string> parts = fuzz::Split(data, size, 3);
    const std::string obj = fuzz::WriteFile("m.obj", parts[0]);
    fuzz::WriteFile("m.mtl", parts[1]);
    fuzz::WriteFile("t.ppm", parts[2]);
    fuzz::WriteFile("t.png", parts[2]);
    CMANSceneManager scene;
    CMANBrepElementManager elements;
    CIOLoadObj reader(&scene, &elements);
    reader.Load(obj.c_str());
    return 0;
}
