/*
 * Loads the point cloud, normalises it and draws it from 90 rotations into an offscreen picture,
 * writing each view as a numbered bitmap and then one parameter file that lists the rotation of
 * every picture written. Execute runs its steps in a fixed order: load, normalise, make the
 * folder, DrawViews, WriteParameters. DrawViews makes the view's context current through
 * CurrentContext and keeps the renderer's state through SavedGLState. Both guards undo their work
 * in their destructors, so every early return restores the state. nWritten counts the pictures
 * actually written, and it drives both the image numbers and the count in the parameter file.
 */
#include "reconstruction/IAProjectionCommand.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>
#include <vector>

#include "interaction/Glint3DView.h"
#include "interaction/OffscreenFramebuffer.h"
#include "math/kzVec4d.h"
#include "platform/DataPath.h"
#include "platform/FilePtr.h"
#include "platform/GLSurface.h"
#include "platform/ImageIO.h"
#include "platform/MessageBox.h"
#include "reconstruction/PointCloud.h"

namespace {

// The output names are passed through platform::ResolveDataPath wherever they are opened or
// reported.
const char kPointFile[] = "Data\\man.data";
const char kOutputFolder[] = "data1";
const char kParamFile[] = "data1\\param.data";
const char kImagePrefix[] = "data1\\";

using platform::FilePtr;

// Keeps the renderer's OpenGL state across the views: every attribute, both
// matrices and the framebuffer it draws to.
class SavedGLState {
public:
    // Restoring takes three steps. glPopAttrib comes last so that the matrix mode the renderer
    // had, which is part of the transform attributes, is restored after the two pops have changed
    // it.
    SavedGLState() {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    ~SavedGLState() {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
    SavedGLState(const SavedGLState&) = delete;
    SavedGLState& operator=(const SavedGLState&) = delete;
};

// The renderer's context, current while the object lives.
class CurrentContext {
public:
    explicit CurrentContext(CGlint3DView* pView) : m_pView(pView) {
        // The context counts as current only when the view exists, has a surface and MakeCurrent
        // returns 0. The destructor releases it only in that case, so a failed MakeCurrent is
        // never followed by a release.
        m_bCurrent = pView != nullptr && pView->GetHDC() != nullptr && pView->MakeCurrent() == 0;
    }
    ~CurrentContext() {
        if (m_bCurrent) m_pView->ReleaseCurrent();
    }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;
    bool IsCurrent() const { return m_bCurrent; }

private:
    CGlint3DView* m_pView;
    bool m_bCurrent;
};

// The output folder, made when it is missing (as any spelling of it counts).
bool MakeOutputFolder() {
    // The error_code overloads keep the filesystem calls from throwing. Success is judged by the
    // second is_directory check rather than by create_directories' return value, so a folder that
    // appears between the two checks also counts.
    const std::filesystem::path folder = platform::ResolveDataPath(kOutputFolder);
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

std::string ImageName(int nView) {
    char name[64];
    // For example, nView 7 gives "data1\7.bmp"; the largest number, 90, fits easily in 64 bytes.
    std::snprintf(name, sizeof(name), "%s%i%s", kImagePrefix, nView, ".bmp");
    return name;
}

}  // namespace

CIAProjectionCommand::CIAProjectionCommand()
    : m_pSceneManager(nullptr), m_pElementManager(nullptr), m_pView(nullptr) {}

CIAProjectionCommand::~CIAProjectionCommand() { m_Points.RemoveAll(); }

void CIAProjectionCommand::Execute() {
    // A failed load stops the run before any folder is made or anything is drawn.
    if (!LoadPointCloud()) return;
    NormalizePointCloud();
    if (!MakeOutputFolder()) {
        platform::ReportRefusal("无法建立文件夹 " + platform::ResolveDataPath(kOutputFolder) + "!");
        return;
    }
    std::string matrixLines;
    int nWritten = 0;
    DrawViews(matrixLines, nWritten);
    // The parameters describe exactly the pictures written, also when a
    // picture could not be written; no picture, no parameter file.
    if (nWritten > 0 && !WriteParameters(matrixLines, nWritten)) {
        platform::ReportRefusal("无法写入 " + platform::ResolveDataPath(kParamFile) + "!");
    }
}

bool CIAProjectionCommand::LoadPointCloud() {
    recon::CloudFileOptions options;
    options.pPath = kPointFile;
    options.bReportSize = false;
    options.bNameTokens = true;
    return recon::LoadPointCloud(options, m_Points, nullptr);
}

void CIAProjectionCommand::NormalizePointCloud() {
    recon::NormalizePoints(m_Points, recon::Precision::kSingle);
}

// Degrees are converted through DEG2RAD; for example, ViewRotation(-50, 20) combines an X rotation
// of -50 degrees with a Y rotation of 20 degrees.
kzMatrix44d CIAProjectionCommand::ViewRotation(int nElevation, int nAzimuth) {
    kzMatrix44d tilt;
    tilt.RotateX(nElevation * DEG2RAD);
    kzMatrix44d turn;
    turn.RotateY(nAzimuth * DEG2RAD);
    return tilt * turn;
}

std::string CIAProjectionCommand::MatrixLine(const kzMatrix44d& m) {
    std::string line;
    char number[64];
    for (int k = 0; k < 16; ++k) {
        // k % 4 is the row and k / 4 the column, so the elements go down each column in turn:
        // (0,0), (1,0), (2,0), (3,0), (0,1) and so on.
        std::snprintf(number, sizeof(number), "%f ", m(k % 4, k / 4));
        line += number;
    }
    return line + "\r\n";
}

// The declaration order matters. The guards are destroyed in reverse, so the target goes first,
// then the GL state is popped, and only then is the context released, while it is still current
// for the pops.
bool CIAProjectionCommand::DrawViews(std::string& matrixLines, int& nWritten) {
    CurrentContext context(m_pView);
    if (!context.IsCurrent()) {
        platform::ReportRefusal("无法绘制投影: 视图的 OpenGL 上下文不可用!");
        return false;
    }
    SavedGLState saved;
    COffscreenFramebuffer target;
    std::string error;
    if (!target.Create(kPictureWidth, kPictureHeight, &error)) {
        platform::ReportRefusal("无法绘制投影: " + error + "!");
        return false;
    }
    const platform::GLSurface* pSurface = m_pView->GetHDC();
    std::vector<unsigned char> pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight * 3);
    // e takes -50, -20, 10, 40 and 70, and a takes 18 values from 0 to 340: 5 × 18 = 90 views,
    // numbered 1 to 90.
    for (int e = -50; e < 90; e += 30) {
        for (int a = 0; a < 360; a += 20) {
            const kzMatrix44d rotation = ViewRotation(e, a);
            target.Begin();
            DrawView(rotation);
            // The pixels are read back before the target is shown and ended, so the picture
            // written is the offscreen drawing.
            target.ReadRgb(pixels.data());
            target.ShowOnPrevious(pSurface->Width(), pSurface->Height());
            target.End();
            m_pView->SwapBuffers();

            // Numbering from nWritten keeps the names consecutive. A failed write stops the loop
            // before its matrix line is added, so the lines and nWritten still match the pictures
            // on disk.
            const std::string name = ImageName(nWritten + 1);
            int nReserved = 0;
            if (platform::ImageWriter(platform::ResolveDataPath(name).c_str(), pixels.data(),
                                      kPictureWidth, kPictureHeight, 3, &nReserved) != 1) {
                platform::ReportRefusal("无法写入 " + platform::ResolveDataPath(name) + "!");
                return false;
            }
            matrixLines += MatrixLine(rotation);
            ++nWritten;
        }
    }
    return true;
}

void CIAProjectionCommand::DrawView(const kzMatrix44d& rotation) const {
    glViewport(0, 0, kPictureWidth, kPictureHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The ±2 box holds the normalised cloud, whose largest extent is 2, at every rotation across
    // the picture.
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 1, 0, 0, 0, 0, 1, 0);

    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Plain white squares whatever the view's display settings.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_POINT_SMOOTH);
    glPointSize(6);
    glColor3f(1, 1, 1);
    glBegin(GL_POINTS);
    for (int i = 0; i < m_Points.Size(); ++i) {
        const kzVec4d q = kzMatrix44d::TransformPoint(rotation, kzVec4d(m_Points.GetAt(i)));
        glVertex3d(q.x, q.y, q.z);
    }
    glEnd();
}

bool CIAProjectionCommand::WriteParameters(const std::string& matrixLines, int nViews) const {
    // Binary, so the bytes are the same on every system: the count alone on
    // the first line, then lines ended by a carriage return and a line feed.
    FilePtr file(std::fopen(platform::ResolveDataPath(kParamFile).c_str(), "wb"));
    if (!file) return false;
    // The && chain skips the later writes after the first failure; fwrite succeeds only when every
    // byte is written.
    bool ok = std::fprintf(file.get(), "%d\n", nViews) > 0 &&
              std::fprintf(file.get(), "%d %d\r\n", kPictureWidth, kPictureHeight) > 0 &&
              std::fwrite(matrixLines.data(), 1, matrixLines.size(), file.get()) ==
                  matrixLines.size();
    // release hands the stream to fclose so FilePtr does not close it again. fclose runs before
    // "&& ok", so the file is closed even after a failed write, and a failed close also fails the
    // result.
    ok = std::fclose(file.release()) == 0 && ok;
    return ok;
}
