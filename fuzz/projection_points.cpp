// The projection command's point model: the input is data/man.data (a count,
// then a name and x y z per point), read and normalised by the command.

#include <filesystem>

#include <unistd.h>

#include "FuzzSupport.h"
#include "platform/HeadlessServices.h"
#include "reconstruction/IAProjectionCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::SilenceConsole(), std::filesystem::create_directories(fuzz::Folder() + "/data"),
                               ::chdir(fuzz::Folder().c_str()) == 0);
    (void)ready;
    fuzz::WriteFile("data/man.data", std::string(reinterpret_cast<const char*>(data), size));
    platform::ResetHeadlessServices();
    CIAProjectionCommand command;
    if (command.LoadPointCloud())
        command.NormalizePointCloud();
    return 0;
}
