#pragma once
// The model a reconstruction command works on: the solid of the scene root's
// first child.

class CBrepSolid;
class CMANSceneManager;

namespace recon {

// The model, or null. With bReport, a missing model (nothing loaded, or a
// first child that holds no solid) is told to the user in a message box.
CBrepSolid* FindModel(CMANSceneManager* scene, bool bReport = true);

}  // namespace recon
