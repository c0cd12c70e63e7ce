// Projection sampling of a point model: the view matrices and their file, the
// pictures drawn offscreen through the renderer's context, what the splat
// generator reads back, and the inputs and outputs that must stop the run.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "interaction/Glint3DView.h"
#include "interaction/IAGenerateSplatCommand.h"
#include "math/kzVec4d.h"
#include "model/MANSceneManager.h"
#include "model/Splat.h"
#include "platform/CurrentDirectory.h"
#include "platform/EGLOffscreenSurface.h"
#include "platform/HeadlessServices.h"
#include "platform/ImageIO.h"
#include "platform/MessageBox.h"
#include "reconstruction/IAProjectionCommand.h"
#include "support/TempFolder.h"

namespace {

// The parameter file's header records these as 800 and 600, and every picture read back must have
// this size.
constexpr int kW = CIAProjectionCommand::kPictureWidth;
constexpr int kH = CIAProjectionCommand::kPictureHeight;

// The corners of a cube of side 4 around (1, 2, 3): after the normalisation
// they are the corners (+-1, +-1, +-1).
std::string CubeModel(const std::string& word = "c") {
    // The count line comes first, then one line per corner: a word and three coordinates. Bit 0 of
    // i picks x, bit 1 picks y and bit 2 picks z, with -2 for a clear bit and +2 for a set bit.
    // For example, i = 5 gives "c 3 0 5". Tests pass another word to check that labels are
    // skipped.
    std::string text = "8\n";
    for (int i = 0; i < 8; ++i) {
        text += word + " " + std::to_string(1 + ((i & 1) ? 2 : -2)) + " " +
                std::to_string(2 + ((i & 2) ? 2 : -2)) + " " +
                std::to_string(3 + ((i & 4) ? 2 : -2)) + "\n";
    }
    return text;
}

// Uses the same bit layout as CubeModel, so corner i of the written model should normalise to
// UnitCorner(i).
kzVec3d UnitCorner(int i) {
    return kzVec3d((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Allocates with malloc so that ReadPicture can release the reader's buffer with std::free.
unsigned char* Allocate(unsigned int n) { return static_cast<unsigned char*>(std::malloc(n)); }

struct Picture {
    std::vector<unsigned char> rgb;
    int width = 0;
    int height = 0;
    // Pixels are stored row by row, three bytes each. A position off the picture counts as not
    // white, so the 3 x 3 searches near an edge need no bounds checks of their own.
    bool White(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
    // Counts pixels with any channel set, not just white ones, so stray colour also changes the
    // total.
    int Lit() const {
        int n = 0;
        for (size_t i = 0; i < rgb.size(); i += 3) n += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
        return n;
    }
};

// Copies three bytes per pixel, which is the layout White and Lit index. If the reader returns no
// buffer, rgb stays empty.
Picture ReadPicture(const std::string& path) {
    Picture picture;
    unsigned char components = 0;
    unsigned char* pixels = platform::ImageReader(path.c_str(), &picture.width, &picture.height,
                                                  nullptr, &components, nullptr, Allocate);
    if (pixels) {
        picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 3);
        std::free(pixels);
    }
    return picture;
}

// Where a normalised point lands in a picture of the view, and whether it
// lies between the near and the far plane.
struct Landing {
    double x, y;
    bool visible;
};
// Maps x from -2..2 onto 0..800 and y from -2..2 onto 0..600. For example, q = (1, 1, z) lands at
// (600, 450). The point counts as visible only when z is strictly between -1 and 3.
Landing LandingOf(const kzMatrix44d& rotation, const kzVec3d& p) {
    const kzVec4d q = kzMatrix44d::TransformPoint(rotation, kzVec4d(p));
    return {200 * q.x + 400, 150 * q.y + 300, q.z > -1 && q.z < 3};
}

// A renderer on a headless surface smaller than the pictures, as a small
// view window would be.
class ProjectionRun {
public:
    // The failure uses EXPECT rather than ASSERT because a constructor cannot return a test
    // failure. Without a surface the view gets no context, and the destructor then skips
    // DestroyContext.
    ProjectionRun() {
        std::string error;
        m_pSurface = platform::EGLOffscreenSurface::Create(320, 240, &error);
        EXPECT_NE(m_pSurface, nullptr) << error;
        if (!m_pSurface) return;
        m_View.CreateContext(m_pSurface.get());
        m_View.InitGL();
        m_View.Resize(0, 0, 320, 240);
    }
    // The context is torn down only when the view reports a handle, which happens only after
    // CreateContext has run.
    ~ProjectionRun() {
        if (m_View.GetHDC()) m_View.DestroyContext();
    }
    // The view is handed to the command on every call, and the command is returned so a test can
    // inspect what it read.
    CIAProjectionCommand& Run() {
        m_Command.SetView(&m_View);
        m_Command.Execute();
        return m_Command;
    }
    CGlint3DView& View() { return m_View; }

private:
    // This member is declared before m_View, so it is destroyed after it. The destructor body has
    // already released the context, so the surface outlives everything that used it.
    std::unique_ptr<platform::EGLOffscreenSurface> m_pSurface;
    CGlint3DView m_View;
    CIAProjectionCommand m_Command;
};

// ---- One full run on the cube, shared by the tests that read its output ----

class ProjectionOutputTest : public ::testing::Test {
protected:
    // Runs once for all tests of this fixture. The guard puts the working directory back when this
    // function returns, so the tests afterwards reach the output through Output's folder paths.
    // Headless services are reset first, so s_nMessages counts only this run's messages.
    static void SetUpTestSuite() {
        platform::ResetHeadlessServices();
        s_pFolder = new fixtures::TempFolder;
        s_pFolder->Write("Data/man.data", CubeModel());
        platform::CurrentDirectoryGuard guard;
        platform::SetCurrentDirectory(s_pFolder->Name());
        s_pRun = new ProjectionRun;
        s_pRun->Run();
        s_nMessages = static_cast<int>(platform::Headless().History().size());
    }
    // The run and its GL context are deleted before the temporary folder holding its output.
    static void TearDownTestSuite() {
        delete s_pRun;
        s_pRun = nullptr;
        delete s_pFolder;
        s_pFolder = nullptr;
    }
    // The command writes its pictures and parameters under data1 in the directory that was current
    // during the run.
    static std::string Output(const std::string& name) { return s_pFolder->File("data1/" + name); }

    static fixtures::TempFolder* s_pFolder;
    static ProjectionRun* s_pRun;
    static int s_nMessages;
};
// Both pointers start null and are set only by SetUpTestSuite.
fixtures::TempFolder* ProjectionOutputTest::s_pFolder = nullptr;
ProjectionRun* ProjectionOutputTest::s_pRun = nullptr;
int ProjectionOutputTest::s_nMessages = 0;

TEST_F(ProjectionOutputTest, TheFirstMatrixLineIsTheTiltAboutXAlone) {
    // Entry k is compared with m(k % 4, k / 4), so the expected values are listed column after
    // column. Row 1 reads (0, c, -s, 0) and row 2 reads (0, s, c, 0).
    const kzMatrix44d m = CIAProjectionCommand::ViewRotation(-50, 0);
    const double c = std::cos(-50 * DEG2RAD), s = std::sin(-50 * DEG2RAD);
    const double expected[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(m(k % 4, k / 4), expected[k], 1e-15) << k;

    // The first two getline calls consume the count and the size; the third line holds view 1. The
    // tolerance is looser than the 1e-15 used above because the values pass through text.
    std::istringstream lines(ReadBytes(Output("param.data")));
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(lines, line);
    std::istringstream numbers(line);
    for (int k = 0; k < 16; ++k) {
        double value = 0;
        numbers >> value;
        EXPECT_NEAR(value, expected[k], 5e-7) << k;
    }
}

TEST_F(ProjectionOutputTest, ParameterFileHoldsTheCountTheSizeAndOneLinePerView) {
    EXPECT_EQ(s_nMessages, 0);
    const std::string bytes = ReadBytes(Output("param.data"));
    // The count ends in a bare "\n", while the size line and each matrix line end in "\r\n".
    // Together the first two lines take exactly 12 bytes.
    ASSERT_EQ(bytes.substr(0, 12), "90\n800 600\r\n");
    std::vector<std::string> lines;
    // Every line after the header must end in "\r\n". A missing terminator stops the test instead
    // of looping on npos.
    for (size_t at = 12; at < bytes.size();) {
        const size_t end = bytes.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 90u);
    // View k has elevation -50 + 30 i and azimuth 20 j, k = 18 i + j + 1.
    const struct { int k, elevation, azimuth; } views[] = {
        {1, -50, 0}, {18, -50, 340}, {19, -20, 0}, {90, 70, 340}};
    for (const auto& v : views) {
        // MatrixLine yields a whole line including its "\r\n", so the split line gets it appended
        // back before comparing.
        EXPECT_EQ(lines[v.k - 1] + "\r\n", CIAProjectionCommand::MatrixLine(
                                              CIAProjectionCommand::ViewRotation(v.elevation, v.azimuth)))
            << "view " << v.k;
    }
}

TEST_F(ProjectionOutputTest, TheCubesCornersLandOnTheirPixels) {
    for (int k = 1; k <= 90; ++k)
        ASSERT_TRUE(std::filesystem::exists(Output(std::to_string(k) + ".bmp"))) << k;
    // Exactly 90 pictures are written: 1 to 90 exist and 91 does not.
    EXPECT_FALSE(std::filesystem::exists(Output("91.bmp")));
    const struct { int k, elevation, azimuth; } views[] = {{1, -50, 0}, {19, -20, 0}, {27, -20, 160}};
    for (const auto& v : views) {
        const Picture picture = ReadPicture(Output(std::to_string(v.k) + ".bmp"));
        ASSERT_EQ(picture.width, kW);
        ASSERT_EQ(picture.height, kH);
        const kzMatrix44d rotation = CIAProjectionCommand::ViewRotation(v.elevation, v.azimuth);
        int nVisible = 0;
        // The landing is floored and its 3 x 3 neighbourhood searched, so a dot found one pixel
        // off its computed position still counts. A corner must be white exactly when it lies
        // between the planes.
        for (int i = 0; i < 8; ++i) {
            const Landing at = LandingOf(rotation, UnitCorner(i));
            const int x = static_cast<int>(std::floor(at.x));
            const int y = static_cast<int>(std::floor(at.y));
            bool white = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) white = white || picture.White(x + dx, y + dy);
            EXPECT_EQ(white, at.visible) << "view " << v.k << ", corner " << i;
            nVisible += at.visible;
        }
        // Some corners fall beyond the far plane; the others are 6 x 6 squares.
        EXPECT_LT(nVisible, 8) << "view " << v.k;
        // The lit total is 36 per visible corner, so the dots must not overlap and nothing else
        // may be drawn.
        EXPECT_EQ(picture.Lit(), 36 * nVisible) << "view " << v.k;
    }
}

// View 27 stands at elevation -20 and azimuth 160. Its line holds
// Rx(-20) Ry(160), written out here by rows: (ca, 0, sa), (se sa, ce, -se ca),
// (-ce sa, se, ce ca), stored column after column; and the cube's corners
// land in its picture where that matrix puts them.
TEST_F(ProjectionOutputTest, ATurnedAndTiltedViewTurnsAboutYFirstThenTiltsAboutX) {
    // Angles are turned into radians the same way as in the first test, and the matrix entries are
    // rebuilt by hand from them.
    const double ce = std::cos(-20 * DEG2RAD), se = std::sin(-20 * DEG2RAD);
    const double ca = std::cos(160 * DEG2RAD), sa = std::sin(160 * DEG2RAD);
    const double rows[4][4] = {
        {ca, 0, sa, 0}, {se * sa, ce, -se * ca, 0}, {-ce * sa, se, ce * ca, 0}, {0, 0, 0, 1}};
    const std::string bytes = ReadBytes(Output("param.data"));
    // Starting after the 12-byte header, each step skips one "\r\n", so 26 steps reach the start
    // of view 27's line.
    size_t at = 12;
    for (int k = 1; k < 27; ++k) at = bytes.find("\r\n", at) + 2;
    std::istringstream numbers(bytes.substr(at, bytes.find("\r\n", at) - at));
    for (int k = 0; k < 16; ++k) {
        // The starting value 1e9 makes a number missing from the line fail the comparison instead
        // of passing as zero.
        double value = 1e9;
        numbers >> value;
        EXPECT_NEAR(value, rows[k % 4][k / 4], 5e-7) << k;
    }

    const Picture picture = ReadPicture(Output("27.bmp"));
    ASSERT_EQ(picture.width, kW);
    int nVisible = 0;
    for (int i = 0; i < 8; ++i) {
        const kzVec3d p = UnitCorner(i);
        double q[3];
        // Only the 3 x 3 part is applied, since the fourth column of rows is zero apart from its
        // last entry.
        for (int r = 0; r < 3; ++r) q[r] = rows[r][0] * p.x() + rows[r][1] * p.y() + rows[r][2] * p.z();
        const bool visible = q[2] > -1 && q[2] < 3;
        const int x = static_cast<int>(std::floor(200 * q[0] + 400));
        const int y = static_cast<int>(std::floor(150 * q[1] + 300));
        bool white = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) white = white || picture.White(x + dx, y + dy);
        EXPECT_EQ(white, visible) << "corner " << i;
        nVisible += visible;
    }
    EXPECT_EQ(picture.Lit(), 36 * nVisible);
}

// After the run the command must have handed back the window's state: the 320 x 240 viewport,
// framebuffer 0, point size 1, depth test LEQUAL, face culling on and no pending GL error. A zero
// from MakeCurrent is treated as success here.
TEST_F(ProjectionOutputTest, TheRenderersOpenGLStateIsLeftAsItWas) {
    CGlint3DView& view = s_pRun->View();
    ASSERT_EQ(view.MakeCurrent(), 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    GLfloat pointSize = 0;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    // The window's viewport, not the pictures'; the default framebuffer.
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 240);
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(pointSize, 1.0f);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    view.ReleaseCurrent();
}

// The command's output is copied into a data/man layout under a fresh folder. The guard restores
// the working directory when the test ends.
TEST_F(ProjectionOutputTest, TheSplatGeneratorReadsTheOutputBackOntoTheModel) {
    platform::CurrentDirectoryGuard guard;
    fixtures::TempFolder folder;
    folder.AddFolder("data");
    std::filesystem::copy(s_pFolder->File("data1"), folder.File("data/man"),
                          std::filesystem::copy_options::recursive);
    // The generator's file is param.dat; the layout is the same.
    std::filesystem::rename(folder.File("data/man/param.data"), folder.File("data/man/param.dat"));
    // The pictures span x from -2 to 2 and y from -2 to 2; the model is used as it is.
    folder.Write("data/man/unitize.dat", "0 0 0 1 \n2 2 \n");
    platform::SetCurrentDirectory(folder.Name());

    CMANSceneManager scene;
    CIAGenerateSplatCommand generator;
    generator.SetSceneManager(&scene);
    ASSERT_TRUE(generator.ReadParameters());
    EXPECT_EQ(generator.GetImageCount(), 90);

    // Marking the dots of picture 19 makes a splat from the first dot to the
    // last, mapped back through that view's matrix: onto two cube corners.
    Picture picture = ReadPicture(folder.File("data/man/19.bmp"));
    ASSERT_EQ(picture.width, kW);
    // Every pixel whose red channel is 255 loses its red and blue, so each white dot becomes (0,
    // 255, 0).
    for (size_t i = 0; i < picture.rgb.size(); i += 3)
        if (picture.rgb[i] == 255) picture.rgb[i] = 0, picture.rgb[i + 2] = 0;
    ASSERT_TRUE(generator.AddSplatFromImage(19, picture.rgb.data()));
    ASSERT_EQ(scene.GetSplatList().Size(), 1);
    const CSplat splat = scene.GetSplatList().GetAt(0);
    // View 19 has elevation -20 and azimuth 0. Each splat corner is pushed back through that
    // rotation and must land within 4.5 pixels of some visible cube corner.
    const kzMatrix44d rotation = CIAProjectionCommand::ViewRotation(-20, 0);
    for (int k = 0; k < 2; ++k) {
        const kzVec4d q = kzMatrix44d::TransformPoint(rotation, kzVec4d(splat.m_Corners[k]));
        double nearest = 1e9;
        for (int i = 0; i < 8; ++i) {
            const Landing at = LandingOf(rotation, UnitCorner(i));
            if (at.visible)
                nearest = std::min(nearest, std::hypot(200 * q.x + 400 - at.x, 150 * q.y + 300 - at.y));
        }
        EXPECT_LT(nearest, 4.5) << "splat corner " << k;  // within the 6-pixel dot
    }
}

// ---- Runs of their own --------------------------------------------------

class ProjectionTest : public ::testing::Test {
protected:
    // The guard member is built before SetUp changes directory, so it captures the directory as it
    // was before the test.
    void SetUp() override {
        platform::ResetHeadlessServices();
        platform::SetCurrentDirectory(m_Folder.Name());
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : platform::Headless().History()) texts.push_back(shown.text);
        return texts;
    }
    platform::CurrentDirectoryGuard m_Guard;
    fixtures::TempFolder m_Folder;
};

TEST_F(ProjectionTest, BadPointFilesStopWithAMessageAndWriteNothing) {
    // A missing file gives the open-failure message. An empty file, a zero or negative count, and
    // a line with a non-numeric coordinate all give the no-points message. The last case loads
    // nothing even though its second line is well formed.
    const struct { const char* text; const char* message; } cases[] = {
        {nullptr, "无法打开点云文件 Data/man.data!"},
        {"", "点云文件 Data/man.data 中没有点!"},
        {"0\n", "点云文件 Data/man.data 中没有点!"},
        {"-3\n", "点云文件 Data/man.data 中没有点!"},
        {"2\nhead 0 x 0\nfoot 4 0 0\n", "点云文件 Data/man.data 中没有点!"},
    };
    for (const auto& c : cases) {
        platform::Headless().ClearHistory();
        // The Data folder is removed on each pass, so no file left by the previous case is read.
        // For the first case nothing is written back, so the file is missing.
        std::filesystem::remove_all(m_Folder.File("Data"));
        if (c.text) m_Folder.Write("Data/man.data", c.text);
        // No view is set, so each of these inputs must end the run before the command touches a
        // view.
        CIAProjectionCommand command;  // stops before it needs a view
        command.Execute();
        EXPECT_EQ(command.GetPoints().Size(), 0) << c.message;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_FALSE(std::filesystem::exists(m_Folder.File("data1")));
    }
}

// "0x3" is read as the count 3. The points (0,0,0), (4,0,0) and (0,2,0) have the box centre
// (2,1,0) and the largest extent 4, so the scale is 2/4 = 0.5. That maps (0,0,0) to (-1,-0.5,0).
TEST_F(ProjectionTest, WordsOfAnyLengthAreSkippedAndCountsReadAsCIntegers) {
    // A count in hexadecimal, words far longer than 7 characters; normalised
    // by the bounding box.
    m_Folder.Write("Data/man.data",
                   "0x3\nshoulder_left_upper_arm 0 0 0\n" + std::string(5000, 'w') +
                       " 4 0 0\nx 0 2 0\n");
    CIAProjectionCommand command;
    ASSERT_TRUE(command.LoadPointCloud());
    command.NormalizePointCloud();
    ASSERT_EQ(command.GetPoints().Size(), 3);
    EXPECT_TRUE(command.GetPoints().GetAt(0) == kzVec3d(-1, -0.5, 0));
    EXPECT_TRUE(command.GetPoints().GetAt(1) == kzVec3d(1, -0.5, 0));
    EXPECT_TRUE(command.GetPoints().GetAt(2) == kzVec3d(-1, 0.5, 0));
    EXPECT_TRUE(Messages().empty());
}

// The y extent, 3.1 - 0.2, is the largest, so it sets the scale. The point is moved by the x
// centre, rounded to float, scaled, and rounded again. The volatile floats force each rounding to
// happen at storage precision.
TEST_F(ProjectionTest, NormalisationRoundsEachStepThroughSinglePrecision) {
    m_Folder.Write("Data/man.data", "3\na 0.1 0.2 0.3\nb 1.7 0.9 0.35\nc 0.3 3.1 0.7\n");
    CIAProjectionCommand command;
    ASSERT_TRUE(command.LoadPointCloud());
    command.NormalizePointCloud();
    const double cx = (static_cast<double>(1.7f) + static_cast<double>(0.1f)) / 2;
    const double scale = 2 / (static_cast<double>(3.1f) - static_cast<double>(0.2f));
    const volatile float moved = static_cast<float>(static_cast<double>(0.1f) - cx);
    const volatile float expected = static_cast<float>(moved * scale);
    EXPECT_EQ(command.GetPoints().GetAt(0).x(), static_cast<double>(expected));
}

// The surface refuses MakeCurrent, so the command can load the model but cannot draw. It must
// report this once and write neither a picture nor the parameter file.
TEST_F(ProjectionTest, ARunWithAContextThatCannotBeUsedWritesNothing) {
    struct RefusingSurface : platform::GLSurface {
        bool MakeCurrent() override { return false; }
        bool ReleaseCurrent() override { return false; }
        void SwapBuffers() override {}
        int Width() const override { return 800; }
        int Height() const override { return 600; }
    } surface;
    m_Folder.Write("Data/man.data", CubeModel());
    CGlint3DView view;
    view.CreateContext(&surface);
    CIAProjectionCommand command;
    command.SetView(&view);
    command.Execute();
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "无法绘制投影: 视图的 OpenGL 上下文不可用!"});
    EXPECT_FALSE(std::filesystem::exists(m_Folder.File("data1/1.bmp")));
    EXPECT_FALSE(std::filesystem::exists(m_Folder.File("data1/param.data")));
    view.DestroyContext();
}

// A folder named 3.bmp stands where picture 3 would be written, so writing it fails. Pictures 1
// and 2 are kept, no later picture is written, and the parameter file lists only the two views
// written: count 2 and an 11-byte header, then the lines for azimuth 0 and 20 at elevation -50.
TEST_F(ProjectionTest, APictureThatCannotBeWrittenStopsTheRunAndTheParametersMatchWhatWasWritten) {
    m_Folder.Write("Data/man.data", CubeModel());
    m_Folder.AddFolder("data1/3.bmp");  // a folder where picture 3 should go
    ProjectionRun run;
    run.Run();
    EXPECT_EQ(Messages(), std::vector<std::string>{"无法写入 data1/3.bmp!"});
    EXPECT_TRUE(std::filesystem::exists(m_Folder.File("data1/2.bmp")));
    EXPECT_FALSE(std::filesystem::exists(m_Folder.File("data1/4.bmp")));
    const std::string bytes = ReadBytes(m_Folder.File("data1/param.data"));
    EXPECT_EQ(bytes.substr(0, 11), "2\n800 600\r\n");
    EXPECT_EQ(bytes.substr(11), CIAProjectionCommand::MatrixLine(CIAProjectionCommand::ViewRotation(-50, 0)) +
                                    CIAProjectionCommand::MatrixLine(CIAProjectionCommand::ViewRotation(-50, 20)));
}

}  // namespace
