// Splat generation from marked images: the input is cut at lines "%%" into
// data/man/param.dat, data/man/unitize.dat and data/man/1.bmp.

#include <filesystem>

#include <unistd.h>

#include "FuzzSupport.h"
#include "interaction/IAGenerateSplatCommand.h"
#include "model/MANSceneManager.h"
#include "platform/HeadlessServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The generator reads its files from data/man/ under the current folder.
    static const bool ready = (fuzz::SilenceConsole(),
                               std::filesystem::create_directories(fuzz::Folder() + "/data/man"),
                               ::chdir(fuzz::Folder().c_str()) == 0);
    (void)ready;
    const std::vector<std::string> parts = fuzz::Split(data, size, 3);
    fuzz::WriteFile("data/man/param.dat", parts[0]);
    fuzz::WriteFile("data/man/unitize.dat", parts[1]);
    fuzz::WriteFile("data/man/1.bmp", parts[2]);
    platform::ResetHeadlessServices();
    CMANSceneManager scene;
    CIAGenerateSplatCommand command;
    command.SetSceneManager(&scene);
    command.Execute();
    return 0;
}
