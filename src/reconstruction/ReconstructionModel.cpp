/*
 * Finds the solid held by the first child of the scene root, and can report a missing one on the
 * console and in a message box.
 */
#include "reconstruction/ReconstructionModel.h"

#include <iostream>

#include "model/MANSceneManager.h"
#include "model/SceneNode.h"
#include "platform/MessageBox.h"

namespace recon {

CBrepSolid* FindModel(CMANSceneManager* scene, bool bReport) {
    CSceneGroup* root = scene ? scene->GetRoot() : nullptr;
    CBrepSolid* solid = nullptr;
    if (root && root->GetChildren().Size() > 0) {
        // Only the first child is checked. A null scene, an empty root or a first child that is
        // not a leaf all give null.
        auto* leaf = dynamic_cast<CSceneLeaf*>(root->GetChildren().GetAt(0));
        solid = leaf ? leaf->GetSolid() : nullptr;
    }
    if (!solid && bReport) {
        const char text[] = "没有可处理的模型: 请先导入模型。";
        std::cout << text << '\n';
        platform::AppMessageBox(text);
    }
    return solid;
}

}  // namespace recon
