/*
 * Runs the initial-mesh pipeline. Execute first checks every input: the camera file, whether each
 * image opens, the cloud, and whether the distance name is a regular file. It returns before
 * anything else happens when any check fails. It then merges every image into a signed distance
 * grid, shows the cloud, samples the grid at each point, writes those distances, builds the
 * octree, hands its root to the view and counts the leaves whose corners all lie on one side. The
 * grid is owned by a unique_ptr local to Execute. The mesh operations share m_Triangles and
 * m_pSolid, and Execute never calls them.
 */
#include "reconstruction/IAReconstructionCommand.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "interaction/Glint3DView.h"
#include "interaction/ViewParameterFile.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/SceneNode.h"
#include "platform/DataPath.h"
#include "platform/FilePtr.h"
#include "platform/ImageIO.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "reconstruction/MarkerSplat.h"
#include "reconstruction/PointCloud.h"
#include "reconstruction/PointWeld.h"
#include "reconstruction/SignedDistanceGrid.h"
#include "reconstruction/SilhouetteFilter.h"
#include "reconstruction/SliceDistanceField.h"

namespace {

// kParamFile, the image names and kUnitizeFile are resolved through platform::ResolveDataPath
// where they are opened.
const char kParamFile[] = "data\\bunny\\param.dat";
const char kImageFolder[] = "data\\bunny\\";
const char kCloudFile[] = "Data\\bunny.txta";
const char kDistanceFile[] = "pointDistance.dat";
const char kUnitizeFile[] = "data\\man\\unitize.dat";

using platform::FilePtr;

// For example, i = 3 gives "data\bunny\3.bmp".
std::string ImageName(int i) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s%i%s", kImageFolder, i, ".bmp");
    return name;
}

// The allocation callback of the image reader: the command frees the block.
unsigned char* ImageBufferAlloc(unsigned int nBytes) {
    return static_cast<unsigned char*>(std::malloc(nBytes));
}

struct BufferFree {
    void operator()(unsigned char* p) const { std::free(p); }
};

// Refuses a fixed input name that holds something other than a regular file
// (a FIFO would block the open); true when the name may be opened.
bool AcceptsInput(const std::string& name) {
    // The check uses the resolved name. Only a refusal produces the message, and the caller then
    // stops.
    if (!platform::IsOtherThanRegularFile(platform::ResolveDataPath(name))) return true;
    platform::ReportRefusal(platform::ResolveDataPath(name) + " 不是普通文件（管道、设备或文件夹），未读取。");
    return false;
}

// The same for the distance file written at the end of a run.
bool AcceptsOutput(const char* name) {
    if (!platform::IsOtherThanRegularFile(name)) return true;
    platform::ReportRefusal(std::string(name) + " 不是普通文件（管道、设备或文件夹），不能写入。");
    return false;
}

}  // namespace

CIAReconstructionCommand::CIAReconstructionCommand()
    : m_nPointCount(0),
      m_pSceneManager(nullptr),
      m_pElementManager(nullptr),
      m_pView(nullptr),
      m_nImageCount(0),
      m_nImageWidth(0),
      m_nImageHeight(0),
      m_pSolid(nullptr),
      m_Octree(CPointOctree::kInitialMesh) {}

CIAReconstructionCommand::~CIAReconstructionCommand() = default;

void CIAReconstructionCommand::Execute() {
    // Every input is checked before anything changes, and so is the name
    // the distances are written to.
    if (!LoadCameraParameters() || !CheckSliceImages() || !LoadPointCloud() || !AcceptsOutput(kDistanceFile))
        return;
    // The grid must outlive ComputePointDistances and CountBorderNodes, which both read *grid; it
    // is freed when Execute returns.
    std::unique_ptr<CSignedDistanceGrid> grid = BuildDistanceGrid();
    NormalizePointCloud();
    recon::ShowPointCloud(m_pView, m_Points, recon::CloudDisplay::kAppend);
    ComputePointDistances(*grid);
    WritePointDistances();
    BuildOctree();
    // The view keeps a raw pointer to the root, which m_Octree owns; the pointer is valid only
    // while this command exists.
    if (m_pView != nullptr) m_pView->m_pOctreeRoot = m_Octree.GetRoot();
    CountBorderNodes(*grid);
}

// ---- Camera parameters and images ----

bool CIAReconstructionCommand::LoadCameraParameters() {
    // The counts and matrices are cleared so that reading starts from an empty state.
    m_nImageCount = m_nImageWidth = m_nImageHeight = 0;
    m_CameraMatrices.RemoveAll();
    return ReadCameraFile(kParamFile);
}

bool CIAReconstructionCommand::ReadCameraFile(const std::string& name) {
    if (!AcceptsInput(name)) return false;
    // The two strings label the count and the matrices in the reader's messages; the limits are
    // the class constants.
    static constexpr ViewFileRules kRules = {"图像数", "相机矩阵", kMaxImages, kMaxImageSide, kMaxImagePixels};
    return ReadViewParameterFile(name, kRules, m_CameraMatrices, m_nImageCount, m_nImageWidth, m_nImageHeight);
}

bool CIAReconstructionCommand::CheckSliceImages() const {
    // Images are numbered from 1, matching ImageName and the camera matrix GetAt(i - 1).
    for (int i = 1; i <= m_nImageCount; ++i) {
        const std::string name = ImageName(i);
        if (!AcceptsInput(name)) return false;
        // This only proves the file opens; FilePtr closes it at the end of each pass, and decoding
        // happens later.
        FilePtr file(platform::OpenRegularFile(platform::ResolveDataPath(name)));
        if (!file) {
            platform::ReportRefusal("无法打开 " + platform::ResolveDataPath(name) + "!");
            return false;
        }
    }
    return true;
}

std::unique_ptr<CSignedDistanceGrid> CIAReconstructionCommand::BuildDistanceGrid() {
    auto grid = std::make_unique<CSignedDistanceGrid>();
    ProcessSliceImages(*grid);
    return grid;
}

void CIAReconstructionCommand::ProcessSliceImages(CSignedDistanceGrid& grid) {
    // One field object is reused for every image.
    CSliceDistanceField field;
    for (int i = 1; i <= m_nImageCount; ++i) ProcessSliceImage(i, grid, field);
}

void CIAReconstructionCommand::ProcessSliceImage(int i, CSignedDistanceGrid& grid,
                                                 CSliceDistanceField& field) {
    std::vector<unsigned char> pixels;
    // An image that fails to load adds nothing to the grid, but the progress line below is still
    // printed.
    if (LoadSliceImage(i, pixels)) {
        // The filter's result decides only whether a splat is extracted. The distance field is
        // built from the pixels in every case, after the filter has run on them.
        if (FilterImage(m_nImageWidth, m_nImageHeight, pixels.data(), 1, true))
            ExtractMarkerPixels(pixels.data(), i);
        field.Build2DDistanceField(m_nImageWidth, m_nImageHeight, pixels.data());
        // Camera matrix i - 1 belongs to image i.
        grid.Build3DDistanceField(m_CameraMatrices.GetAt(i - 1), field);
    }
    std::cout << "Current image = " << i << std::endl;
}

bool CIAReconstructionCommand::LoadSliceImage(int i, std::vector<unsigned char>& pixels) const {
    const std::string name = ImageName(i);
    int nWidth = 0, nHeight = 0;
    unsigned char nComponents = 0;
    std::unique_ptr<unsigned char, BufferFree> buffer(
        platform::ImageReader(platform::ResolveDataPath(name).c_str(), &nWidth, &nHeight, nullptr,
                              &nComponents, nullptr, ImageBufferAlloc));
    if (!buffer) {
        std::cout << "无法读取图像 " << platform::ResolveDataPath(name) << "，已跳过。" << std::endl;
        return false;
    }
    // Three components are required because the copy below takes exactly three bytes per pixel.
    if (nWidth != m_nImageWidth || nHeight != m_nImageHeight || nComponents != 3) {
        std::cout << "图像 " << platform::ResolveDataPath(name) << " 为 " << nWidth << " x " << nHeight << "，不是 "
                  << m_nImageWidth << " x " << m_nImageHeight << "，已跳过。" << std::endl;
        return false;
    }
    // The size is computed in size_t. Copying into the vector lets the decoded block be freed on
    // return.
    pixels.assign(buffer.get(), buffer.get() + static_cast<size_t>(nWidth) * nHeight * 3);
    return true;
}

bool CIAReconstructionCommand::FilterImage(int nWidth, int nHeight, unsigned char* pPixels,
                                           int nMaxRun, bool bFill) {
    return CSilhouetteFilter::FilterImage(nWidth, nHeight, pPixels, nMaxRun, bFill);
}

void CIAReconstructionCommand::ExtractMarkerPixels(const unsigned char* pPixels, int i) {
    CSplat splat;
    std::string why;
    if (!MakeMarkerSplat(m_nImageWidth, m_nImageHeight, pPixels, m_CameraMatrices.GetAt(i - 1),
                         splat, why)) {
        std::cout << "图像 " << i << " 没有生成分割面: " << why << "。" << std::endl;
        return;
    }
    if (m_pSceneManager != nullptr) m_pSceneManager->GetSplatList().Add(splat);
}

// ---- The cloud, its distances and its octree ----

bool CIAReconstructionCommand::LoadPointCloud() {
    recon::CloudFileOptions options;
    options.pPath = kCloudFile;
    options.bReportSize = false;
    // Reading into a local first leaves m_Points unchanged when the read fails.
    CDSList<kzVec3d> points;
    if (!recon::LoadPointCloud(options, points, nullptr)) return false;
    m_Points = points;
    m_nPointCount = m_Points.Size();
    NormalizePointCloud();
    return true;
}

void CIAReconstructionCommand::NormalizePointCloud() {
    recon::NormalizePoints(m_Points, recon::Precision::kSingle);
}

void CIAReconstructionCommand::ComputePointDistances(const CSignedDistanceGrid& grid) {
    // The distances are indexed like m_Points: entry n is the grid value at point n.
    m_PointDistances.SetSize(m_Points.Size());
    for (int n = 0; n < m_Points.Size(); ++n) m_PointDistances.SetAt(n, grid.ValueAt(m_Points.GetAt(n)));
}

bool CIAReconstructionCommand::WritePointDistances() const {
    // Not through a FIFO or a device: the open would block or write elsewhere.
    FilePtr file(platform::CreateRegularFile(kDistanceFile));
    bool bWritten = file != nullptr;
    // bWritten starts false when the file did not open, so the loop never runs; otherwise the loop
    // stops at the first failed fprintf.
    for (int n = 0; bWritten && n < m_Points.Size(); ++n) {
        const kzVec3d p = m_Points.GetAt(n);
        bWritten = std::fprintf(file.get(), "%f %f %f %f\n", p.x(), p.y(), p.z(),
                                static_cast<double>(m_PointDistances.GetAt(n))) > 0;
    }
    // release keeps FilePtr from closing the stream a second time, and a failed close counts as a
    // failed write.
    if (file && std::fclose(file.release()) != 0) bWritten = false;
    if (!bWritten) platform::ReportRefusal("无法写入 " + platform::ResolveDataPath(kDistanceFile) + "!");
    return bWritten;
}

void CIAReconstructionCommand::BuildOctree() {
    m_Octree.Build(m_Points);
}

void CIAReconstructionCommand::GetNodeCornerValues(const CSignedDistanceGrid& grid,
                                                   const COCTNODE* node, float values[8]) const {
    kzVec3d corners[8];
    CPointOctree::GetNodeCorners(node, corners);
    for (int c = 0; c < 8; ++c) values[c] = grid.ValueAt(corners[c]);
}

int CIAReconstructionCommand::CountBorderNodes(const CSignedDistanceGrid& grid) const {
    const CDSList<COCTNODE*>& nodes = m_Octree.GetNodes();
    std::cout << "The size of node in the octree:" << nodes.Size() << std::endl;
    int nCount = 0;
    for (int n = 0; n < nodes.Size(); ++n) {
        const COCTNODE* node = nodes.GetAt(n);
        // Only leaves that hold cloud points are tested.
        if (!node->IsLeaf() || node->m_Points.Size() == 0) continue;
        float values[8];
        GetNodeCornerValues(grid, node, values);
        // Strict comparisons mean a zero corner value makes a node neither inside nor outside. For
        // example, eight positive values count it as outside, while mixed signs count it as
        // neither.
        bool bOutside = true, bInside = true;
        for (float v : values) {
            bOutside = bOutside && v > 0.0f;
            bInside = bInside && v < 0.0f;
        }
        if (bOutside) std::cout << "A node outside the border..." << std::endl;
        if (bInside) std::cout << "A node inside the border..." << std::endl;
        if (bOutside || bInside) ++nCount;
    }
    std::cout << "The number of inside&outside node is " << nCount << std::endl;
    return nCount;
}

// ---- A mesh from the grid ----

void CIAReconstructionCommand::GenerateTriangleMesh(const CSignedDistanceGrid& grid, float fIso) {
    CMarchingCubes::GenerateTriangleMesh(grid, fIso, m_Triangles);
}

void CIAReconstructionCommand::BuildSolidFromTriangles() {
    if (m_pElementManager == nullptr || m_pSceneManager == nullptr) return;
    CPointWeld weld;
    CDSList<int> corners, counts;
    for (const CMCTriangle& triangle : m_Triangles) {
        const kzVec3d* p = triangle.p;
        // A triangle with two equal corners has no area; it is skipped with a console line and
        // adds no count.
        if (p[0] == p[1] || p[0] == p[2] || p[1] == p[2]) {
            std::cout << " Ambiguous triangle:" << std::endl;
            continue;
        }
        // FindOrAdd merges repeated positions into one welded point, so triangles that share a
        // corner share a vertex. Each index is stored plus one.
        for (int c = 0; c < 3; ++c) corners.Add(weld.FindOrAdd(p[c]) + 1);
        counts.Add(3);
    }
    CDSList<kzVec3d> vertices = weld.GetPoints();
    std::cout << "vCount: " << vertices.Size() << std::endl;
    std::cout << "vList.Size(): " << vertices.Size() << std::endl;
    std::cout << "fv.Size(): " << corners.Size() << std::endl;
    std::cout << "fn.Size(): " << counts.Size() << std::endl;
    // With no triangles left, no solid is built and m_pSolid keeps its earlier value.
    if (counts.Size() == 0) {
        std::cout << "没有可建立实体的三角形。" << std::endl;
        return;
    }
    m_pSolid = m_pElementManager->BuildSolidWithMaterial(vertices, corners, counts, true);
    if (m_pSolid == nullptr) return;
    // The normals are updated before the consistency check; its result is only printed.
    m_pSolid->UpdateNormals();
    const bool bClosed = m_pSolid->CheckConsistency();  // writes its own report first
    std::cout << "solid flag: " << (bClosed ? 1 : 0) << std::endl;
    AddLeaf(m_pSolid);
}

void CIAReconstructionCommand::ShowDistanceField(const CSignedDistanceGrid& grid) {
    if (m_pElementManager == nullptr || m_pSceneManager == nullptr) return;
    CBrepSolid* solid = m_pElementManager->CreateSolid();
    for (int i = 0; i < CSignedDistanceGrid::kSizeI; ++i) {
        for (int j = 0; j < CSignedDistanceGrid::kSizeJ; ++j) {
            for (int k = 0; k < CSignedDistanceGrid::kSizeK; ++k) {
                const float d = grid.At(i, j, k);
                // Values equal to the far-outside or far-inside constant are not shown.
                if (d == CSignedDistanceGrid::kFarOutside || d == CSignedDistanceGrid::kFarInside)
                    continue;
                CBrepVertex* vertex = m_pElementManager->CreateVertex();
                vertex->SetPosition(kzVec3d(CSignedDistanceGrid::GridX(i) / 2,
                                            CSignedDistanceGrid::GridY(j) / 2,
                                            CSignedDistanceGrid::GridZ(k) / 2));
                // The normal carries the value for display: zero gives (1, 1, 1), otherwise (1,
                // d/2, d/2); for example, d = -0.4 gives (1, -0.2, -0.2).
                vertex->SetNormal(d == 0.0f ? kzVec3d(1, 1, 1) : kzVec3d(1, d / 2, d / 2));
                solid->GetVertexList().Add(vertex);
            }
        }
    }
    AddLeaf(solid);
}

bool CIAReconstructionCommand::SaveUnitize() {
    if (m_pSolid == nullptr || m_pElementManager == nullptr) {
        platform::ReportRefusal("没有可归一化的实体!");
        return false;
    }
    float cx = 0, cy = 0, cz = 0;
    // NormalizeSolid returns the scale and writes the centre through the three pointers.
    const float fScale = m_pElementManager->NormalizeSolid(m_pSolid, &cx, &cy, &cz);
    FilePtr file(std::fopen(platform::ResolveDataPath(kUnitizeFile).c_str(), "w"));
    // The splat generator reads the half extents of its view window as
    // integers: the grid's window of +-1.2 is written as 1.
    bool bWritten = file && std::fprintf(file.get(), "%f %f %f %f\n", cx, cy, cz, fScale) > 0 &&
                    std::fprintf(file.get(), "%d %d \n", 1, 1) > 0;
    if (file && std::fclose(file.release()) != 0) bWritten = false;
    if (!bWritten) platform::ReportRefusal("无法写入 " + platform::ResolveDataPath(kUnitizeFile) + "!");
    return bWritten;
}

void CIAReconstructionCommand::AddLeaf(CBrepSolid* solid) {
    // Uses m_pSceneManager without a null check; both callers return early when it is null.
    CSceneLeaf* leaf = m_pSceneManager->CreateLeaf();
    leaf->SetSolid(solid);
    m_pSceneManager->GetRoot()->AddChild(leaf);
}
