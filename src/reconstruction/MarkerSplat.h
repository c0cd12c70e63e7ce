#pragma once
// The splat of a marked silhouette image: a quad spanned by its first and
// last marker pixel, 0.2 in front of and behind the image plane, carried
// back into world space through the inverse of the image's camera matrix.
// The image maps onto [-1, 1] in both directions here.

#include <string>

#include "math/kzMatrix44d.h"
#include "model/Splat.h"

// Makes the splat of the W x H image seen through camera. False, with the
// reason in why, when the image holds no marker pixel, the camera cannot be
// inverted or a corner maps to infinity.
bool MakeMarkerSplat(int nWidth, int nHeight, const unsigned char* pPixels,
                     const kzMatrix44d& camera, CSplat& splat, std::string& why);
