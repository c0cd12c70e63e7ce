#pragma once
// The view parameter files of the reconstruction commands (the initial-mesh
// command's data\bunny\param.dat, the splat generator's data\man\param.dat):
//   N                 the number of views
//   W H               the size of each view's image
//   N x 16 numbers    per view a 4x4 view matrix in storage order (column
//                     after column); the 16th is read and ignored, element
//                     (3, 3) is 1
// Counts and sizes are read wide: a number beyond the int range is refused as
// written rather than wrapped into another (a count 4294967297 read as 1).
// Every matrix entry must be finite in single precision: inf, nan or 1e39
// would carry NaN into whatever the views are used for.

#include <cstdio>
#include <string>

#include "math/DSList.h"
#include "math/kzMatrix44d.h"
#include "platform/IntegerScan.h"

struct CViewParameters {
    int nWidth = 0;
    int nHeight = 0;
    CDSList<kzMatrix44d> matrices;  // one per view
};

// How a command names the views' count and matrices in its messages, and the
// limits beyond which its file counts as malformed.
struct ViewFileRules {
    const char* pCountName;   // e.g. "图像数"
    const char* pMatrixName;  // e.g. "相机矩阵"
    int nMaxCount;
    int nMaxSide;
    long long nMaxPixels;
};

// Reads the data file `name` (looked up as platform::ResolveDataPath does)
// into views. False, after platform::ReportRefusal with a message naming the
// file and what is wrong, when it cannot be opened or breaks the layout or the
// rules; views is then left as it was.
bool ReadViewParameterFile(const std::string& name, const ViewFileRules& rules,
                           CViewParameters& views);

// The same, for the commands that keep the views in fields of their own: the
// matrices, their count and the images' size. On a refusal every field is
// left as it was.
bool ReadViewParameterFile(const std::string& name, const ViewFileRules& rules,
                           CDSList<kzMatrix44d>& matrices, int& count, int& width, int& height);

// Reads one decimal int of the data file `name` as "%d" would, but wide: a
// number beyond the int range is refused here (platform::ReportRefusal),
// naming the file, `what` it is and its digits as written.
platform::ScannedInt::Result ScanDataFileInt(std::FILE* file, const std::string& name,
                                             const char* what, int& value);
