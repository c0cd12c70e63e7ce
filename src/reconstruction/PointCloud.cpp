#include "reconstruction/PointCloud.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "interaction/Glint3DView.h"
#include "model/DSBrep.h"
#include "platform/DataPath.h"
#include "platform/FilePtr.h"
#include "platform/IntegerScan.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "reconstruction/FloatRounding.h"

namespace recon {

namespace {

// Console lines are UTF-8, the code page of this platform's consoles.
const char kCloudSizeLine[] = "点云大小: ";

using platform::FilePtr;

void Complain(const std::string& text, unsigned type = platform::kMbOk) {
    std::cout << text << '\n';
    platform::AppMessageBox(text, type);
}

// Skips the word before a record, however long, without storing it; false
// at the end of the file.
bool SkipWord(std::FILE* file) {
    std::fscanf(file, " ");
    const int next = std::fgetc(file);
    if (next == EOF) return false;
    std::ungetc(next, file);
    std::fscanf(file, "%*s ");
    return true;
}

// Reads up to nDeclared records; stops at the first conversion that fails,
// so a short or malformed file gives only its complete records. A coordinate
// beyond single precision ("1e39", "inf", "nan") stops the reading too: one
// such point would turn the whole normalised cloud into NaN. Returns false
// when that was the reason.
bool ReadRecords(std::FILE* file, int nDeclared, bool bNameTokens, CDSList<kzVec3d>& read) {
    for (int i = 0; i < nDeclared; ++i) {
        if (bNameTokens && !SkipWord(file)) return true;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        if (std::fscanf(file, "%f", &x) != 1 || std::fscanf(file, "%f", &y) != 1 ||
            std::fscanf(file, "%f\n", &z) != 1) {
            return true;
        }
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
        read.Add(kzVec3d(x, y, z));
    }
    return true;
}

// read: the points of this file; nCloud: the command's whole cloud.
void HandOver(ProjectedHandover handover, const CDSList<kzVec3d>& read, int nCloud,
              CDSList<kzVec3d>& projected) {
    switch (handover) {
    case ProjectedHandover::kNone:
        break;
    case ProjectedHandover::kAppendCloud:
        projected.Append(read);
        break;
    case ProjectedHandover::kResizeToCloud:
        projected.SetSize(nCloud);
        break;
    }
}

// The box normalisation over any indexed set of positions.
template <class Get, class Set>
double NormalizeSet(int n, Get get, Set set, Precision precision) {
    if (n <= 0) return 1.0;
    const kzVec3d first = get(0);
    double minx = first.x(), miny = first.y(), minz = first.z();
    double maxx = minx, maxy = miny, maxz = minz;
    for (int i = 1; i < n; ++i) {
        const kzVec3d p = get(i);
        if (p.x() > maxx) maxx = p.x();
        if (p.x() < minx) minx = p.x();
        if (p.y() > maxy) maxy = p.y();
        if (p.y() < miny) miny = p.y();
        if (p.z() > maxz) maxz = p.z();
        if (p.z() < minz) minz = p.z();
    }
    const double dx = maxx - minx, dy = maxy - miny, dz = maxz - minz;
    const kzVec3d c((maxx + minx) / 2, (maxy + miny) / 2, (maxz + minz) / 2);
    double largest = dx > dy ? dx : dy;
    if (!(largest > dz)) largest = dz;
    // Points that all coincide have no size to scale: they are only moved.
    const double s = largest > 0.0 ? 2 / largest : 1.0;

    for (int i = 0; i < n; ++i) {
        const kzVec3d p = get(i);
        if (precision == Precision::kDouble) {
            set(i, kzVec3d((p.x() - c.x()) * s, (p.y() - c.y()) * s, (p.z() - c.z()) * s));
            continue;
        }
        auto single = [s](double v, double centre) -> double {
            return NarrowToFloat(NarrowToFloat(NarrowToFloat(v) - centre) * s);
        };
        set(i, kzVec3d(single(p.x(), c.x()), single(p.y(), c.y()), single(p.z(), c.z())));
    }
    return s;
}

}  // namespace

bool LoadPointCloud(const CloudFileOptions& options, CDSList<kzVec3d>& points, CGlint3DView* view) {
    const std::string path = platform::ResolveDataPath(options.pPath);
    // Only a regular file: a FIFO at the name would block the open forever.
    if (platform::IsOtherThanRegularFile(path)) {
        Complain("点云文件 " + path + " 不是普通文件（管道、设备或文件夹），未读取。");
        return false;
    }
    FilePtr file(platform::OpenRegularFile(path));
    if (!file) {
        Complain("无法打开点云文件 " + path + "!");
        return false;
    }
    // The count is read wide: one beyond the int range must not wrap into a
    // small count that quietly drops the rest of the file.
    const platform::ScannedInt count = platform::ScanInt(file.get(), 0);
    if (count.result == platform::ScannedInt::kOutOfRange) {
        Complain("点云文件 " + path + " 中的点数 " + count.text + " 超出范围，未读取。");
        return false;
    }
    const int nDeclared = count.result == platform::ScannedInt::kRead ? count.value : 0;
    std::fscanf(file.get(), " ");
    CDSList<kzVec3d> read;
    const bool bFinite = ReadRecords(file.get(), nDeclared, options.bNameTokens, read);
    const std::string why =
        bFinite ? "" : "（第 " + std::to_string(read.Size() + 1) + " 个点超出单精度范围）";
    if (read.Size() == 0) {
        Complain("点云文件 " + path + " 中没有点" + why + "!");
        return false;
    }
    if (read.Size() < nDeclared) {
        Complain("点云文件 " + path + " 声明 " + std::to_string(nDeclared) +
                     " 个点，但只有 " + std::to_string(read.Size()) + " 个完整的点" + why +
                     "；就用这些点。",
                 platform::kMbOk | platform::kMbIconWarning);
    }
    points.Append(read);
    if (options.bReportSize) std::cout << kCloudSizeLine << points.Size() << '\n';
    if (view) HandOver(options.handover, read, points.Size(), view->m_ProjectedPoints);
    return true;
}

double NormalizePoints(CDSList<kzVec3d>& points, Precision precision) {
    return NormalizeSet(
        points.Size(), [&](int i) { return points.GetAt(i); },
        [&](int i, const kzVec3d& p) { points.SetAt(i, p); }, precision);
}

double NormalizeMesh(CBrepSolid* solid) {
    if (!solid) return 1.0;
    CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
    return NormalizeSet(
        vertices.Size(), [&](int i) { return vertices.GetAt(i)->GetPosition(); },
        [&](int i, const kzVec3d& p) { vertices.GetAt(i)->SetPosition(p); }, Precision::kSingle);
}

void ShowPointCloud(CGlint3DView* view, const CDSList<kzVec3d>& points, CloudDisplay display) {
    if (!view) return;
    if (display == CloudDisplay::kReplace) view->m_PointCloud.RemoveAll();
    view->m_PointCloud.Append(points);
}

}  // namespace recon
