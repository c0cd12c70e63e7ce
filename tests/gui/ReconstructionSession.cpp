/*
 * Backs the reconstruction fixture. PrepareData owns a DataFolder built from the named demo sets.
 * ImportModel writes a mesh into it as model.obj, making an empty folder first if none was
 * prepared, and passes the path to ImportFile. ImportFile scripts the headless file dialog, runs
 * File > Import and returns the scene's model.
 */
#include "ReconstructionSession.h"

#include "gui/Resource.h"
#include "interaction/Workspace.h"
#include "reconstruction/ReconstructionModel.h"
#include "platform/FileDialog.h"
#include "support/TestMeshes.h"

namespace guitest {

void ReconstructionSession::TearDown() {
    // The GUI fixture is torn down while the data folder still exists; the folder goes last.
    GuiApp::TearDown();
    m_pData.reset();
}

void ReconstructionSession::PrepareData(std::initializer_list<const char*> dataSets) {
    // The old folder is released before the new one is built, so the two never exist together.
    m_pData.reset();
    m_pData = std::make_unique<fixtures::DataFolder>(dataSets);
}

CBrepSolid* ReconstructionSession::ImportModel(const testsupport::IndexedMesh& mesh) {
    if (!m_pData) PrepareData({});
    return ImportFile(m_pData->Write("model.obj", testsupport::meshes::ObjText(mesh)));
}

CBrepSolid* ReconstructionSession::ImportFile(const std::string& path) {
    platform::HeadlessFileDialog().ScriptPath(path);
    EXPECT_TRUE(Command(res::ID_IMPORT_OBJ));
    Settle();
    return Model();
}

CWorkspace* ReconstructionSession::Workspace() const { return Doc()->GetWorkspace(); }

CBrepSolid* ReconstructionSession::Model() const {
    return recon::FindModel(Workspace()->GetSceneManager(), false);
}

CGlint3DView& ReconstructionSession::Renderer() const { return View()->GetGLView(); }

}  // namespace guitest
