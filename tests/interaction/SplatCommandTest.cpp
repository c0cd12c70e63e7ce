// Splats from a dragged rectangle and from marked images with their view
// matrices, including the inputs the generator must refuse or skip.

#include <filesystem>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "InteractionFixture.h"
#include "interaction/IADrawSplatCommand.h"
#include "interaction/IAGenerateSplatCommand.h"
#include "model/Splat.h"
#include "platform/CurrentDirectory.h"
#include "platform/HeadlessServices.h"
#include "platform/MessageBox.h"
#include "support/SplatFixtures.h"
#include "support/TempFolder.h"

namespace {

using fixtures::Marker;
using fixtures::Pixel;
using fixtures::SplatInputs;

// Checks corner k coordinate by coordinate and names the corner on failure. Calls with tol 0
// demand exact equality.
void ExpectCorner(const CSplat& s, int k, double x, double y, double z, double tol = 1e-6) {
    EXPECT_NEAR(s.m_Corners[k].x(), x, tol) << "corner " << k;
    EXPECT_NEAR(s.m_Corners[k].y(), y, tol) << "corner " << k;
    EXPECT_NEAR(s.m_Corners[k].z(), z, tol) << "corner " << k;
}

// ---- Drawing ------------------------------------------------------------

class DrawSplatTest : public ::testing::Test {
protected:
    // The eye sits at (0, 0, 5) looking at the origin, so the view direction is -z.
    void SetUp() override {
        interaction_test::SetUpCamera(m_Camera, kzVec3d(0, 0, 5), kzVec3d(0, 0, 0));
        m_Command.SetCamera(&m_Camera);
        m_Command.SetSceneManager(&m_Scene);
    }
    CCamera m_Camera;
    CMANSceneManager m_Scene;
    CIADrawSplatCommand m_Command;
};

// When start and end are the same pixel, the rectangle collapses: corners 0 and 1 coincide, 2 and
// 3 coincide, and only the depth extent remains.
TEST_F(DrawSplatTest, AClickGivesASegmentAlongTheViewingDirection) {
    m_Command.SetStartPoint(100, 200);
    m_Command.SetEndPoint(100, 200);
    m_Command.Execute();
    ASSERT_EQ(m_Scene.GetSplatList().Size(), 1);
    const CSplat s = m_Scene.GetSplatList().GetAt(0);
    EXPECT_TRUE(s.m_Corners[0] == s.m_Corners[1]);
    EXPECT_TRUE(s.m_Corners[2] == s.m_Corners[3]);
    const kzVec3d across = s.m_Corners[3] - s.m_Corners[0];
    // The half depth is the float 0.01 widened to double. Across is therefore twice that, about
    // -0.02 in z, carrying float rounding; that is why the expected value is computed from 0.01f.
    EXPECT_NEAR(across.z(), -2 * static_cast<double>(0.01f), 1e-12);  // away from the eye
    EXPECT_NEAR(across.Length(), 0.02, 1e-9);
}

// Pixels (0, 0) and (800, 600) are the viewport's top-left and bottom-right. They land on the near
// plane's corners (-w, h) and (w, -h).
TEST_F(DrawSplatTest, ADragAcrossTheViewSpansTheNearPlanesCorners) {
    m_Command.SetStartPoint(0, 0);
    m_Command.SetEndPoint(800, 600);
    m_Command.Execute();
    const CSplat s = m_Scene.GetSplatList().GetAt(0);
    const double dNear = m_Camera.GetNear();
    // The half height of the near plane is tan(fov / 2) times the near distance, with fov in
    // degrees. The half width is the aspect times h. The near plane lies at z = 5 - near because
    // the eye looks down -z from z = 5.
    const double h = std::tan(m_Camera.GetFov() * DEG2RAD / 2) * dNear;
    const double w = m_Camera.GetAspect() * h;
    const double zNear = 5 - dNear, d = static_cast<double>(0.01f);
    ExpectCorner(s, 0, -w, h, zNear + d, 1e-12);
    ExpectCorner(s, 1, w, -h, zNear + d, 1e-12);
    ExpectCorner(s, 2, w, -h, zNear - d, 1e-12);
    ExpectCorner(s, 3, -w, h, zNear - d, 1e-12);
}

// ---- Generation from marked images --------------------------------------

class GenerateSplatTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetHeadlessServices();
        // The generator reads its files under data/man/ relative to the current directory, so each
        // test points that at its own scratch folder.
        platform::SetCurrentDirectory(m_Dir.Name());
        m_Command.SetSceneManager(&m_Scene);
    }

    // Builds one view: an identity matrix and one image holding the given pixels.
    SplatInputs OneView(std::vector<Pixel> pixels) {
        SplatInputs in;
        in.matrices.push_back(fixtures::IdentityMatrix16());
        in.images.push_back(std::move(pixels));
        return in;
    }
    // Runs the generator on the inputs; returns its console output.
    std::string Run(const SplatInputs& in) {
        // Writes the data files and images, then runs. Stdout is captured around Execute so tests
        // can look for the lines naming skipped images.
        fixtures::WriteSplatInputs(m_Dir.Name(), in);
        return RunOnFiles();
    }
    std::string RunOnFiles() {
        testing::internal::CaptureStdout();
        m_Command.Execute();
        return testing::internal::GetCapturedStdout();
    }
    int Splats() { return m_Scene.GetSplatList().Size(); }
    CSplat SplatAt(int i) { return m_Scene.GetSplatList().GetAt(i); }
    // Counts the message boxes the headless services have recorded.
    size_t Boxes() { return platform::Headless().History().size(); }

    fixtures::TempFolder m_Dir;
    platform::CurrentDirectoryGuard m_Guard;  // declared after: restores first
    CMANSceneManager m_Scene;
    CIAGenerateSplatCommand m_Command;
};

// The expected positions follow x = px / 200 - 2 and y = py / 150 - 2. So (400, 300) maps to (0,
// 0) and (0, 0) maps to (-2, -2), with no flip of y. Depth runs from +0.2 to -0.2, and a tolerance
// of 0 requires exact values.
TEST_F(GenerateSplatTest, ASingleMarkerAtTheCentreGivesADepthSegmentAtTheOrigin) {
    SplatInputs in = OneView({Marker(400, 300)});
    in.matrices.push_back(fixtures::IdentityMatrix16());
    in.images.push_back({Marker(0, 0)});
    Run(in);
    ASSERT_EQ(Splats(), 2);
    // The half depth is the float 0.2 widened to double, so the exact comparison carries float
    // rounding.
    const double d = static_cast<double>(0.2f);
    const double z[4] = {d, d, -d, -d};
    for (int k = 0; k < 4; ++k) ExpectCorner(SplatAt(0), k, 0, 0, z[k], 0);
    for (int k = 0; k < 4; ++k) ExpectCorner(SplatAt(1), k, -2, -2, z[k], 0);
    EXPECT_EQ(Boxes(), 0u);
}

// Scanning row by row meets (10, 5) first and (20, 40) last; (300, 20) falls between them and does
// not widen the splat. Corner 0 is x = 10/200 - 2 = -1.95, y = 5/150 - 2, about -1.967.
TEST_F(GenerateSplatTest, TheFirstAndLastMarkersInScanOrderSpanTheSplat) {
    // (5, 30) comes after (10, 5) in scan order though it lies to the left.
    Run(OneView({Marker(300, 20), Marker(20, 40), Marker(10, 5), Marker(5, 30)}));
    ASSERT_EQ(Splats(), 1);
    const CSplat s = SplatAt(0);
    ExpectCorner(s, 0, 10 / 200.0 - 2, 5 / 150.0 - 2, 0.2);
    ExpectCorner(s, 1, 20 / 200.0 - 2, 40 / 150.0 - 2, 0.2);
    ExpectCorner(s, 2, 20 / 200.0 - 2, 40 / 150.0 - 2, -0.2);
    ExpectCorner(s, 3, 10 / 200.0 - 2, 5 / 150.0 - 2, -0.2);
}

// Blue plays no part in the marker test. Each case clears the splat list first, and the 16 by 12
// image keeps pixel (5, 6) inside it.
TEST_F(GenerateSplatTest, AMarkerHasRedZeroAndGreenNotZero) {
    struct Case {
        unsigned char r, g, b;
        bool marker;
    };
    const Case cases[] = {{0, 1, 255, true}, {0, 255, 0, true}, {1, 255, 0, false},
                          {0, 0, 255, false}, {255, 255, 255, false}};
    for (const Case& c : cases) {
        m_Scene.GetSplatList().RemoveAll();
        SplatInputs in = OneView({Pixel{5, 6, c.r, c.g, c.b}});
        in.width = 16;
        in.height = 12;
        Run(in);
        EXPECT_EQ(Splats(), c.marker ? 1 : 0) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

// Worked example: the centre marker gives q = (0, 0, 0.2). Subtracting t = (1, 2, 3) gives (-1,
// -2, -2.8). Subtracting c = (1, 0, 0) gives (-2, -2, -2.8). Scaling by 2 gives (-4, -4, -5.6).
TEST_F(GenerateSplatTest, CornersGoThroughTheInverseViewThenCentreAndScale) {
    SplatInputs in = OneView({Marker(400, 300)});
    in.matrices[0][12] = 1;  // translation (1, 2, 3) in column 3
    in.matrices[0][13] = 2;
    in.matrices[0][14] = 3;
    in.matrices[0][15] = 7;  // the 16th value is read and ignored
    in.center[0] = 1;
    in.scale = 2;
    Run(in);
    ASSERT_EQ(Splats(), 1);
    // Inverse view: q - t; then s * (p - c).
    ExpectCorner(SplatAt(0), 0, 2 * (-1 - 1), 2 * -2, 2 * (0.2 - 3));
    ExpectCorner(SplatAt(0), 2, 2 * (-1 - 1), 2 * -2, 2 * (-0.2 - 3));
}

// A count of zero is valid input: the run shows no message and adds no splats, and the image count
// stays 0.
TEST_F(GenerateSplatTest, NoViewsReadsBothFilesAndAddsNothing) {
    SplatInputs in;
    Run(in);
    EXPECT_EQ(Splats(), 0);
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_EQ(m_Command.GetImageCount(), 0);
}

// Data files that cannot be used refuse the whole run with a message.
TEST_F(GenerateSplatTest, MissingOrMalformedDataFilesRefuseTheRun) {
    struct Case {
        const char* name;
        std::string param;    // "-": no file
        std::string unitize;  // "-": no file
    };
    const std::string identity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n";
    // param.dat holds the view count, then the width and height, then 16 numbers per view.
    // unitize.dat holds the centre's three values and the scale, then the half width and half
    // height.
    const std::string good = "1\n800 600\n" + identity;
    const std::string unitize = "0 0 0 1 \n2 2 \n";
    const Case cases[] = {
        {"no param.dat", "-", unitize},
        {"no unitize.dat", good, "-"},
        {"matrix cut short", "1\n800 600\n1 0 0 0 0 1 0\n", unitize},
        {"two views, one matrix", "2\n800 600\n" + identity, unitize},
        {"negative count", "-1\n800 600\n", unitize},
        {"zero width", "1\n0 600\n" + identity, unitize},
        {"zero half width", good, "0 0 0 1 \n0 2 \n"},
        {"negative half height", good, "0 0 0 1 \n2 -2 \n"},
        {"no half sizes", good, "0 0 0 1 \n"},
        {"letters", "one\n", unitize},
        // 2 * 2^30 overflowed an int and put splats at x = -2.7e9.
        {"half width 2^30", good, "0 0 0 1 \n1073741824 2 \n"},
        {"half height beyond 2^24", good, "0 0 0 1 \n2 16777217 \n"},
        {"image beyond the pixel limit", "1\n65535 65535\n" + identity, unitize},
        {"param.dat a folder", "/", unitize},
        {"unitize.dat a device", good, "/dev/zero"},
    };
    // A fresh folder per case stops files from one case reaching the next. 1.bmp always holds a
    // marker, so only the data files can cause the refusal.
    for (const Case& c : cases) {
        fixtures::TempFolder dir;
        platform::SetCurrentDirectory(dir.Name());
        const std::string folder = dir.Name() + "/data/man/";
        // "/..." stands for a link to that folder or device.
        auto make = [&](const std::string& name, const std::string& text) {
            std::filesystem::create_directories(folder);
            // rfind('/', 0) == 0 tests whether the text starts with '/'.
            if (text.rfind('/', 0) == 0) std::filesystem::create_symlink(text, folder + name);
            else if (text != "-") fixtures::WriteTextFile(folder + name, text);
        };
        make("param.dat", c.param);
        make("unitize.dat", c.unitize);
        fixtures::WriteMarkerBmp(folder + "1.bmp", 8, 6, {Marker(4, 3)});
        // The message history is cleared per case, so exactly one box must come from this run.
        platform::Headless().ClearHistory();
        RunOnFiles();
        EXPECT_EQ(Splats(), 0) << c.name;
        EXPECT_EQ(Boxes(), 1u) << c.name;
    }
}

// Numbers read with "%d" wrapped (a count 4294967297 was one view, a width
// 4294967496 was 200) and numbers that are not finite were taken (inf in a
// matrix flattened the splat onto x = 0; nan as the scale blamed every view's
// matrix). Each refuses the run with one message naming the file and what is
// wrong, and the splats already in the scene stay as they are.
TEST_F(GenerateSplatTest, NumbersBeyondIntOrNotFiniteRefuseTheRunNamingThem) {
    struct Case {
        std::string param;
        std::string unitize;
        const char* file;    // named in the message
        const char* detail;  // and this
    };
    const std::string identity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n";
    const std::string good = "1\n8 6\n" + identity;
    const std::string unitize = "0 0 0 1 \n2 2 \n";
    // The entry replaces the sixth of the 16 matrix numbers, the position the expected message
    // names.
    auto matrixWith = [&](const std::string& entry) {
        return "1\n8 6\n1 0 0 0 0 " + entry + " 0 0 0 0 1 0 0 0 0 1\n";
    };
    const Case cases[] = {
        {"4294967297\n8 6\n" + identity, unitize, "param.dat", "视图数 4294967297 超出范围"},
        {"4294967301\n8 6\n" + identity, unitize, "param.dat", "视图数 4294967301 超出范围"},
        {"1\n4294967496 6\n" + identity, unitize, "param.dat", "图像宽度 4294967496 超出范围"},
        {"1\n8 -4294967290\n" + identity, unitize, "param.dat", "图像高度 -4294967290 超出范围"},
        {matrixWith("inf"), unitize, "param.dat", "第 1 个视图矩阵有误（第 6 个数"},
        {matrixWith("-INFINITY"), unitize, "param.dat", "第 1 个视图矩阵有误（第 6 个数"},
        {matrixWith("1e39"), unitize, "param.dat", "第 1 个视图矩阵有误（第 6 个数"},
        {matrixWith("nan"), unitize, "param.dat", "第 1 个视图矩阵有误（第 6 个数"},
        {good, "0 0 0 1 \n4294967297 2 \n", "unitize.dat", "视窗半宽 4294967297 超出范围"},
        {good, "0 0 0 1 \n2 4294967496 \n", "unitize.dat", "视窗半高 4294967496 超出范围"},
        {good, "nan 0 0 1 \n2 2 \n", "unitize.dat", "中心或比例不是单精度范围内的有限数"},
        {good, "0 0 -inf 1 \n2 2 \n", "unitize.dat", "中心或比例不是单精度范围内的有限数"},
        {good, "0 0 0 1e39 \n2 2 \n", "unitize.dat", "中心或比例不是单精度范围内的有限数"},
    };
    // A splat already in the scene must be left untouched by every refused run.
    CSplat before;
    before.m_Corners[0].Set(1, 2, 3);
    m_Scene.GetSplatList().Add(before);
    // All cases share m_Dir, so each one overwrites both data files and 1.bmp.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param + c.unitize);
        const std::string folder = m_Dir.Name() + "/data/man/";
        fixtures::WriteTextFile(folder + "param.dat", c.param);
        fixtures::WriteTextFile(folder + "unitize.dat", c.unitize);
        fixtures::WriteMarkerBmp(folder + "1.bmp", 8, 6, {Marker(4, 3)});
        platform::Headless().ClearHistory();
        RunOnFiles();
        ASSERT_EQ(Splats(), 1);
        EXPECT_TRUE(SplatAt(0).m_Corners[0] == before.m_Corners[0]);
        EXPECT_EQ(m_Command.GetImageCount(), 0);
        ASSERT_EQ(Boxes(), 1u);
        const std::string& text = platform::Headless().History()[0].text;
        // The message must contain both the file's path under data/man/ and the case's detail
        // text.
        EXPECT_NE(text.find(std::string("data/man/") + c.file), std::string::npos) << text;
        EXPECT_NE(text.find(c.detail), std::string::npos) << text;
    }
    // The same files with good numbers give their splat.
    fixtures::WriteTextFile(m_Dir.Name() + "/data/man/param.dat", good);
    // Rewriting both files with good numbers adds one splat to the one kept from before, for a
    // total of two, and shows no box.
    fixtures::WriteTextFile(m_Dir.Name() + "/data/man/unitize.dat", unitize);
    platform::Headless().ClearHistory();
    RunOnFiles();
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_EQ(Splats(), 2);
}

// An image that cannot be used is skipped with a console line; the others
// still give their splats.
TEST_F(GenerateSplatTest, UnusableImagesAreSkippedAndTheOthersUsed) {
    // Four views, each declared 80 by 60 with a marker at (40, 30).
    SplatInputs in;
    in.width = 80;
    in.height = 60;
    for (int i = 0; i < 4; ++i) {
        in.matrices.push_back(fixtures::IdentityMatrix16());
        in.images.push_back({Marker(40, 30)});
    }
    in.matrices[2] = fixtures::Matrix16{};  // singular: no inverse
    in.images.pop_back();                   // image 4 is missing
    fixtures::WriteSplatInputs(m_Dir.Name(), in);
    // Image 2 is rewritten at 40 by 30 rather than the declared 80 by 60. Skipped images only
    // print console lines, so no message box appears.
    fixtures::WriteMarkerBmp(m_Dir.Name() + "/data/man/2.bmp", 40, 30, {Marker(10, 10)});
    const std::string console = RunOnFiles();
    EXPECT_EQ(Splats(), 1);  // image 1 only
    EXPECT_NE(console.find("2.bmp"), std::string::npos) << console;
    EXPECT_NE(console.find("3.bmp"), std::string::npos) << console;
    EXPECT_NE(console.find("4.bmp"), std::string::npos) << console;
    EXPECT_EQ(Boxes(), 0u);
}

}  // namespace
