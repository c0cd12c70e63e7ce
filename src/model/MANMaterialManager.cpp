/*
 * Allocates materials, textures and texture images on demand, records each in its own list, and
 * deletes them all in Clear, which the destructor also calls. Clear empties the lists, so calling
 * it again deletes nothing twice.
 */
#include "model/MANMaterialManager.h"

#include "model/Texture.h"
#include "model/TextureImage.h"

CMANMaterialManager::CMANMaterialManager() {
    // The default material is held by value and never enters the material list, so Clear leaves it
    // in place.
    m_DefaultMaterial.SetName("Default_Mat");
}

CMANMaterialManager::~CMANMaterialManager() { Clear(); }

void CMANMaterialManager::Clear() {
    // Materials point to textures and textures to images without owning
    // them, so each object is deleted exactly once from its own list.
    for (int i = 0; i < m_ImageList.Size(); ++i) delete m_ImageList.GetAt(i);
    for (int i = 0; i < m_TextureList.Size(); ++i) delete m_TextureList.GetAt(i);
    for (int i = 0; i < m_MaterialList.Size(); ++i) delete m_MaterialList.GetAt(i);
    m_MaterialList.RemoveAll();
    m_TextureList.RemoveAll();
    m_ImageList.RemoveAll();
}

// The caller gets a raw pointer but must not delete it; the manager deletes it in Clear.
CMaterial* CMANMaterialManager::CreateMaterial() {
    CMaterial* material = new CMaterial;
    m_MaterialList.Add(material);
    return material;
}

CTexture* CMANMaterialManager::CreateTexture() {
    CTexture* texture = new CTexture;
    m_TextureList.Add(texture);
    return texture;
}

CTextureImage* CMANMaterialManager::CreateImage() {
    CTextureImage* image = new CTextureImage;
    m_ImageList.Add(image);
    return image;
}

CTextureImage* CMANMaterialManager::LoadImage(const char* fileName) {
    CTextureImage* image = CreateImage();
    image->LoadImage(fileName);
    return image;
}
