// Material library: defaults, copies, shared textures and images.

#include "ModelTestUtil.h"
#include "model/MANMaterialManager.h"
#include "model/Texture.h"
#include "model/TextureImage.h"

namespace {

// Exact comparison: the colours are expected to hold exactly the floats assigned to them.
void ExpectColour(const kzVec3f& c, float r, float g, float b) {
    EXPECT_EQ(c.x(), r);
    EXPECT_EQ(c.y(), g);
    EXPECT_EQ(c.z(), b);
}

}  // namespace

TEST(MaterialManager, NewLibraryHasOnlyTheDefaultMaterial) {
    CMANMaterialManager lib;
    // A new library lists no material: the default material is held apart from the list.
    EXPECT_EQ(lib.GetMaterialList().Size(), 0);
    EXPECT_EQ(lib.GetTextureList().Size(), 0);
    EXPECT_EQ(lib.GetImageList().Size(), 0);
    CMaterial* d = lib.GetDefaultMaterial();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetName(), "Default_Mat");
    ExpectColour(d->m_Ambient, 1, 1, 1);
    ExpectColour(d->m_Diffuse, 1, 1, 1);
    ExpectColour(d->m_Specular, 0.75f, 0.75f, 0.75f);
    ExpectColour(d->m_Emissive, 0, 0, 0);
    EXPECT_EQ(d->m_Shininess, 40.0f);
    EXPECT_EQ(d->m_Alpha, 1.0f);
    EXPECT_EQ(d->GetTexture(), nullptr);

    // A new material starts with an empty name and the same specular as the default material.
    CMaterial* m = lib.CreateMaterial();
    EXPECT_EQ(m->GetName(), "");
    ExpectColour(m->m_Specular, 0.75f, 0.75f, 0.75f);
    ASSERT_EQ(lib.GetMaterialList().Size(), 1);
    EXPECT_EQ(lib.GetMaterialList().GetAt(0), m) << "the default material is not listed";
}

TEST(MaterialManager, SameNamedMaterialsBothStay) {
    CMANMaterialManager lib;
    lib.CreateMaterial()->SetName("wood");
    lib.CreateMaterial()->SetName("wood");
    // GetMaterialList returns a copy, so clearing it leaves the library untouched.
    CDSList<CMaterial*> list = lib.GetMaterialList();
    ASSERT_EQ(list.Size(), 2);
    EXPECT_NE(list.GetAt(0), list.GetAt(1));
    list.RemoveAll();
    EXPECT_EQ(lib.GetMaterialList().Size(), 2) << "the getter hands out a copy";
}

TEST(MaterialManager, AssignmentCopiesEverythingAndSharesTheTexture) {
    CMANMaterialManager lib;
    CMaterial* src = lib.CreateMaterial();
    src->SetName("brass");
    src->m_Ambient = kzVec3f(0.1f, 0.2f, 0.3f);
    src->m_Diffuse = kzVec3f(0.4f, 0.5f, 0.6f);
    src->m_Specular = kzVec3f(0.7f, 0.8f, 0.9f);
    src->m_Emissive = kzVec3f(0.01f, 0.02f, 0.03f);
    src->m_Shininess = 12.5f;
    src->m_Alpha = 0.25f;
    CTexture* texture = lib.CreateTexture();
    texture->SetImage(lib.CreateImage());
    src->SetTexture(texture);

    CMaterial* dst = lib.CreateMaterial();
    *dst = *src;
    EXPECT_EQ(dst->GetName(), "brass");
    ExpectColour(dst->m_Ambient, 0.1f, 0.2f, 0.3f);
    ExpectColour(dst->m_Diffuse, 0.4f, 0.5f, 0.6f);
    ExpectColour(dst->m_Specular, 0.7f, 0.8f, 0.9f);
    ExpectColour(dst->m_Emissive, 0.01f, 0.02f, 0.03f);
    EXPECT_EQ(dst->m_Shininess, 12.5f);
    EXPECT_EQ(dst->m_Alpha, 0.25f);
    EXPECT_EQ(dst->GetTexture(), texture);
    // Destroying the library deletes the shared texture and its image once
    // (the sanitizer build checks there is no double deletion).
}

TEST(MaterialManager, TexturesStartWithNearestFiltersAndNoImage) {
    CTexture t;
    EXPECT_EQ(t.m_MinFilter, 0x2600u);
    EXPECT_EQ(t.m_MagFilter, 0x2600u);
    EXPECT_EQ(t.m_Value, 1.0f);
    EXPECT_EQ(t.GetImage(), nullptr);
    // GetTextureName returns a reference, so assigning to it changes the stored name.
    t.GetTextureName() = 7;
    EXPECT_EQ(t.GetTextureName(), 7u);
}

TEST(MaterialManager, UnreadablePictureStillAddsAnImage) {
    CMANMaterialManager lib;
    // A picture that cannot be read still adds an image entry, with null pixel data, so callers
    // must check GetData.
    CTextureImage* image = lib.LoadImage("no/such/picture.bmp");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(lib.GetImageList().Size(), 1);
    EXPECT_EQ(lib.GetImageList().GetAt(0), image);
    EXPECT_EQ(image->GetData(), nullptr);
}
