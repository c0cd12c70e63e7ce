#pragma once
// Makes one splat per marked image of a series of views. The inputs are data
// files at fixed paths under the current directory:
//   data\man\param.dat    N; W H; per view a 4x4 view matrix, 16 floats in
//                         storage order (column after column; the 16th is
//                         read and ignored)
//   data\man\unitize.dat  cx cy cz s; a b (half extents of the view window)
//   data\man\1.bmp ...    the N images, W x H pixels each
// A marker pixel has red 0 and green not 0. The first and the last marker in
// scan order span the splat in the view's plane, 0.2 deep to either side; the
// corners are mapped back through the inverse view matrix, moved by -c and
// scaled by s.
//
// Malformed data files refuse the whole run with a message naming the file
// and what is wrong, and nothing changes in the scene: param.dat is read as
// interaction/ViewParameterFile.h says (counts and sizes beyond the int range
// and matrix entries that are not finite are refused), and so are half
// extents beyond the int range and a centre or scale that is not finite. An
// image that cannot be read, has another size or whose matrix cannot be
// inverted is skipped with a console line.

#include <string>

#include "interaction/IACommand.h"
#include "math/DSList.h"
#include "math/kzMatrix44d.h"

class CMANSceneManager;

class CIAGenerateSplatCommand : public CIACommand {
public:
    CIAGenerateSplatCommand();
    ~CIAGenerateSplatCommand() override;

    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }

    void Execute() override;

    // Reads both data files into the fields; false (after a message) when
    // either cannot be opened or is malformed.
    bool ReadParameters();
    // Reads image i for i = 1 to N and adds its splat.
    void ProcessImages();
    // Appends at most one splat for image nImage (1-based) whose pixels are
    // W x H x 3 bytes; false when the view's matrix cannot be used.
    bool AddSplatFromImage(int nImage, const unsigned char* pPixels);

    int GetImageCount() const { return m_nImageCount; }

private:
    bool ReadCameraFile(const std::string& path);
    bool ReadUnitizeFile(const std::string& path);

    int m_nImageCount;
    int m_nImageWidth;
    int m_nImageHeight;
    int m_nHalfWidth;
    int m_nHalfHeight;
    float m_fCenterX;
    float m_fCenterY;
    float m_fCenterZ;
    float m_fScale;
    CDSList<kzMatrix44d> m_CameraMatrices;
    CMANSceneManager* m_pSceneManager;
};
