#pragma once
// The point clouds of the reconstruction commands: the cloud file reader, the
// bounding-box normalisation of a cloud and of a model's vertices, and the
// hand-over of a cloud to the renderer's overlay lists.
//
// Every reconstruction command reads its cloud the same way and differs only
// in the file, the console line, what the reader does with the renderer's
// projected-point list and the precision of the normalisation; those
// differences are the options below, and each command keeps its own
// LoadPointCloud / NormalizePointCloud / NormalizeMesh as thin calls.
//
// A cloud file is text: the point count (decimal, 0x hexadecimal or 0 octal),
// then x y z per point, each read as a 32-bit float and widened to double.

#include "math/DSList.h"
#include "math/kzVec3d.h"

class CBrepSolid;
class CGlint3DView;

namespace recon {

// What the reader does with the renderer's projected-point list once the
// cloud is read.
enum class ProjectedHandover {
    kNone,           // leaves it alone
    kAppendCloud,    // appends the cloud as read (not yet normalised)
    kResizeToCloud,  // sizes it to the cloud's count; new entries (0, 0, 0)
};

struct CloudFileOptions {
    // The fixed relative path, written the Windows way ("Data\\dragon.txta");
    // resolved case-insensitively against the current directory.
    const char* pPath = "";
    // Writes "点云大小: " with the count after reading.
    bool bReportSize = true;
    ProjectedHandover handover = ProjectedHandover::kNone;
    // Each record is preceded by a name token (the projection model file).
    bool bNameTokens = false;
};

// Reads the cloud file and appends its points to points. A file that cannot
// be opened, is not a regular file, announces a count beyond the int range or
// holds no point, shows a message naming the file and changes nothing (points
// and the renderer's lists stay as they were): false. A file
// that ends early or holds a malformed number keeps the complete records
// before it and warns with the counts; a count larger than the records in the
// file is never looped over. view may be null (no hand-over).
bool LoadPointCloud(const CloudFileOptions& options, CDSList<kzVec3d>& points, CGlint3DView* view);

// How the box normalisation computes the new coordinates.
enum class Precision {
    kDouble,  // in double throughout
    kSingle,  // each coordinate, difference and product rounded to float
};

// Moves the points' bounding-box centre to the origin and scales their
// largest extent to 2. Returns the scale. An empty set is left alone and a
// set without extent (all points equal) is only moved: both return 1.
double NormalizePoints(CDSList<kzVec3d>& points, Precision precision = Precision::kDouble);

// The same for the vertex positions of a solid, rounded through single
// precision at each step. Face and vertex normals keep their directions.
// A null solid or one without vertices is left alone (1).
double NormalizeMesh(CBrepSolid* solid);

// Hands a cloud to the renderer's cloud overlay: appended to its list, or
// the list set to exactly this cloud. A null view is ignored.
enum class CloudDisplay { kAppend, kReplace };
void ShowPointCloud(CGlint3DView* view, const CDSList<kzVec3d>& points, CloudDisplay display);

}  // namespace recon
