#pragma once
// The material library of a workspace: creates and owns every material,
// texture and texture image, and keeps the default material that stands for
// faces naming none. Nothing is removed until the library is destroyed.

#include "math/DSList.h"
#include "model/Material.h"

class CTexture;
class CTextureImage;

class CMANMaterialManager {
public:
    CMANMaterialManager();
    ~CMANMaterialManager();
    CMANMaterialManager(const CMANMaterialManager&) = delete;
    CMANMaterialManager& operator=(const CMANMaterialManager&) = delete;

    // Deletes images, then textures, then materials, and empties the lists.
    void Clear();

    CMaterial* CreateMaterial();
    CTexture* CreateTexture();
    CTextureImage* CreateImage();
    // A new image loaded from the file; it stays in the list even when the
    // file could not be read.
    CTextureImage* LoadImage(const char* fileName);

    CMaterial* GetDefaultMaterial() { return &m_DefaultMaterial; }
    // Copies of the lists; the library keeps ownership of the objects.
    CDSList<CMaterial*> GetMaterialList() const { return m_MaterialList; }
    CDSList<CTexture*> GetTextureList() const { return m_TextureList; }
    CDSList<CTextureImage*> GetImageList() const { return m_ImageList; }

private:
    CDSList<CMaterial*> m_MaterialList;
    CDSList<CTexture*> m_TextureList;
    CDSList<CTextureImage*> m_ImageList;
    CMaterial m_DefaultMaterial;
};
