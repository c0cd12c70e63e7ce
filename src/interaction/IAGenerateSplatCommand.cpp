/*
 * Reads the view matrices and the unitize parameters, then each numbered bitmap in turn, and
 * appends one splat for each image in which a marker span is found. Execute calls ProcessImages
 * only after ReadParameters accepted both files, so ProcessImages relies on the count, image size,
 * half sizes, centre and scale all being set. A file problem stops the whole run, while an image
 * problem skips only that image. Pixel buffers come from malloc through the reader's allocator
 * callback and are released with free.
 */
#include "interaction/IAGenerateSplatCommand.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>

#include "interaction/MarkerPixels.h"
#include "interaction/ViewParameterFile.h"
#include "math/kzException.h"
#include "math/kzVec4d.h"
#include "model/MANSceneManager.h"
#include "model/Splat.h"
#include "platform/DataPath.h"
#include "platform/FilePtr.h"
#include "platform/ImageIO.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

namespace {

// These relative paths are resolved through ResolveDataPath before anything is opened.
const char kParamFile[] = "data\\man\\param.dat";
const char kUnitizeFile[] = "data\\man\\unitize.dat";
const char kImageFolder[] = "data\\man\\";

using platform::FilePtr;

FilePtr OpenText(const char* pName) {
    return FilePtr(platform::OpenRegularFile(platform::ResolveDataPath(pName)));
}

// Handed to ImageReader as its allocator, so that BufferFree's free matches the allocation.
unsigned char* AllocateImageBuffer(unsigned int nBytes) {
    return static_cast<unsigned char*>(std::malloc(nBytes));
}

struct BufferFree {
    void operator()(unsigned char* p) const { std::free(p); }
};

// The view window's half sizes enter single-precision arithmetic as 2a and
// as offsets: beyond 2^24 they are no longer exact there, and 2a could
// overflow an int long before the int range ends.
constexpr int kMaxHalfSize = 1 << 24;

bool IsFinite(const kzVec3d& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace

CIAGenerateSplatCommand::CIAGenerateSplatCommand()
    : m_nImageCount(0),
      m_nImageWidth(0),
      m_nImageHeight(0),
      m_nHalfWidth(0),
      m_nHalfHeight(0),
      m_fCenterX(0),
      m_fCenterY(0),
      m_fCenterZ(0),
      m_fScale(1),
      m_pSceneManager(nullptr) {}

CIAGenerateSplatCommand::~CIAGenerateSplatCommand() = default;

void CIAGenerateSplatCommand::Execute() {
    if (ReadParameters()) ProcessImages();
}

bool CIAGenerateSplatCommand::ReadParameters() {
    // Cleared first, so each run starts from an empty matrix list and a zero count.
    m_nImageCount = 0;
    m_CameraMatrices.RemoveAll();
    // The && means the unitize file is read only after the camera file was accepted.
    if (ReadCameraFile(kParamFile) && ReadUnitizeFile(kUnitizeFile)) return true;
    // Nothing of a refused run is kept: no image is read.
    m_nImageCount = 0;
    m_CameraMatrices.RemoveAll();
    return false;
}

bool CIAGenerateSplatCommand::ReadCameraFile(const std::string& path) {
    // No limit on the count beyond the int range: the views are read one by
    // one and must all be in the file.
    static constexpr ViewFileRules kRules = {"视图数", "视图矩阵", std::numeric_limits<int>::max(),
                                             platform::kMaxImageSide, platform::kMaxImagePixels};
    // The count, the image width and height, and the matrices are filled in under these rules: the
    // two labels, the count limit, and the platform's maximum image side and pixel total.
    return ReadViewParameterFile(path, kRules, m_CameraMatrices, m_nImageCount, m_nImageWidth, m_nImageHeight);
}

bool CIAGenerateSplatCommand::ReadUnitizeFile(const std::string& path) {
    // The resolved path serves only the messages; OpenText resolves the raw path itself.
    const std::string resolved = platform::ResolveDataPath(path);
    FilePtr file = OpenText(path.c_str());
    if (!file) {
        platform::ReportRefusal("无法打开 " + resolved + "!");
        return false;
    }
    // This one message covers missing values and half sizes that are unreadable, non-positive or
    // too large.
    const std::string malformed = resolved + " 中的中心、比例或视窗有误!";
    float centreAndScale[4];
    for (float& value : centreAndScale) {
        // A non-number, or the end of the file before the fourth value, refuses the file.
        if (std::fscanf(file.get(), "%f", &value) != 1) {
            platform::ReportRefusal(malformed);
            return false;
        }
    }
    // A centre or scale of inf or nan would make every corner NaN, and each
    // view would then be reported as having a matrix that cannot be inverted.
    for (float value : centreAndScale) {
        if (!std::isfinite(value)) {
            platform::ReportRefusal(resolved + " 中的中心或比例不是单精度范围内的有限数!");
            return false;
        }
    }
    using platform::ScannedInt;
    int nHalfWidth = 0, nHalfHeight = 0;
    // The half height is scanned only when the half width was read; otherwise it counts as
    // missing.
    const ScannedInt::Result halfWidth = ScanDataFileInt(file.get(), path, "视窗半宽", nHalfWidth);
    const ScannedInt::Result halfHeight = halfWidth == ScannedInt::kRead
                                              ? ScanDataFileInt(file.get(), path, "视窗半高", nHalfHeight)
                                              : ScannedInt::kMissing;
    // Values out of range return here without the malformed message.
    if (halfWidth == ScannedInt::kOutOfRange || halfHeight == ScannedInt::kOutOfRange) return false;
    // Both half sizes must lie in 1 to 2^24; for example, a half width of 0 or of 20000000 is
    // refused.
    if (halfWidth != ScannedInt::kRead || halfHeight != ScannedInt::kRead || nHalfWidth <= 0 ||
        nHalfHeight <= 0 || nHalfWidth > kMaxHalfSize || nHalfHeight > kMaxHalfSize) {
        platform::ReportRefusal(malformed);
        return false;
    }
    // The fields change only after every check has passed, so a refused file leaves the previous
    // centre, scale and half sizes in place.
    m_fCenterX = centreAndScale[0];
    m_fCenterY = centreAndScale[1];
    m_fCenterZ = centreAndScale[2];
    m_fScale = centreAndScale[3];
    m_nHalfWidth = nHalfWidth;
    m_nHalfHeight = nHalfHeight;
    return true;
}

void CIAGenerateSplatCommand::ProcessImages() {
    // Images are numbered from 1, and image i uses matrix i - 1.
    for (int i = 1; i <= m_nImageCount; ++i) {
        char name[64];
        // For i = 3 this gives data\man\3.bmp, which is then resolved like the data files.
        std::snprintf(name, sizeof(name), "%s%i%s", kImageFolder, i, ".bmp");
        const std::string path = platform::ResolveDataPath(name);
        int nWidth = 0;
        int nHeight = 0;
        unsigned char nComponents = 0;
        // The unique_ptr owns the returned buffer and frees it on every way out of this iteration.
        std::unique_ptr<unsigned char, BufferFree> pixels(platform::ImageReader(
            path.c_str(), &nWidth, &nHeight, nullptr, &nComponents, nullptr, AllocateImageBuffer));
        if (!pixels) {
            std::cout << "无法读取图像 " << path << "，不由它生成分割面。" << std::endl;
            continue;
        }
        // Only three-component images of exactly the size read from param.dat are used, since
        // AddSplatFromImage reads W x H x 3 bytes.
        if (nWidth != m_nImageWidth || nHeight != m_nImageHeight || nComponents != 3) {
            std::cout << "图像 " << path << " 为 " << nWidth << " x " << nHeight
                      << "，不是 " << m_nImageWidth << " x " << m_nImageHeight
                      << "，不由它生成分割面。" << std::endl;
            continue;
        }
        // False comes only from an unusable matrix; an image without a marker returns true and is
        // passed over without a line.
        if (!AddSplatFromImage(i, pixels.get())) {
            std::cout << "第 " << i << " 个视图矩阵不可逆，不由图像 "
                      << path << " 生成分割面。" << std::endl;
        }
    }
}

bool CIAGenerateSplatCommand::AddSplatFromImage(int nImage, const unsigned char* pPixels) {
    const MarkerSpan span = FindMarkerSpan(m_nImageWidth, m_nImageHeight, pPixels);
    if (!span.bFound) return true;
    // An image number with no matrix counts as unusable.
    if (nImage < 1 || nImage > m_CameraMatrices.Size()) return false;

    // Pixel to view coordinates, in single precision: the image spans x from
    // -a to a and y from -b to b, row 0 at y = -b.
    const float sx = static_cast<float>(m_nImageWidth) / static_cast<float>(2 * m_nHalfWidth);
    const float sy = static_cast<float>(m_nImageHeight) / static_cast<float>(2 * m_nHalfHeight);
    auto viewX = [&](int c) {
        return static_cast<float>(c) / sx - static_cast<float>(m_nHalfWidth);
    };
    auto viewY = [&](int r) {
        return static_cast<float>(r) / sy - static_cast<float>(m_nHalfHeight);
    };
    // The depth is the float 0.2 widened to double, not the double 0.2.
    const double dDepth = static_cast<double>(0.2f);
    // The first and last span points at +depth, then the last and first at -depth, so the corners
    // run round the quad.
    const kzVec4d corners[4] = {
        kzVec4d(viewX(span.nFirstX), viewY(span.nFirstY), dDepth, 1.0),
        kzVec4d(viewX(span.nLastX), viewY(span.nLastY), dDepth, 1.0),
        kzVec4d(viewX(span.nLastX), viewY(span.nLastY), -dDepth, 1.0),
        kzVec4d(viewX(span.nFirstX), viewY(span.nFirstY), -dDepth, 1.0),
    };

    CSplat splat;
    try {
        // The matrix is copied before inverting, so the stored one stays as read.
        kzMatrix44d inverse = m_CameraMatrices.GetAt(nImage - 1);
        inverse.Invert();
        for (int k = 0; k < 4; ++k) {
            const kzVec4d p = kzMatrix44d::TransformPoint(inverse, corners[k]);
            kzVec3d& corner = splat.m_Corners[k];
            // With s = 2 and cx = 1, a mapped x of 3 becomes 2 * (3 - 1) = 4.
            corner.Set(m_fScale * (p.x - m_fCenterX), m_fScale * (p.y - m_fCenterY),
                       m_fScale * (p.z - m_fCenterZ));
            // Returning here drops the partly filled splat, and nothing is added.
            if (!IsFinite(corner)) return false;
        }
    } catch (const IException&) {
        return false;  // singular matrix, or a corner mapped to w = 0
    }
    // Without a scene manager the splat is dropped, but the image still counts as handled.
    if (m_pSceneManager != nullptr) m_pSceneManager->GetSplatList().Add(splat);
    return true;
}
