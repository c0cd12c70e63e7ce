// The point-cloud reader, the box normalisations and the hand-over to the
// renderer's overlay lists.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>

#include "interaction/Glint3DView.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/MessageBox.h"
#include "reconstruction/PointCloud.h"
#include "support/ConsoleCapture.h"
#include "support/DataFolder.h"
#include "support/TestMeshes.h"

using recon::CloudFileOptions;
using recon::ProjectedHandover;

namespace {

// Each test names the plain cloud file and chooses only the handover; every other field keeps its
// default.
CloudFileOptions Options(ProjectedHandover handover = ProjectedHandover::kNone) {
    CloudFileOptions options;
    options.pPath = "Data\\cloud.txta";
    options.handover = handover;
    return options;
}

// EXPECT_DOUBLE_EQ allows only a few ULPs, so values the reader rounded through float must be
// passed already converted, as in the rounding test.
void ExpectPoint(const kzVec3d& p, double x, double y, double z) {
    EXPECT_DOUBLE_EQ(p.x(), x);
    EXPECT_DOUBLE_EQ(p.y(), y);
    EXPECT_DOUBLE_EQ(p.z(), z);
}

class PointCloudFile : public ::testing::Test {
protected:
    // Resets the recorded message boxes so each test starts with an empty History(); tests that
    // loop over cases also clear it per case, because they expect exactly one message.
    void SetUp() override { platform::Headless().Reset(); }
    // Reads data/cloud.txta holding text; returns the points read.
    CDSList<kzVec3d> Read(const std::string& text, bool expectOk = true) {
        // Reads with no view, so no overlay handover happens. The EXPECT is non-fatal, so a wrong
        // return still gives back the points read for the caller's checks.
        m_Folder.Write("data/cloud.txta", text);
        CDSList<kzVec3d> points;
        EXPECT_EQ(recon::LoadPointCloud(Options(), points, nullptr), expectOk) << text;
        return points;
    }
    fixtures::DataFolder m_Folder;
};

}  // namespace

TEST_F(PointCloudFile, NormalisationExampleAndTheConsoleLine) {
    m_Folder.Write("data/cloud.txta", "3\n0 0 0\n4 0 0\n0 2 0\n");
    CDSList<kzVec3d> points;
    const std::string out = testsupport::Captured([&] {
        // An ASSERT inside the lambda only returns from the lambda, so the checks below still run
        // after a failed load.
        ASSERT_TRUE(recon::LoadPointCloud(Options(), points, nullptr));
    });
    EXPECT_EQ(out, "点云大小: 3\n");  // UTF-8, readable in the console
    // The box is x in [0, 4] and y in [0, 2], with its centre at (2, 1, 0). The scale is 2 over
    // the largest extent, 2 / 4 = 0.5, so (0, 0, 0) becomes (-2, -1, 0) * 0.5 = (-1, -0.5, 0).
    EXPECT_DOUBLE_EQ(recon::NormalizePoints(points), 0.5);
    ExpectPoint(points.GetAt(0), -1, -0.5, 0);
    ExpectPoint(points.GetAt(1), 1, -0.5, 0);
    ExpectPoint(points.GetAt(2), -1, 0.5, 0);
}

TEST_F(PointCloudFile, CountsInEveryIntegerNotation) {
    std::string records;
    for (int i = 0; i < 20; ++i) records += std::to_string(i) + " 0 0\n";
    // The count is parsed with its notation: hex 0x10 is 16, leading-zero 010 is octal 8, and a
    // plus sign is accepted. The 20 records are always more than the count, so the count alone
    // decides the size.
    const std::pair<const char*, int> cases[] = {{"0x10", 16}, {"010", 8}, {"16", 16}, {"+3", 3}};
    for (const auto& [count, expected] : cases) {
        EXPECT_EQ(Read(std::string(count) + "\n" + records).Size(), expected) << count;
    }
}

TEST_F(PointCloudFile, CoordinatesAreRoundedThroughFloatAndRecordsMayShareALine) {
    // The count shares its line with the first record. Tabs, blank lines and leading spaces are
    // all plain separators, so the second record 1e-3 -7.25 3 runs across two lines.
    const CDSList<kzVec3d> points = Read("2 0.1 0.2 0.3\t1e-3\n\n  -7.25 3\n9 9 9\n");
    ASSERT_EQ(points.Size(), 2);  // the record after the second is not read
    ExpectPoint(points.GetAt(0), static_cast<double>(0.1f), static_cast<double>(0.2f), static_cast<double>(0.3f));
    // Shows the value went through float, since 0.1f widened to double differs from the literal
    // 0.1.
    EXPECT_NE(points.GetAt(0).x(), 0.1);
    ExpectPoint(points.GetAt(1), static_cast<double>(1e-3f), -7.25, 3);
}

// A short or malformed file keeps its complete records and says so; it
// never repeats the last point to make up the count.
TEST_F(PointCloudFile, ShortAndMalformedFilesKeepTheCompleteRecords) {
    // Each text is paired with how many complete records it holds. Every case starts with 1 2 3,
    // which the loop checks as the first point.
    const std::pair<const char*, int> cases[] = {
        {"4\n1 2 3\n4 5 6\n", 2},
        {"4\n1 2 3\n4 5\n", 1},
        {"3\n1 2 3\n4 x 6\n7 8 9\n", 1},
        {"2147483647\n1 2 3\n", 1},  // a huge count ends with the file
        // Coordinates beyond single precision end the reading like bad numbers.
        {"3\n1 2 3\n1e39 0 0\n7 8 9\n", 1},
        {"2\n1 2 3\n0 -inf 0\n", 1},
        {"2\n1 2 3\n0 0 nan\n", 1},
    };
    for (const auto& [text, complete] : cases) {
        // Cleared per case so that the single message counted below belongs to this file.
        platform::Headless().ClearHistory();
        const CDSList<kzVec3d> points = Read(text);
        ASSERT_EQ(points.Size(), complete) << text;
        ExpectPoint(points.GetAt(0), 1, 2, 3);
        ASSERT_EQ(platform::Headless().History().size(), 1u) << text;
        // The warning must carry the number of complete records kept.
        EXPECT_NE(platform::Headless().History()[0].text.find("只有 " + std::to_string(complete) + " 个完整的点"),
                  std::string::npos);
    }
}

// A missing file, or one without a point, is told by name and changes
// neither the cloud nor the renderer's lists.
TEST_F(PointCloudFile, MissingOrEmptyFilesChangeNothing) {
    // The view starts with one projected point. A failed load with kResizeToCloud must leave it at
    // that size.
    CGlint3DView view;
    view.m_ProjectedPoints.Add(kzVec3d(5, 5, 5));
    for (const char* text :
         {static_cast<const char*>(nullptr), "", "0\n", "-4\n1 2 3\n", "abc\n", "1\ninf 0 0\n"}) {
        platform::Headless().ClearHistory();
        // A new folder per case, so the null case, which writes nothing, finds no file left by an
        // earlier case.
        fixtures::DataFolder folder;
        if (text) folder.Write("data/cloud.txta", text);
        CDSList<kzVec3d> points;
        points.Add(kzVec3d(1, 1, 1));
        // Every text here yields no point: no file, an empty file, a zero or negative count, a
        // non-number, or an infinite first coordinate.
        EXPECT_FALSE(recon::LoadPointCloud(Options(ProjectedHandover::kResizeToCloud), points, &view));
        // The point added before the call must survive, so a failed load does not clear the output
        // list.
        EXPECT_EQ(points.Size(), 1);
        EXPECT_EQ(view.m_ProjectedPoints.Size(), 1);
        ASSERT_EQ(platform::Headless().History().size(), 1u);
        EXPECT_NE(platform::Headless().History()[0].text.find("cloud.txta"), std::string::npos);
    }
}

// A FIFO at the fixed name (the open would wait for a writer forever) and a
// count beyond the int range (it used to wrap: 4294967298 became 2 and two
// of three points were used without a word) are refused by name; the cloud
// and the renderer's lists stay as they were. The projection model's file
// is read the same way.
TEST_F(PointCloudFile, FifosAndCountsBeyondIntChangeNothing) {
    // The projection model file puts a name token before each record and resizes the projected
    // list, so both file kinds go through the same refusals.
    CloudFileOptions model;
    model.pPath = "Data\\man.data";
    model.bNameTokens = true;
    model.handover = ProjectedHandover::kResizeToCloud;
    struct Case {
        const CloudFileOptions options;
        const char* file;
        const char* text;  // null: a FIFO
        const char* named;
    };
    // The counts lie just outside int: 2^32 + 2, 2^32 + 3 in hex sharing a line with its record,
    // INT_MIN - 1, and 2^32 + 1 in the model file.
    const Case cases[] = {
        {Options(ProjectedHandover::kResizeToCloud), "data/cloud.txta", nullptr, "cloud.txta"},
        {model, "data/man.data", nullptr, "man.data"},
        {Options(ProjectedHandover::kResizeToCloud), "data/cloud.txta", "4294967298\n1 2 3\n4 5 6\n7 8 9\n",
         "4294967298"},
        {Options(ProjectedHandover::kAppendCloud), "data/cloud.txta", "0x100000003 1 2 3\n", "0x100000003"},
        {Options(), "data/cloud.txta", "-2147483649\n1 2 3\n", "-2147483649"},
        {model, "data/man.data", "4294967297\np 1 2 3\n", "4294967297"},
    };
    CGlint3DView view;
    view.m_ProjectedPoints.Add(kzVec3d(5, 5, 5));
    for (const Case& c : cases) {
        // Tags every failure with the case's path or count, since the checks below print nothing
        // of their own.
        SCOPED_TRACE(c.named);
        platform::Headless().ClearHistory();
        fixtures::DataFolder folder;
        // mkfifo does not create parent directories, so the data folder must exist before the pipe
        // is made.
        folder.Folder().AddFolder("data");
        if (c.text)
            folder.Write(c.file, c.text);
        else
            ASSERT_EQ(::mkfifo(folder.File(c.file).c_str(), 0600), 0);
        CDSList<kzVec3d> points;
        points.Add(kzVec3d(1, 1, 1));
        EXPECT_FALSE(recon::LoadPointCloud(c.options, points, &view));
        EXPECT_EQ(points.Size(), 1);
        EXPECT_EQ(view.m_ProjectedPoints.Size(), 1);
        ASSERT_EQ(platform::Headless().History().size(), 1u);
        EXPECT_NE(platform::Headless().History()[0].text.find(c.named), std::string::npos)
            << platform::Headless().History()[0].text;
    }
}

TEST_F(PointCloudFile, NameTokensBeforeEachRecord) {
    m_Folder.Write("data/man.data", "2\nhead 1 2 3\nfoot 4 5 6\n");
    CloudFileOptions options;
    options.pPath = "Data\\man.data";
    options.bNameTokens = true;
    // bReportSize false suppresses the size line, which the empty capture below checks.
    options.bReportSize = false;
    CDSList<kzVec3d> points;
    const std::string out = testsupport::Captured([&] { ASSERT_TRUE(recon::LoadPointCloud(options, points, nullptr)); });
    EXPECT_EQ(out, "");
    ASSERT_EQ(points.Size(), 2);
    ExpectPoint(points.GetAt(1), 4, 5, 6);
}

TEST_F(PointCloudFile, HandOverToTheProjectedPointList) {
    m_Folder.Write("data/cloud.txta", "2\n1 0 0\n0 1 0\n");
    for (ProjectedHandover handover :
         {ProjectedHandover::kNone, ProjectedHandover::kAppendCloud, ProjectedHandover::kResizeToCloud}) {
        // A new view per mode, so each mode starts from the same three (7, 7, 7) entries.
        CGlint3DView view;
        for (int i = 0; i < 3; ++i) view.m_ProjectedPoints.Add(kzVec3d(7, 7, 7));
        CDSList<kzVec3d> points;
        ASSERT_TRUE(recon::LoadPointCloud(Options(handover), points, &view));
        const CDSList<kzVec3d>& projected = view.m_ProjectedPoints;
        switch (handover) {
        case ProjectedHandover::kNone:
            EXPECT_EQ(projected.Size(), 3);
            break;
        case ProjectedHandover::kAppendCloud:
            // Append adds the two cloud points after the three existing entries, so the last entry
            // is the cloud's second point.
            ASSERT_EQ(projected.Size(), 5);
            ExpectPoint(projected.GetAt(4), 0, 1, 0);
            break;
        case ProjectedHandover::kResizeToCloud:
            // Resize only sets the size to the cloud's two points: the surviving entries keep
            // their old (7, 7, 7) values and are not overwritten with cloud points.
            ASSERT_EQ(projected.Size(), 2);
            ExpectPoint(projected.GetAt(1), 7, 7, 7);
            break;
        }
    }
}

TEST(PointCloudDisplay, AppendsOrReplacesTheCloudOverlay) {
    CGlint3DView view;
    view.m_PointCloud.Add(kzVec3d(9, 9, 9));
    CDSList<kzVec3d> cloud;
    cloud.Add(kzVec3d(1, 2, 3));
    // Append keeps (9, 9, 9) and adds the cloud, giving 1 + 1 = 2; replace then leaves only the
    // cloud.
    recon::ShowPointCloud(&view, cloud, recon::CloudDisplay::kAppend);
    EXPECT_EQ(view.m_PointCloud.Size(), 2);
    recon::ShowPointCloud(&view, cloud, recon::CloudDisplay::kReplace);
    ASSERT_EQ(view.m_PointCloud.Size(), 1);
    ExpectPoint(view.m_PointCloud.GetAt(0), 1, 2, 3);
}

TEST(PointNormalisation, FlatTiedAndDegenerateSets) {
    CDSList<kzVec3d> flat;
    flat.Add(kzVec3d(0, 0, 5));
    flat.Add(kzVec3d(2, 1, 5));
    // The extents are 2, 1 and 0, so the scale is 2 / 2 = 1. The centre is (1, 0.5, 5), so (2, 1,
    // 5) maps to (1, 0.5, 0), which flattens z onto 0.
    EXPECT_DOUBLE_EQ(recon::NormalizePoints(flat), 1.0);
    ExpectPoint(flat.GetAt(1), 1, 0.5, 0);

    CDSList<kzVec3d> cube;  // dx = dy = dz
    cube.Add(kzVec3d(-3, -3, -3));
    cube.Add(kzVec3d(1, 1, 1));
    // The extent is 4 on every axis, giving a scale of 0.5. The centre is (-1, -1, -1), so (-3,
    // -3, -3) becomes (-2, -2, -2) * 0.5 = (-1, -1, -1).
    EXPECT_DOUBLE_EQ(recon::NormalizePoints(cube), 0.5);
    ExpectPoint(cube.GetAt(0), -1, -1, -1);

    // All points equal: no extent to scale, they are only moved.
    CDSList<kzVec3d> same;
    for (int i = 0; i < 3; ++i) same.Add(kzVec3d(2, -1, 4));
    EXPECT_DOUBLE_EQ(recon::NormalizePoints(same), 1.0);
    for (int i = 0; i < 3; ++i) ExpectPoint(same.GetAt(i), 0, 0, 0);

    CDSList<kzVec3d> empty;
    // An empty list has no box and returns the neutral scale 1.
    EXPECT_DOUBLE_EQ(recon::NormalizePoints(empty), 1.0);
}

// The mesh variant rounds the coordinate, the difference and the product to
// float; the optimised build must not keep the double values.
TEST(PointNormalisation, MeshIsRoundedThroughSinglePrecisionAtEachStep) {
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    testsupport::IndexedMesh mesh = testsupport::meshes::NoisySphere(1, 0.2, 7);
    for (int i = 0; i < mesh.positions.Size(); ++i) {
        const kzVec3d p = mesh.positions.GetAt(i);
        // Shrinks the sphere and moves it off the origin, with a larger z shift, so that
        // normalisation both moves and scales every vertex.
        mesh.positions.SetAt(i, kzVec3d(0.6 * p.x() + 0.1, 0.6 * p.y() + 0.1, 0.6 * p.z() + 0.3));
    }
    CBrepSolid* solid = testsupport::meshes::LoadModel(manager, scene, mesh);
    ASSERT_NE(solid, nullptr);
    // Two copies are normalised the same way, one in the default double path and one in the
    // kSingle path, to compare against the mesh.
    CDSList<kzVec3d> doubles = mesh.positions;
    CDSList<kzVec3d> singles = mesh.positions;
    const double s = recon::NormalizeMesh(solid);
    // The scale must match exactly on all three paths; only the coordinates differ.
    EXPECT_EQ(s, recon::NormalizePoints(doubles));
    EXPECT_EQ(s, recon::NormalizePoints(singles, recon::Precision::kSingle));
    bool anyDiffers = false;
    for (int i = 0; i < mesh.positions.Size(); ++i) {
        const kzVec3d p = solid->GetVertexList().GetAt(i)->GetPosition();
        const kzVec3d q = singles.GetAt(i);
        EXPECT_EQ(p.x(), q.x());
        EXPECT_EQ(p.y(), q.y());
        EXPECT_EQ(p.z(), q.z());
        // Each mesh coordinate must be exactly representable as a float, proving it was stored
        // after rounding.
        for (double c : {p.x(), p.y(), p.z()}) EXPECT_EQ(c, static_cast<double>(static_cast<float>(c)));
        anyDiffers = anyDiffers || p.x() != doubles.GetAt(i).x();
    }
    // At least one coordinate must differ from the double path, or the test could not tell the two
    // precisions apart.
    EXPECT_TRUE(anyDiffers);
    // A hand-computed vertex: float(float(float(x) - c) * s).
    const kzVec3d original = mesh.positions.GetAt(5);
    // The centre is taken in double from the unrounded x positions, as the reference for this
    // hand-computed vertex.
    double lo = original.x(), hi = original.x();
    for (int i = 0; i < mesh.positions.Size(); ++i) {
        lo = std::min(lo, mesh.positions.GetAt(i).x());
        hi = std::max(hi, mesh.positions.GetAt(i).x());
    }
    const float diff = static_cast<float>(static_cast<double>(static_cast<float>(original.x())) - (hi + lo) / 2);
    const float expected = static_cast<float>(static_cast<double>(diff) * s);
    EXPECT_EQ(solid->GetVertexList().GetAt(5)->GetPosition().x(), static_cast<double>(expected));
}
