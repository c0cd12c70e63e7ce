#pragma once
// The program with a data folder for a reconstruction menu entry: a fresh
// temporary folder, made the current directory, with the demo data sets the
// test names generated into its data/ folder, and a model imported through
// File > Import as a user would.
//
//   class EnergyFunctionEntry : public guitest::ReconstructionSession {};
//   TEST_F(EnergyFunctionEntry, ...) {
//       PrepareData({"dragon.txta", "sphere.obj"});
//       ImportFile(Data().File("data/sphere.obj"));  // or ImportModel(a mesh)
//       EXPECT_TRUE(Command(ID_ENERGY_FUNCTION));
//   }

#include <initializer_list>
#include <memory>
#include <string>

#include "GuiFixture.h"
#include "support/DataFolder.h"
#include "support/MeshFixtures.h"

class CBrepSolid;
class CGlint3DView;
class CWorkspace;

namespace guitest {

class ReconstructionSession : public GuiApp {
protected:
    void TearDown() override;

    // A fresh current folder with these demo data sets under data/.
    void PrepareData(std::initializer_list<const char*> dataSets);
    const fixtures::DataFolder& Data() const { return *m_pData; }

    // Writes mesh as model.obj into the folder and imports it from the File
    // menu; returns the model (null when the import failed).
    CBrepSolid* ImportModel(const testsupport::IndexedMesh& mesh);
    // Imports the OBJ file at path (the demo data's "data/sphere.obj", say).
    CBrepSolid* ImportFile(const std::string& path);

    CWorkspace* Workspace() const;
    // The solid of the scene root's first child, or null.
    CBrepSolid* Model() const;
    CGlint3DView& Renderer() const;

private:
    std::unique_ptr<fixtures::DataFolder> m_pData;
};

}  // namespace guitest
