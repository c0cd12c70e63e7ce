// The demo data: every writer writes a file the readers take, and the
// clouds lie on their shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "demodata/DemoData.h"
#include "demodata/DemoShapes.h"
#include "reconstruction/PointCloud.h"
#include "support/DataFolder.h"

// WriteAll writes every data set under the data folder. Each writer's file must then exist. An
// unknown set name makes Write return false.
TEST(DemoData, WritesEveryDataSetUnderTheRoot) {
    fixtures::DataFolder folder;
    std::ostringstream log;
    ASSERT_TRUE(demodata::WriteAll(folder.Folder().Path() / "data", log)) << log.str();
    for (const demodata::Writer& writer : demodata::Writers()) {
        EXPECT_TRUE(std::filesystem::exists(folder.File(std::string("data/") + writer.pName))) << writer.pName;
    }
    EXPECT_FALSE(demodata::Write(folder.Folder().Path() / "data", "no such set", log));
}

TEST(DemoData, CloudsAreReadableAndLieOnTheirShapes) {
    // The folder is set up with these four sets. The clouds are then read through
    // backslash-separated paths, each with a minimum point count.
    fixtures::DataFolder folder({"bunny.txta", "box.txta", "dragon.txta", "horse.txta"});
    const std::pair<const char*, int> clouds[] = {
        {"Data\\bunny.txta", 5000}, {"Data\\box.txta", 2000}, {"Data\\dragon.txta", 20000}, {"Data\\horse.txta", 5000}};
    for (const auto& [path, atLeast] : clouds) {
        recon::CloudFileOptions options;
        options.pPath = path;
        // Turns off the size report while reading.
        options.bReportSize = false;
        CDSList<kzVec3d> points;
        ASSERT_TRUE(recon::LoadPointCloud(options, points, nullptr)) << path;
        EXPECT_GE(points.Size(), atLeast) << path;
    }
    recon::CloudFileOptions options;
    options.pPath = "Data\\bunny.txta";
    options.bReportSize = false;
    CDSList<kzVec3d> bunny;
    ASSERT_TRUE(recon::LoadPointCloud(options, bunny, nullptr));
    // A bunny point lies on the union of the ellipsoids. It is on or outside every part (level
    // above 1 - 1e-4) and within 1e-4 of level 1 on at least one part.
    const std::vector<demodata::Ellipsoid> shape = demodata::BunnyShape();
    for (int i = 0; i < bunny.Size(); ++i) {
        const kzVec3d p = bunny.GetAt(i);
        double closest = 1e9;
        for (const demodata::Ellipsoid& part : shape) {
            EXPECT_GT(part.Level(p), 1.0 - 1e-4) << "inside a part: " << i;
            closest = std::min(closest, std::fabs(part.Level(p) - 1.0));
        }
        EXPECT_LT(closest, 1e-4) << "on no part: " << i;
    }
}
