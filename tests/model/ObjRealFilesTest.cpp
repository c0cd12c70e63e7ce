// Import of the OBJ files of Debian's assimp-testmodels (installed by
// scripts/deps.sh, not kept in the repository): every file imports without a
// crash, the textured spider shows the whole MTL and picture path, and every
// imported model survives an export and a second import.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/IOLoadObj.h"
#include "model/IOSaveObj.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/Material.h"
#include "model/Texture.h"
#include "model/TextureImage.h"
#include "support/ImageFixtures.h"

namespace {

namespace fs = std::filesystem;

// Returns the first of the two install folders that exists as a directory, or an empty path when
// neither does; SetUp turns that empty path into a skip instead of a failure.
fs::path ModelsFolder()
{
    for (const char* candidate : {"/usr/share/assimp/models", "/usr/share/assimp-testmodels/models"})
        if (fs::is_directory(candidate))
            return candidate;
    return {};
}

// Lists only the .obj files directly inside folder, not in subfolders, sorted so the import order
// and the traced file names are the same on every run. A missing or unreadable folder sets error,
// which ends the loop and yields an empty list instead of throwing.
std::vector<std::string> ObjFiles(const fs::path& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".obj")
            files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Each Import owns its own scene and element managers, so every file is read with fresh numbering
// and an empty material library.
struct Import {
    CMANSceneManager scene;
    CMANBrepElementManager elements;
    bool loaded = false;

    explicit Import(const std::string& file)
    {
        CIOLoadObj reader(&scene, &elements);
        // Both streams are captured around Load and the captured text is dropped, so importer
        // chatter does not flood the test log.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        loaded = reader.Load(file.c_str());
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
    }

    // The imported solid is read from the root's first child, which is cast to a leaf; the result
    // is null when the import put no node under the root.
    CBrepSolid* Model()
    {
        if (scene.GetRoot()->GetChildren().Size() == 0)
            return nullptr;
        return static_cast<CSceneLeaf*>(scene.GetRoot()->GetChildren().GetAt(0))->GetSolid();
    }
};

class ObjRealFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Models = ModelsFolder();
        if (m_Models.empty())
            GTEST_SKIP() << "assimp-testmodels is not installed";
    }
    fs::path m_Models;
};

TEST_F(ObjRealFilesTest, EveryFileImportsAndSurvivesARoundTrip)
{
    std::vector<std::string> files = ObjFiles(m_Models / "OBJ");
    const std::vector<std::string> invalid = ObjFiles(m_Models / "invalid");
    files.insert(files.end(), invalid.begin(), invalid.end());
    ASSERT_GE(files.size(), 20u);
    fixtures::TempFolder folder;
    int imported = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Import first(file);
        CBrepSolid* model = first.Model();
        // A load that reports success must yield a model and a failed load must yield none, so
        // files from the invalid folder may fail, but only in that way.
        EXPECT_EQ(first.loaded, model != nullptr);
        if (!model)
            continue;
        ++imported;
        // Every model is written to the same name in the temporary folder, so each export
        // overwrites the one before.
        const std::string copy = folder.File("copy.obj");
        CIOSaveObj writer(&first.scene, &first.elements);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(writer.Save(copy.c_str()));
        testing::internal::GetCapturedStdout();
        Import second(copy);
        ASSERT_NE(nullptr, second.Model());
        // The round trip checks only vertex and face counts, not positions or materials.
        EXPECT_EQ(model->GetVertexList().Size(), second.Model()->GetVertexList().Size());
        EXPECT_EQ(model->GetFaceList().Size(), second.Model()->GetFaceList().Size());
    }
    // At least 15 of the 20 or more files must produce a model.
    EXPECT_GE(imported, 15);
}

// The spider names its pictures Windows-style (".\wal67ar_small.jpg"); all
// five are JPEGs that are read, resampled to power-of-two sides and linked to
// the faces of their materials.
TEST_F(ObjRealFilesTest, SpiderIsTextured)
{
    Import spider((m_Models / "OBJ" / "spider.obj").string());
    ASSERT_TRUE(spider.loaded);
    CMANMaterialManager& library = spider.elements.GetMaterialManager();
    const CDSList<CTextureImage*> images = library.GetImageList();
    ASSERT_EQ(5, images.Size());
    for (int i = 0; i < images.Size(); ++i) {
        const CTextureImage* image = images.GetAt(i);
        SCOPED_TRACE(image->GetFileName());
        EXPECT_EQ(".\\", image->GetFileName().substr(0, 2));
        ASSERT_NE(nullptr, image->GetData());
        const int w = image->GetWidth(), h = image->GetHeight();
        // w & (w - 1) is zero only when w has a single set bit, e.g. 256 & 255 = 0 but 384 & 383 =
        // 256; w > 0 is needed because 0 also passes the bit test.
        EXPECT_TRUE(w > 0 && w <= 512 && (w & (w - 1)) == 0) << w;
        EXPECT_TRUE(h > 0 && h <= 512 && (h & (h - 1)) == 0) << h;
    }
    CBrepSolid* model = spider.Model();
    ASSERT_NE(nullptr, model);
    int textured = 0;
    for (int f = 0; f < model->GetFaceList().Size(); ++f) {
        const CMaterial* material = model->GetFaceList().GetAt(f)->m_Material;
        ASSERT_NE(nullptr, material);
        // A face counts only when its material has a texture and that texture has an image, and
        // the final check requires every face to count.
        textured += material->GetTexture() && material->GetTexture()->GetImage() ? 1 : 0;
    }
    EXPECT_EQ(model->GetFaceList().Size(), textured);
}

}  // namespace
