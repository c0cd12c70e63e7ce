/*
 * Writes the visible solids of the element manager as OBJ text. Save first runs CheckCorners,
 * which numbers vertices the same way the writers will, and it refuses the export before any file
 * is opened. Then, for each visible solid, WriteVertices stores 1-based numbers in
 * m_VertexNumbers, and WriteFaces looks them up while walking each face's loops through
 * ForEachCorner. The vertex base carries on from one solid to the next, so numbers keep counting
 * over the whole file. SaveMtl writes a separate material file straight from the material manager.
 */
#include "model/IOSaveObj.h"

#include <functional>
#include <limits>

#include "model/MANBrepElementManager.h"
#include "model/MANMaterialManager.h"
#include "model/Material.h"
#include "model/Texture.h"
#include "model/TextureImage.h"
#include "platform/Debug.h"

namespace {

// "文件" in GBK, the program's code page.
const char kObjHeader[] = "# Varnlab zq-------OBJ\xCE\xC4\xBC\xFE \n\n";
const char kMtlHeader[] = "# Varnlab zq-------MTL\xCE\xC4\xBC\xFE \n\n";

// Calls visit for every half-edge of every loop of the face, ring by ring
// from each loop's first half-edge. False, without visiting further, on a
// broken ring: a missing loop, half-edge or vertex, or a ring longer than
// limit half-edges (one that never comes round).
bool ForEachCorner(CBrepFace* face, int limit, const std::function<bool(CBrepHalfEdge*)>& visit)
{
    CDSInlineList<CBrepLoop*>& loops = face->GetLoopList();
    // All loops of the face are walked in list order, and their corners reach visit as one
    // sequence.
    for (int l = 0; l < loops.Size(); ++l) {
        CBrepLoop* loop = loops.GetAt(l);
        if (!loop || !loop->GetFirstHalfEdge())
            return false;
        CBrepHalfEdge* first = loop->GetFirstHalfEdge();
        CBrepHalfEdge* h = first;
        int steps = 0;
        // steps counts the half-edges visited. For a closed ring of 4 it reaches 4 just as h comes
        // back to first, so the limit only trips on a ring that fails to close. A visit that
        // returns false also ends the walk and makes the whole call false.
        do {
            if (!h || !h->GetVertex() || ++steps > limit || !visit(h))
                return false;
            h = h->GetNext();
        } while (h != first);
    }
    return true;
}

int CountVertices(CBrepSolid* solid)
{
    CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
    int count = 0;
    for (int v = 0; v < vertices.Size(); ++v)
        count += vertices.GetAt(v) != nullptr;
    return count;
}

// Rings longer than the manager's half-edge count never come round.
int RingLimit(CMANBrepElementManager* manager)
{
    // A null manager gives no bound, so only the visitor or a missing pointer can stop a ring.
    return manager ? manager->GetHalfEdgeList().Size() : std::numeric_limits<int>::max();
}

}  // namespace

bool CIOSaveObj::CheckCorners()
{
    // numbers persists across solids, so a corner passes when its vertex ID was listed by this
    // solid or by an earlier visible one.
    std::map<uint32_t, int> numbers;
    int base = 1;
    const int limit = RingLimit(m_pElementManager);
    CDSList<CBrepSolid*>& solids = m_pElementManager->GetSolidList();
    for (int i = 0; i < solids.Size(); ++i) {
        CBrepSolid* solid = solids.GetAt(i);
        if (!solid || !solid->IsVisible())
            continue;
        CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
        for (int v = 0; v < vertices.Size(); ++v)
            if (CBrepVertex* vertex = vertices.GetAt(v))
                numbers.emplace(vertex->GetID(), base++);
        CDSList<CBrepFace*>& faces = solid->GetFaceList();
        for (int f = 0; f < faces.Size(); ++f) {
            CBrepFace* face = faces.GetAt(f);
            if (!face)
                continue;
            // whole is also false when the ring itself is broken, so that case prints the same
            // message. The message gives the solid 1-based and the face 0-based.
            const bool whole = ForEachCorner(face, limit, [&](CBrepHalfEdge* h) {
                return numbers.count(h->GetVertex()->GetID()) > 0;
            });
            if (!whole) {
                std::printf("物体 %i 的面 %i 有一个角不在物体的顶点中，"
                            "没有导出任何内容\n", i + 1, f);
                return false;
            }
        }
    }
    return true;
}

bool CIOSaveObj::Save(const char* fileName)
{
    GS_ASSERT(m_pElementManager);
    if (!m_pElementManager || !fileName)
        return false;
    if (!CheckCorners())
        return false;
    FILE* file = std::fopen(fileName, "w");
    if (!file) {
        std::printf("The file %s was not opened\n", fileName);
        return false;
    }
    std::fputs(kObjHeader, file);
    m_nVertexBase = 1;
    m_nNormalBase = 1;
    m_VertexNumbers.clear();
    bool written = false;
    CDSList<CBrepSolid*>& solids = m_pElementManager->GetSolidList();
    for (int i = 0; i < solids.Size(); ++i) {
        CBrepSolid* solid = solids.GetAt(i);
        if (!solid || !solid->IsVisible())
            continue;
        if (written)
            std::fputs("\n", file);  // ends the previous face-count comment
        // i + 1 is the position in the whole solid list, so hidden or null solids leave gaps: with
        // solid 2 hidden, the objects are object1 and object3.
        std::fprintf(file, "g object%i \n", i + 1);
        WriteVertices(solid, file);
        WriteFaces(solid, file);
        // Advances by the non-null vertex count, so a first solid with 8 vertices is numbered 1 to
        // 8 and the next solid starts at 9.
        m_nVertexBase += CountVertices(solid);
        m_nNormalBase += m_NormalList.Size();
        written = true;
    }
    // ferror is read before fclose because the stream cannot be queried once closed; a failure
    // while flushing at close shows in fclose's own result.
    const bool streamFailed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || streamFailed) {
        std::printf("文件 %s 没有完整写入\n", fileName);
        return false;
    }
    return true;
}

void CIOSaveObj::WriteVertices(CBrepSolid* solid, FILE* file)
{
    CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
    int written = 0;
    for (int v = 0; v < vertices.Size(); ++v) {
        CBrepVertex* vertex = vertices.GetAt(v);
        if (!vertex)
            continue;
        m_VertexNumbers[vertex->GetID()] = m_nVertexBase + written++;
        const kzVec3d& p = vertex->GetPosition();
        std::fprintf(file, "v %f %f %f \n", p.x(), p.y(), p.z());
    }
    std::fprintf(file, "# %i vertices in this object!\n\n", vertices.Size());
}

void CIOSaveObj::WriteFaces(CBrepSolid* solid, FILE* file)
{
    const int limit = RingLimit(m_pElementManager);
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    m_nFaceCount = 0;
    for (int f = 0; f < faces.Size(); ++f) {
        CBrepFace* face = faces.GetAt(f);
        if (!face)
            continue;
        ++m_nFaceCount;
        // Each face line starts with a line feed and ends with a blank after its last number. The
        // line feed that closes the last face comes from the face-count comment written after the
        // loop.
        std::fputs("\nf ", file);
        // Save has checked every corner; a corner it could not number is
        // left out rather than written as vertex 0.
        ForEachCorner(face, limit, [&](CBrepHalfEdge* h) {
            const auto number = m_VertexNumbers.find(h->GetVertex()->GetID());
            if (number != m_VertexNumbers.end())
                std::fprintf(file, "%d ", number->second);
            return true;
        });
    }
    // This comment has no trailing line feed. Save adds one before the next object's g line, and
    // after the last object the file ends without one.
    std::fprintf(file, "\n# %i faces in this object ", m_nFaceCount);
}

void CIOSaveObj::WriteNormals(CBrepSolid* solid, FILE* file)
{
    // The list is reset for each solid, so duplicate normals are only dropped within one object.
    m_NormalList.RemoveAll();
    CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
    for (int v = 0; v < vertices.Size(); ++v) {
        CBrepVertex* vertex = vertices.GetAt(v);
        if (!vertex)
            continue;
        const kzVec3d normal = vertex->GetNormal();
        if (m_NormalList.Contains(normal))
            continue;
        m_NormalList.Add(normal);
        std::fprintf(file, "vn %f %f %f \n", normal.x(), normal.y(), normal.z());
    }
    std::fprintf(file, "# %i vertice normals in this object!\n\n", m_NormalList.Size());
}

void CIOSaveObj::WriteTexCoords(CBrepSolid* solid, FILE* file)
{
    const int limit = RingLimit(m_pElementManager);
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    for (int f = 0; f < faces.Size(); ++f) {
        CBrepFace* face = faces.GetAt(f);
        if (!face)
            continue;
        ForEachCorner(face, limit, [&](CBrepHalfEdge* h) {
            const kzVec2f& uv = h->GetTexCoord();
            // Writes one vt line per corner, in face and ring order, with nothing shared between
            // corners; a four-cornered face gives four lines.
            std::fprintf(file, "vt %f %f\n", uv.x, uv.y);
            return true;
        });
    }
}

bool CIOSaveObj::SaveMtl(const char* fileName)
{
    GS_ASSERT(m_pElementManager);
    if (!m_pElementManager || !fileName)
        return false;
    FILE* file = std::fopen(fileName, "w");
    if (!file) {
        std::printf("The file %s was not opened\n", fileName);
        return false;
    }
    std::fputs(kMtlHeader, file);
    CMANMaterialManager& library = m_pElementManager->GetMaterialManager();
    // Emits newmtl, then Ka, Kd and Ks in that order. It adds map_Kd only when the material has a
    // texture with an image, writing the image's file name as stored.
    auto write = [file](const CMaterial& m) {
        std::fprintf(file, "newmtl %s \n", m.GetName().c_str());
        const kzVec3f* colours[] = {&m.m_Ambient, &m.m_Diffuse, &m.m_Specular};
        const char* keys[] = {"Ka", "Kd", "Ks"};
        for (int k = 0; k < 3; ++k)
            std::fprintf(file, "  %s %f %f %f \n", keys[k], colours[k]->x(), colours[k]->y(),
                         colours[k]->z());
        const CTexture* texture = m.GetTexture();
        if (texture && texture->GetImage())
            std::fprintf(file, " map_Kd %s \n", texture->GetImage()->GetFileName().c_str());
    };
    // The default material is written ahead of the library's list, and null entries in the list
    // are skipped.
    write(*library.GetDefaultMaterial());
    const CDSList<CMaterial*> materials = library.GetMaterialList();
    for (int i = 0; i < materials.Size(); ++i)
        if (const CMaterial* material = materials.GetAt(i))
            write(*material);
    const bool streamFailed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || streamFailed) {
        std::printf("文件 %s 没有完整写入\n", fileName);
        return false;
    }
    return true;
}
