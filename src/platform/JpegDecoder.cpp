// JPEG pictures through libjpeg-turbo. libjpeg reports fatal errors by
// calling error_exit, which must not return: it jumps back to the setjmp in
// RunDecoder. Everything the decoder needs after such a jump lives in the
// JpegJob, in the caller's frame, and nothing with a destructor lives in
// RunDecoder's frame.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/ImageDecoders.h"

namespace platform::image {
namespace {

// A progressive file can hold any number of scans, each a pass over the whole
// picture; real files have a dozen. Past this the file is taken as hostile.
constexpr int kMaxScans = 500;
// Damaged data gives one warning per damaged spot; a file made of nothing
// else is not worth decoding on.
constexpr long kMaxWarnings = 1000;

struct JpegJob {
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    jpeg_progress_mgr progress {};
    std::jmp_buf jump {};
    char message[JMSG_LENGTH_MAX] = {};
    std::FILE* file = nullptr;
    const char* fileName = nullptr;
    bool refused = false;  // reported already, no jump needed
    unsigned char* topFirst = nullptr;  // malloc'd RGB rows, top row first
    int width = 0;
    int height = 0;
};

JpegJob* JobOf(j_common_ptr info)
{
    // The error manager is the job's; the job is reached through client_data.
    return static_cast<JpegJob*>(info->client_data);
}

[[noreturn]] void Fail(JpegJob* job, const char* reason)
{
    std::snprintf(job->message, sizeof job->message, "%s", reason);
    std::longjmp(job->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr info)
{
    JpegJob* job = JobOf(info);
    (*info->err->format_message)(info, job->message);
    std::longjmp(job->jump, 1);
}

void OnMessage(j_common_ptr info, int level)
{
    // At the end of the file libjpeg makes up the missing data (grey) and
    // goes on: a picture cut short is refused instead. The decoder reads no
    // further than the end-of-image marker, so a whole file never gets here.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        Fail(JobOf(info), "数据在其头部声明的像素之前结束");
    if (level < 0 && info->err->num_warnings++ > kMaxWarnings)
        Fail(JobOf(info), "too much damaged JPEG data");
}

void OnProgress(j_common_ptr info)
{
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans)
        Fail(JobOf(info), "too many JPEG scans");
}

unsigned char Scale(unsigned value, unsigned k)
{
    return static_cast<unsigned char>((value * k + 127) / 255);
}

// Adobe files store CMYK inverted: the colour is the channel times the key.
void CmykToRgb(const unsigned char* cmyk, unsigned char* rgb, int width)
{
    for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        rgb[0] = Scale(cmyk[0], cmyk[3]);
        rgb[1] = Scale(cmyk[1], cmyk[3]);
        rgb[2] = Scale(cmyk[2], cmyk[3]);
    }
}

void Decode(JpegJob* job)
{
    j_decompress_ptr info = &job->info;
    jpeg_create_decompress(info);
    job->progress.progress_monitor = OnProgress;
    info->progress = &job->progress;
    jpeg_stdio_src(info, job->file);
    jpeg_read_header(info, TRUE);
    if (!CheckSize(job->fileName, info->image_width, info->image_height) ||
        !CheckDensity(job->file, job->fileName, info->image_width, info->image_height)) {
        job->refused = true;
        return;
    }
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(info);
    const int width = static_cast<int>(info->output_width);
    const int height = static_cast<int>(info->output_height);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    job->topFirst = static_cast<unsigned char*>(std::malloc(rowBytes * height));
    if (!job->topFirst)
        Fail(job, "out of memory");
    JSAMPARRAY cmykRow = cmyk ? (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info),
                                                           JPOOL_IMAGE, width * 4, 1)
                              : nullptr;
    while (info->output_scanline < info->output_height) {
        unsigned char* row = job->topFirst + rowBytes * info->output_scanline;
        JSAMPROW target = cmyk ? cmykRow[0] : row;
        if (jpeg_read_scanlines(info, &target, 1) != 1)
            Fail(job, "JPEG data ends early");
        if (cmyk)
            CmykToRgb(cmykRow[0], row, width);
    }
    job->width = width;
    job->height = height;
}

// True when Decode ran to its end (also when it refused the size).
bool RunDecoder(JpegJob* job)
{
    if (setjmp(job->jump))
        return false;
    Decode(job);
    return true;
}

}  // namespace

Decoded ReadJpeg(std::FILE* file, const char* fileName, ImageBufferAllocator allocate)
{
    JpegJob job;
    job.file = file;
    job.fileName = fileName;
    job.info.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = OnError;
    job.errors.emit_message = OnMessage;
    job.info.client_data = &job;

    const bool finished = RunDecoder(&job);
    jpeg_destroy_decompress(&job.info);
    Decoded out;
    if (!finished)
        ReportReadFailure(fileName, job.message);
    else if (!job.refused)
        out = DeliverTopFirst(job.topFirst, job.width, job.height, fileName, allocate);
    std::free(job.topFirst);
    return out;
}

}  // namespace platform::image
