/*
 * Parses a view parameter file in order: the count, then the image size, then one 16-number block
 * per view, refusing with a message at the first problem. ScanDataFileInt reports out-of-range
 * integers itself, so in that case the callers return without a second message. The results are
 * built in locals and copied into the output only after every block has been read. The overload
 * with five outputs wraps the struct overload.
 */
#include "interaction/ViewParameterFile.h"

#include <cmath>

#include "platform/DataPath.h"
#include "platform/FilePtr.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

platform::ScannedInt::Result ScanDataFileInt(std::FILE* file, const std::string& name,
                                             const char* what, int& value) {
    const platform::ScannedInt scanned = platform::ScanInt(file, 10);
    if (scanned.result == platform::ScannedInt::kOutOfRange)
        platform::ReportRefusal(platform::ResolveDataPath(name) + " 中的" + what + " " + scanned.text +
                                " 超出范围，未读取。");
    // The value is assigned whatever the result; callers check the result before using it.
    value = scanned.value;
    return scanned.result;
}

bool ReadViewParameterFile(const std::string& name, const ViewFileRules& rules,
                           CViewParameters& views) {
    const std::string path = platform::ResolveDataPath(name);
    platform::FilePtr file(platform::OpenRegularFile(path));
    if (!file) {
        platform::ReportRefusal("无法打开 " + path + "!");
        return false;
    }
    using platform::ScannedInt;
    int nCount = 0, nWidth = 0, nHeight = 0;
    const ScannedInt::Result count = ScanDataFileInt(file.get(), name, rules.pCountName, nCount);
    // Already reported by ScanDataFileInt.
    if (count == ScannedInt::kOutOfRange) return false;
    // Refuses a count that is missing, not a number, negative or above nMaxCount; with nMaxCount
    // 100, a count of 101 is refused.
    if (count != ScannedInt::kRead || nCount < 0 || nCount > rules.nMaxCount) {
        platform::ReportRefusal(path + " 中的" + rules.pCountName + "有误!");
        return false;
    }
    const ScannedInt::Result width = ScanDataFileInt(file.get(), name, "图像宽度", nWidth);
    // The height is scanned only after a good width; otherwise it counts as kMissing, so only one
    // size message is given.
    const ScannedInt::Result height =
        width == ScannedInt::kRead ? ScanDataFileInt(file.get(), name, "图像高度", nHeight) : ScannedInt::kMissing;
    if (width == ScannedInt::kOutOfRange || height == ScannedInt::kOutOfRange) return false;
    // The product is taken in long long: 50000 x 50000 = 2.5e9 would overflow int but compares
    // correctly with nMaxPixels.
    if (width != ScannedInt::kRead || height != ScannedInt::kRead || nWidth < 1 || nHeight < 1 ||
        nWidth > rules.nMaxSide || nHeight > rules.nMaxSide ||
        static_cast<long long>(nWidth) * nHeight > rules.nMaxPixels) {
        platform::ReportRefusal(path + " 中的图像大小有误!");
        return false;
    }
    // The list grows with the blocks actually read: a count that the file
    // does not back with blocks takes no memory.
    CDSList<kzMatrix44d> matrices;
    for (int i = 0; i < nCount; ++i) {
        const std::string which = "第 " + std::to_string(i + 1) + " 个" + rules.pMatrixName;
        float values[16];
        for (int q = 0; q < 16; ++q) {
            // fscanf fails at the end of the file or at a non-number, and the block counts as
            // missing.
            if (std::fscanf(file.get(), "%f", &values[q]) != 1) {
                platform::ReportRefusal(path + " 中缺少" + which + "!");
                return false;
            }
            // A number beyond float range, such as 1e39, reads as infinity and is refused here, as
            // are written inf and nan.
            if (!std::isfinite(values[q])) {
                platform::ReportRefusal(path + " 中" + which + "有误（第 " + std::to_string(q + 1) +
                                        " 个数不是单精度范围内的有限数）!");
                return false;
            }
        }
        // Number q of a block is storage element q - 1; the 16th is ignored.
        kzMatrix44d matrix;
        // The 16th number is not copied; m_Data[15] keeps whatever the kzMatrix44d constructor
        // gives it.
        for (int q = 0; q < 15; ++q) matrix.m_Data[q] = static_cast<double>(values[q]);
        matrices.Add(matrix);
    }
    // The output is written only here, so every refusal above leaves views unchanged.
    views.nWidth = nWidth;
    views.nHeight = nHeight;
    views.matrices = matrices;
    return true;
}

bool ReadViewParameterFile(const std::string& name, const ViewFileRules& rules,
                           CDSList<kzMatrix44d>& matrices, int& count, int& width, int& height) {
    CViewParameters views;
    // On failure the output references are left untouched.
    if (!ReadViewParameterFile(name, rules, views)) return false;
    // The count comes from the list's size, which equals the count read from the file.
    count = views.matrices.Size();
    width = views.nWidth;
    height = views.nHeight;
    matrices = views.matrices;
    return true;
}
