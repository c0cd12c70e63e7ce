#pragma once
// The picture of a texture: the name it was loaded under, its size and its
// pixels (three bytes per pixel, red, green, blue, rows bottom first, ready
// for OpenGL). Pictures other than raw PPM are resampled to power-of-two
// sides of at most 512 after loading. The material library owns the images.

#include <string>

// The program's allocator for pixel buffers read by the image reader; such
// buffers are released with FreeImageBuffer.
unsigned char* AllocateImageBuffer(unsigned int byteCount);
void FreeImageBuffer(unsigned char* buffer);

class CTextureImage {
public:
    CTextureImage();
    ~CTextureImage();
    CTextureImage(const CTextureImage&) = delete;
    CTextureImage& operator=(const CTextureImage&) = delete;

    // Chooses the reader by the name's ending (PPM/ppm read here; BMP, PNG,
    // JPG, GIF, TGA, TIFF in upper or lower case by the image reader). The
    // name as written is the image's identity; the file opened is the name
    // with '\' taken as '/', relative to folder (the current directory when
    // folder is empty), letter case matched as platform::ResolveDataPath does.
    void LoadImage(const char* fileName) { LoadImage(fileName, std::string()); }
    void LoadImage(const char* fileName, const std::string& folder);

    // Reads a binary PPM file (magic "P6", maximum value at most 255). A file
    // that cannot be read, or whose header or pixel data is bad, leaves the
    // image without pixels and without a name.
    void ReadRawPPM(const char* fileName);

    // Builds the resampled copy at the size ComputeResampleSize gives; mode 0
    // nearest, 1 bilinear, 2 cubic B-spline. False, and no copy, when the
    // picture already has that size or has no pixels.
    bool Resample(int mode);
    static void ComputeResampleSize(int width, int height, int& resampledWidth,
                                    int& resampledHeight);

    // Three-component pixels become four-component pixels with alpha 255.
    void AddAlphaChannel();

    std::string GetFileName() const { return m_strFileName; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    unsigned char* GetData() const { return m_pData; }
    int GetComponentCount() const { return m_nComponents; }
    int GetResampledWidth() const { return m_nResampledWidth; }
    int GetResampledHeight() const { return m_nResampledHeight; }
    const unsigned char* GetResampledData() const { return m_pResampledData; }

    // Rounds half up: floor, plus one when the fraction is at least 0.5.
    static int RoundHalfUp(double value);
    // The cubic B-spline weight and the positive part it is built from.
    static double CubicWeight(double t);
    static double PositivePart(double u);

private:
    void ReadPPMFile(const std::string& path, const char* name);
    void ReadWithImageReader(const std::string& path, const char* name);
    void ReleasePixels();
    unsigned char SampleNearest(int x, int y, int c) const;
    unsigned char SampleBilinear(int x, int y, int c) const;
    unsigned char SampleCubic(int x, int y, int c) const;
    unsigned char Pixel(int col, int row, int c) const;

    std::string m_strFileName;
    int m_nWidth = 0;
    int m_nHeight = 0;
    unsigned char* m_pData = nullptr;
    int m_nResampledWidth = 0;
    int m_nResampledHeight = 0;
    unsigned char* m_pResampledData = nullptr;
    int m_nComponents = 0;
};
