// PNG pictures through libpng. libpng reports fatal errors through the error
// function, which jumps back to the setjmp in RunDecoder (png_jmpbuf); as
// with JPEG, what is needed after the jump lives in the caller's frame.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <png.h>

#include "platform/ImageDecoders.h"

namespace platform::image {
namespace {

struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    const char* fileName = nullptr;
    // Copied: a chunk error's text lives in the frame the jump leaves.
    char reason[128] = "not a readable PNG file";
    bool refused = false;  // reported already
    unsigned char* topFirst = nullptr;  // malloc'd RGB rows, top row first
    png_bytep* rows = nullptr;           // malloc'd row pointers into topFirst
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

void OnError(png_structp png, png_const_charp message)
{
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->reason, sizeof job->reason, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Whatever the file holds (palette, grey, alpha, 16 bits, interlace), the
// rows come out as 8-bit RGB: alpha and the low byte of 16-bit samples are
// dropped, grey is repeated in all three channels.
void AskForRgb8(png_structp png, png_infop info)
{
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    const png_byte colour = png_get_color_type(png, info);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

void Decode(PngJob* job)
{
    png_structp png = job->png;
    png_infop info = job->info;
    png_init_io(png, job->file);
    // The limits are checked by libpng itself as soon as it reads the header.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);
    job->width = png_get_image_width(png, info);
    job->height = png_get_image_height(png, info);
    if (!CheckSize(job->fileName, job->width, job->height) ||
        !CheckDensity(job->file, job->fileName, job->width, job->height)) {
        job->refused = true;
        return;
    }
    AskForRgb8(png, info);
    const size_t rowBytes = static_cast<size_t>(job->width) * 3;
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unsupported PNG pixel layout");
    job->topFirst = static_cast<unsigned char*>(std::malloc(rowBytes * job->height));
    job->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * job->height));
    if (!job->topFirst || !job->rows)
        png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < job->height; ++y)
        job->rows[y] = job->topFirst + rowBytes * y;
    png_read_image(png, job->rows);
}

bool RunDecoder(PngJob* job)
{
    if (setjmp(png_jmpbuf(job->png)))
        return false;
    Decode(job);
    return true;
}

}  // namespace

Decoded ReadPng(std::FILE* file, const char* fileName, ImageBufferAllocator allocate)
{
    PngJob job;
    job.file = file;
    job.fileName = fileName;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
    if (job.png)
        job.info = png_create_info_struct(job.png);
    Decoded out;
    if (!job.info) {
        ReportReadFailure(fileName, "out of memory");
    } else if (!RunDecoder(&job)) {
        ReportReadFailure(fileName, job.reason);
    } else if (!job.refused) {
        out = DeliverTopFirst(job.topFirst, static_cast<int>(job.width),
                              static_cast<int>(job.height), fileName, allocate);
    }
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    std::free(job.rows);
    std::free(job.topFirst);
    return out;
}

}  // namespace platform::image
