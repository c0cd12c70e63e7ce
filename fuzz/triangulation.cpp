// The triangulation file of the hierarchical command: the input is cut at a
// line "%%" into the cloud (data/horse.txta) and data/result.txt, whose
// triangles name the cloud's points; a solid is built on them.

#include <filesystem>
#include <vector>

#include <unistd.h>

#include "FuzzSupport.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/HeadlessServices.h"
#include "reconstruction/IASmoothCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::SilenceConsole(), std::filesystem::create_directories(fuzz::Folder() + "/data"),
                               ::chdir(fuzz::Folder().c_str()) == 0);
    (void)ready;
    const std::vector<std::string> parts = fuzz::Split(data, size, 2);
    fuzz::WriteFile("data/horse.txta", parts[0]);
    fuzz::WriteFile("data/result.txt", parts[1]);
    platform::ResetHeadlessServices();
    CMANSceneManager scene;
    CMANBrepElementManager elements;
    CIASmoothCommand command;
    command.SetSceneManager(&scene);
    command.SetElementManager(&elements);
    if (command.LoadPointCloud())
        command.LoadTriangulation();
    return 0;
}
