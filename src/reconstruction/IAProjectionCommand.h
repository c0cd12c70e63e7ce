#pragma once
// Projection sampling: reads the point model data\man.data, brings it into
// the standard box (centre at the origin, largest extent 2) and draws it
// from 90 directions, 5 elevations (-50 to 70 degrees, steps of 30) times 18
// azimuths (0 to 340, steps of 20), as white dots of 6 pixels on black under
// an orthographic camera. Each view is drawn with the renderer's OpenGL
// context into an offscreen 800 x 600 picture, read back and written as
// data1\<k>.bmp (k = 1 to 90); data1\param.data receives the view count, the
// picture size and one rotation matrix per view, the layout the splat
// generator reads. The window shows each view as it is drawn. Neither the
// scene nor the element manager is touched.
//
// A missing point file or one without points, a folder that cannot be made, a context
// that cannot be used and a picture that cannot be written stop the run with
// a message; the OpenGL state of the renderer is left as it was.

#include <string>

#include "interaction/IACommand.h"
#include "math/DSList.h"
#include "math/kzMatrix44d.h"
#include "math/kzVec3d.h"

class CGlint3DView;
class CMANBrepElementManager;
class CMANSceneManager;

class CIAProjectionCommand : public CIACommand {
public:
    static constexpr int kPictureWidth = 800;
    static constexpr int kPictureHeight = 600;
    static constexpr int kViewCount = 90;

    CIAProjectionCommand();
    ~CIAProjectionCommand() override;

    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    void SetElementManager(CMANBrepElementManager* pElementManager) {
        m_pElementManager = pElementManager;
    }
    void SetView(CGlint3DView* pView) { m_pView = pView; }

    void Execute() override;

    // Appends the points of Data\man.data to the point list (each record
    // begins with a word, which is skipped). A file that cannot be opened or
    // holds no point appends nothing and returns false after a message.
    bool LoadPointCloud();
    // Centre of the bounding box to the origin, largest extent to 2, each step
    // rounded through single precision.
    void NormalizePointCloud();

    const CDSList<kzVec3d>& GetPoints() const { return m_Points; }

    // The rotation of the view at elevation and azimuth (degrees): Rx(e) * Ry(a).
    static kzMatrix44d ViewRotation(int nElevation, int nAzimuth);
    // The param.data line of a view: the 16 elements in storage order, each
    // "%f ", then a carriage return and a line feed.
    static std::string MatrixLine(const kzMatrix44d& m);

private:
    // Draws, reads back and writes every view; returns the matrix lines of
    // the pictures written, or false after a message.
    bool DrawViews(std::string& matrixLines, int& nWritten);
    void DrawView(const kzMatrix44d& rotation) const;
    bool WriteParameters(const std::string& matrixLines, int nViews) const;

    CMANSceneManager* m_pSceneManager;
    CMANBrepElementManager* m_pElementManager;
    CGlint3DView* m_pView;
    CDSList<kzVec3d> m_Points;
};
