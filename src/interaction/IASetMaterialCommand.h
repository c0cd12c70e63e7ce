#pragma once
// "设置材质": takes the first selected element, makes a working material in
// the material library, copies the element's material into it, gives it to
// the element and opens the modeless material dialog on it, so that the
// dialog's slider movements show on the model at once.

#include <cstdint>

#include "interaction/IACommand.h"

class CGlint3DView;
class CMANBrepElementManager;
class CMANMaterialManager;
class CMaterial;

class CIASetMaterialCommand : public CIACommand {
public:
    CIASetMaterialCommand();
    ~CIASetMaterialCommand() override;

    // Stores the element manager and its material library.
    void SetElementManager(CMANBrepElementManager* pElementManager);
    // 0xC0000000 (faces) or 0xE0000000 (solids).
    void SetElementType(uint32_t nElementType) { m_nElementType = nElementType; }
    // The renderer; its window is the dialog's parent.
    void SetView(CGlint3DView* pView) { m_pView = pView; }

    void Execute() override;

    CMaterial* GetWorkMaterial() const { return m_pWorkMaterial; }
    CMaterial* GetElementMaterial() const { return m_pMaterial; }

private:
    CGlint3DView* m_pView;
    uint32_t m_nElementType;
    CMANBrepElementManager* m_pElementManager;
    CMANMaterialManager* m_pMaterialManager;
    CMaterial* m_pMaterial;
    CMaterial* m_pWorkMaterial;
};

// Plugs the command into the factory (ID 0x8000001) with the workspace's
// inputs; called once at start-up.
void RegisterSetMaterialCommand();
