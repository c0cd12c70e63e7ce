#pragma once
// The initial-mesh command: silhouette images and their cameras become a
// signed distance grid (the visual hull, see SignedDistanceGrid.h), marked
// images become splats, the point cloud is read and normalised, the grid
// value at every cloud point goes to "pointDistance.dat", and an octree over
// the cloud is built. The cloud and the octree go to the renderer's overlays,
// the splats to the scene manager. It builds no mesh: the marching-cubes
// operations below turn a finished grid into a solid for a caller that wants
// one.
//
// Inputs, at fixed paths under the current directory:
//   data\bunny\param.dat   N; W H; per image 16 numbers, the camera matrix
//                          column by column (the 16th is ignored: element
//                          (3, 3) is 1)
//   data\bunny\1.bmp ...   the N silhouette images, W x H pixels each
//   Data\bunny.txta        the point cloud
// A missing or malformed parameter file, a missing image or cloud refuses
// the run with a message naming the file, and nothing changes. An image that
// cannot be decoded or has another size is skipped with a console line.
//
// The grid (3 MB) and the image buffers live only while Execute runs; the
// command keeps the cloud, its distances and its octree, whose root the
// renderer shows for as long as the command stays in the history.

#include <memory>
#include <string>
#include <vector>

#include "interaction/IACommand.h"
#include "math/DSList.h"
#include "math/kzMatrix44d.h"
#include "math/kzVec3d.h"
#include "reconstruction/MarchingCubes.h"
#include "reconstruction/PointOctree.h"

class CBrepSolid;
class CGlint3DView;
class CMANBrepElementManager;
class CMANSceneManager;
class CSignedDistanceGrid;
class CSliceDistanceField;

class CIAReconstructionCommand : public CIACommand {
public:
    // Limits of the parameter file beyond which it counts as malformed.
    static constexpr int kMaxImages = 10000;
    static constexpr int kMaxImageSide = 16384;
    static constexpr long long kMaxImagePixels = 1LL << 26;

    CIAReconstructionCommand();
    ~CIAReconstructionCommand() override;

    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    void SetElementManager(CMANBrepElementManager* pManager) { m_pElementManager = pManager; }
    void SetView(CGlint3DView* pView) { m_pView = pView; }

    void Execute() override;

    // ---- The steps of Execute ----
    // Reads data\bunny\param.dat (see interaction/ViewParameterFile.h);
    // false after a message naming the file.
    bool LoadCameraParameters();
    // False after a message naming the first image file that cannot be opened.
    bool CheckSliceImages() const;
    // A new grid with every image merged in (camera parameters must be
    // loaded); marked images add their splats.
    std::unique_ptr<CSignedDistanceGrid> BuildDistanceGrid();
    void ProcessSliceImages(CSignedDistanceGrid& grid);
    // Reads image i (1-based) as W x H pixels of 3 bytes; false after a
    // console line when it cannot be decoded or has another size.
    bool LoadSliceImage(int i, std::vector<unsigned char>& pixels) const;
    // Reads Data\bunny.txta and normalises it; false (after the reader's
    // message) when it cannot be read, and the cloud is left as it was.
    bool LoadPointCloud();
    // Box normalisation, each coordinate rounded through single precision.
    void NormalizePointCloud();
    void ComputePointDistances(const CSignedDistanceGrid& grid);
    // Writes "pointDistance.dat"; false after a message when it cannot.
    bool WritePointDistances() const;
    void BuildOctree();
    void GetNodeCornerValues(const CSignedDistanceGrid& grid, const COCTNODE* node,
                             float values[8]) const;
    // Prints the octree's size and counts the leaves wholly inside or
    // outside the hull.
    int CountBorderNodes(const CSignedDistanceGrid& grid) const;

    // ---- One image (pixels W x H x 3) ----
    bool FilterImage(int nWidth, int nHeight, unsigned char* pPixels, int nMaxRun, bool bFill);
    // Appends the splat of image i (1-based), or says on the console why
    // there is none.
    void ExtractMarkerPixels(const unsigned char* pPixels, int i);

    // ---- A mesh from a finished grid (Execute does not call these) ----
    // Appends the grid's triangles at the level fIso to the command's
    // triangles (at most CMarchingCubes::kMaxTriangles in all).
    void GenerateTriangleMesh(const CSignedDistanceGrid& grid, float fIso);
    // Welds the triangles into a solid shown in a new leaf under the root;
    // triangles with two equal corners are left out.
    void BuildSolidFromTriangles();
    // The grid's values other than +-1000 as a point solid in a new leaf,
    // each point coloured through its normal.
    void ShowDistanceField(const CSignedDistanceGrid& grid);
    // Normalises the solid and writes its centre and scale to
    // data\man\unitize.dat; false after a message when there is no solid or
    // the file cannot be written.
    bool SaveUnitize();

    // ---- State ----
    int GetImageCount() const { return m_nImageCount; }
    int GetImageWidth() const { return m_nImageWidth; }
    int GetImageHeight() const { return m_nImageHeight; }
    const CDSList<kzMatrix44d>& GetCameraMatrices() const { return m_CameraMatrices; }
    const CDSList<kzVec3d>& GetPoints() const { return m_Points; }
    const CDSList<float>& GetPointDistances() const { return m_PointDistances; }
    COCTNODE* GetOctreeRoot() const { return m_Octree.GetRoot(); }
    const CDSList<COCTNODE*>& GetOctreeNodes() const { return m_Octree.GetNodes(); }
    std::vector<CMCTriangle>& GetTriangles() { return m_Triangles; }
    int GetTriangleCount() const { return static_cast<int>(m_Triangles.size()); }
    CBrepSolid* GetSolid() const { return m_pSolid; }

private:
    bool ReadCameraFile(const std::string& path);
    void ProcessSliceImage(int i, CSignedDistanceGrid& grid, CSliceDistanceField& field);
    void AddLeaf(CBrepSolid* solid);

    int m_nPointCount;
    CMANSceneManager* m_pSceneManager;
    CMANBrepElementManager* m_pElementManager;
    CGlint3DView* m_pView;
    CDSList<kzMatrix44d> m_CameraMatrices;
    std::vector<CMCTriangle> m_Triangles;  // grows as marching cubes fills it
    CDSList<kzVec3d> m_Points;
    int m_nImageCount;
    int m_nImageWidth;
    int m_nImageHeight;
    CBrepSolid* m_pSolid;
    CPointOctree m_Octree;
    CDSList<float> m_PointDistances;
};
