// Pictures: the input is one picture file, read by the image reader (format
// told by the contents) and loaded as a texture picture, once under a PPM
// name (the program's own reader) and once under a PNG name (the image
// reader, then the resampling to power-of-two sides).

#include <cstdlib>

#include "FuzzSupport.h"
#include "model/TextureImage.h"
#include "platform/ImageIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::SilenceConsole(), true);
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string picture = fuzz::WriteFile("p.img", bytes);
    int width = 0, height = 0;
    unsigned char components = 0;
    unsigned char* pixels = platform::ImageReader(picture.c_str(), &width, &height, nullptr,
                                                  &components, nullptr, AllocateImageBuffer);
    FreeImageBuffer(pixels);
    for (const char* name : {"p.ppm", "p.png"}) {
        CTextureImage image;
        image.LoadImage(fuzz::WriteFile(name, bytes).c_str());
    }
    return 0;
}
