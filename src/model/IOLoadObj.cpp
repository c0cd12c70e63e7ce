#include "model/IOLoadObj.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <vector>

#include <sys/stat.h>

#include "math/kzVec3f.h"
#include "model/MANBrepElementManager.h"
#include "model/MANMaterialManager.h"
#include "model/MANSceneManager.h"
#include "model/Material.h"
#include "model/TextureImage.h"
#include "platform/DataPath.h"
#include "platform/Debug.h"
#include "platform/LargeBlock.h"
#include "platform/RegularFile.h"
#include "platform/ReportLimit.h"

// The lines of a whole text file, read at once. Each line is handed out
// zero-terminated in place, without its line feed and the carriage returns
// before it, so the scanners see the end of the line as a zero byte.
// Reports of one MTL file, each kind held to the first hundred.
struct CIOLoadObj::MtlReports {
    platform::ReportLimit noMaterial{std::cout};
    platform::ReportLimit unsupported{std::cout};
    platform::ReportLimit unknown{std::cout};
};

class CIOLoadObj::LineReader {
public:
    LineReader() = default;
    ~LineReader() { platform::FreeLargeBlock(m_Buffer, m_Asked); }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool Open(const std::string& path)
    {
        // Only regular files: a device never ends, a FIFO blocks the open.
        FILE* file = platform::OpenRegularFile(path);
        if (!file)
            return false;
        // The file is read straight into one block of its size (a large
        // file's in large pages, see platform/LargeBlock.h); a file that
        // grows while it is read gets a larger block.
        struct stat info {};
        size_t room = 1 << 16;
        if (fstat(fileno(file), &info) == 0 && info.st_size > 0)
            room = static_cast<size_t>(info.st_size) + 1;
        Reserve(room);
        for (;;) {
            if (m_End + 1 >= m_Size) {
                // Full: a larger block only when the file goes on.
                const int more = std::fgetc(file);
                if (more == EOF)
                    break;
                Reserve(m_Size * 2);
                m_Buffer[m_End++] = static_cast<char>(more);
            }
            const size_t got = std::fread(m_Buffer + m_End, 1, m_Size - 1 - m_End, file);
            if (got == 0)
                break;
            m_End += got;
        }
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        m_Buffer[m_End] = '\0';
        return !failed;
    }

    // Skips white space (so blank lines vanish), then takes the next line;
    // null at the end of the file.
    const char* Next()
    {
        while (m_Pos < m_End && std::isspace(static_cast<unsigned char>(m_Buffer[m_Pos])))
            ++m_Pos;
        if (m_Pos >= m_End)
            return nullptr;
        char* start = m_Buffer + m_Pos;
        const void* feed = std::memchr(start, '\n', m_End - m_Pos);
        const size_t lineEnd = feed ? static_cast<const char*>(feed) - m_Buffer : m_End;
        m_Pos = feed ? lineEnd + 1 : m_End;
        size_t end = lineEnd;
        while (end > static_cast<size_t>(start - m_Buffer) && m_Buffer[end - 1] == '\r')
            --end;
        m_Buffer[end] = '\0';
        return start;
    }

    // What the lines ahead hold, roughly, so that the lists can be given
    // their room once: position lines, face lines, and a bound on the
    // corners of the face lines (each takes a digit and a blank at least).
    struct Counts {
        long long positions = 0;
        long long faces = 0;
        long long corners = 0;
    };
    Counts CountAhead() const
    {
        Counts counts;
        size_t pos = m_Pos;
        for (;;) {
            while (pos < m_End && std::isspace(static_cast<unsigned char>(m_Buffer[pos])))
                ++pos;
            if (pos >= m_End)
                return counts;
            const void* feed = std::memchr(m_Buffer + pos, '\n', m_End - pos);
            const size_t end = feed ? static_cast<const char*>(feed) - m_Buffer : m_End;
            const char c = m_Buffer[pos];
            if ((c == 'v' || c == 'V') && m_Buffer[pos + 1] == ' ') {
                ++counts.positions;
            } else if (c == 'f' || c == 'F') {
                ++counts.faces;
                counts.corners += static_cast<long long>(end - pos) / 2;
            }
            pos = end;
        }
    }

private:
    // A block of at least `size` bytes holding what was read so far.
    void Reserve(size_t size)
    {
        char* bigger = static_cast<char*>(platform::AllocateLargeBlock(size));
        if (m_End > 0)
            std::memcpy(bigger, m_Buffer, m_End);
        platform::FreeLargeBlock(m_Buffer, m_Asked);
        m_Buffer = bigger;
        m_Asked = size;
        m_Size = platform::LargeBlockSize(size);
    }

    char* m_Buffer = nullptr;
    size_t m_Asked = 0;  // as asked of AllocateLargeBlock
    size_t m_Size = 0;   // usable bytes
    size_t m_Pos = 0;
    size_t m_End = 0;    // bytes read; a zero byte follows them
};

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

void SkipBlanks(const char* line, int& pos)
{
    while (IsBlank(line[pos]))
        ++pos;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The folder part of a file name ("" for a bare name: the current folder).
std::string FolderOf(const std::string& fileName)
{
    const size_t slash = fileName.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : fileName.substr(0, slash);
}

// A keyword that may stand only inside a material entry.
void ReportNoMaterial(int lineNumber, const std::string& key)
{
    std::cout << "第 " << lineNumber << " 行: " << key
              << " 出现在任何 newmtl 之前，已忽略" << std::endl;
}

void ReportUnknown(int lineNumber, int pos)
{
    std::cout << "Unknow token! Line: " << lineNumber << ",Index: " << pos << std::endl;
}

// A number of 39 digits or "3e38" sums to infinity in single precision; such
// a model would normalise to NaN, so the file is refused.
bool RefuseNotFinite(int lineNumber)
{
    std::cout << "第 " << lineNumber
              << " 行: 坐标超出单精度范围，文件没有导入"
              << std::endl;
    return false;
}

// Whether the coordinate at pos is a word that C libraries and exporters
// write for a value that is not finite: "inf", "-Infinity", "NaN",
// "-nan(ind)", in any case, known by its first three letters as strtof knows
// it. ReadFloat takes such a word for 0 and stops before it, so the rest of
// the line would read as 0 as well.
bool IsNotFiniteWord(const char* line, int pos)
{
    SkipBlanks(line, pos);
    if (line[pos] == '-' || line[pos] == '+')
        ++pos;
    auto startsWith = [&](const char* word) {
        // A zero byte differs from every letter: the end of the line stops it.
        for (int i = 0; word[i] != '\0'; ++i)
            if (std::tolower(static_cast<unsigned char>(line[pos + i])) != word[i])
                return false;
        return true;
    };
    return startsWith("inf") || startsWith("nan");
}

// The refusal of such a word, quoting it (its first 40 characters).
bool RefuseNotFiniteWord(int lineNumber, const char* line, int pos)
{
    std::string word = CIOLoadObj::ReadToken(line, pos);
    constexpr size_t kMaxQuoted = 40;
    if (word.size() > kMaxQuoted)
        word = word.substr(0, kMaxQuoted) + "...";
    std::cout << "第 " << lineNumber << " 行: 坐标 " << word
              << " 不是有限数，文件没有导入" << std::endl;
    return false;
}

// Reads the count coordinates of a v, vn or vt line; false, after a refusal
// naming the line, when one of them is not finite.
bool ReadCoordinates(const char* line, int& pos, int lineNumber, float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (IsNotFiniteWord(line, pos))
            return RefuseNotFiniteWord(lineNumber, line, pos);
        values[i] = CIOLoadObj::ReadFloat(line, pos);
    }
    if (!std::all_of(values, values + count, [](float v) { return std::isfinite(v); }))
        return RefuseNotFinite(lineNumber);
    return true;
}

}  // namespace

bool CIOLoad::Load(const char*)
{
    return false;
}

// ---- Scanners ---------------------------------------------------------------

float CIOLoadObj::ReadFloat(const char* line, int& pos)
{
    SkipBlanks(line, pos);
    bool negative = false;
    if (line[pos] == '-') {
        negative = true;
        ++pos;
    } else if (line[pos] == '+') {
        ++pos;
    }
    float whole = 0.0f;
    for (; IsDigit(line[pos]); ++pos)
        whole = whole * 10.0f + static_cast<float>(line[pos] - '0');
    float fraction = 0.0f;
    if (line[pos] == '.') {
        ++pos;
        int digits = 0;
        for (; IsDigit(line[pos]); ++pos, ++digits)
            fraction = fraction * 10.0f + static_cast<float>(line[pos] - '0');
        for (int i = 0; i < digits; ++i)
            fraction = fraction / 10.0f;
    }
    float value = whole + fraction;
    if (line[pos] == 'e' || line[pos] == 'E') {
        ++pos;
        if (line[pos] == '+')
            ++pos;
        const int exponent = ReadInt(line, pos);
        // Once the value is 0 or infinite, further steps cannot change it.
        for (int i = 0; i < exponent && value != 0.0f && !std::isinf(value); ++i)
            value = value * 10.0f;
        for (int i = 0; i > exponent && value != 0.0f && !std::isinf(value); --i)
            value = value / 10.0f;
    }
    return negative ? -value : value;
}

int CIOLoadObj::ReadInt(const char* line, int& pos)
{
    SkipBlanks(line, pos);
    bool negative = false;
    if (line[pos] == '-') {
        negative = true;
        ++pos;
    }
    // Accumulated in 64 bits and held just past the int range, so that any
    // digit string gives a defined value that the clamp below brings back.
    constexpr long long kCap = std::numeric_limits<int>::max() + 1LL;
    long long value = 0;
    for (; IsDigit(line[pos]); ++pos)
        value = std::min(value * 10 + (line[pos] - '0'), kCap);
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

char CIOLoadObj::ReadChar(const char* line, int& pos)
{
    const char c = line[pos];
    if (c != '\0')
        ++pos;
    return c;
}

std::string CIOLoadObj::ReadToken(const char* line, int& pos)
{
    SkipBlanks(line, pos);
    const int start = pos;
    while (line[pos] != '\0' && !IsBlank(line[pos]) && line[pos] != '\n')
        ++pos;
    return std::string(line + start, line + pos);
}

// ---- OBJ --------------------------------------------------------------------

bool CIOLoadObj::Load(const char* fileName)
{
    return ParseObj(fileName) && CanBuild() && Build() != nullptr;
}

bool CIOLoadObj::ParseObj(const char* fileName)
{
    m_strFolder = FolderOf(fileName ? fileName : "");
    LineReader reader;
    if (!fileName || !reader.Open(fileName)) {
        std::cout << "Cannot open file!!" << std::endl;
        return false;
    }
    // Room for the lists at once: filled by doubling, each would be copied
    // into fresh memory about twice its size.
    const LineReader::Counts ahead = reader.CountAhead();
    platform::ReserveLarge(m_Positions, m_Positions.Size() + ahead.positions);
    platform::ReserveLarge(m_CornersPerFace, m_CornersPerFace.Size() + ahead.faces);
    platform::ReserveLarge(m_MaterialNumbers, m_MaterialNumbers.Size() + ahead.faces);
    platform::ReserveLarge(m_VertexIndices, m_VertexIndices.Size() + ahead.corners);
    m_nUsemtl = 0;
    m_bUsemtlSeen = false;
    platform::ReportLimit unknown(std::cout);
    int lineNumber = 0;
    while (const char* line = reader.Next()) {
        ++lineNumber;
        int pos = 0;
        switch (static_cast<unsigned char>(line[0])) {
        case '#':
        case 'g':
        case 0xFF:
            break;
        case 'v':
        case 'V': {
            const char kind = line[1];
            pos = 2;
            if (kind == 'n' || kind == 'N' || kind == ' ') {
                float xyz[3];
                if (!ReadCoordinates(line, pos, lineNumber, xyz, 3))
                    return false;
                (kind == ' ' ? m_Positions : m_Normals).Add(kzVec3d(xyz[0], xyz[1], xyz[2]));
            } else if (kind == 't' || kind == 'T') {
                float uv[2];
                if (!ReadCoordinates(line, pos, lineNumber, uv, 2))
                    return false;
                m_TexCoords.Add(kzVec2f(uv[0], uv[1]));
            } else if (unknown.Take()) {
                ReportUnknown(lineNumber, 0);
            }
            break;
        }
        case 'f':
        case 'F':
            ParseFace(line, reader);
            break;
        case 'u':
        case 'U':
            // usemtl, known by its first letter; the name follows its six letters.
            ++m_nUsemtl;
            pos = std::min<int>(6, static_cast<int>(std::strlen(line)));
            m_MaterialNames[m_nUsemtl] = ReadToken(line, pos);
            m_bUsemtlSeen = true;
            break;
        case 'm':
            // mtllib, likewise.
            pos = std::min<int>(6, static_cast<int>(std::strlen(line)));
            ParseMtl(ReadToken(line, pos).c_str());
            break;
        default:
            if (unknown.Take())
                ReportUnknown(lineNumber, 0);
            break;
        }
    }
    return true;
}

// Corners v, v/t, v//n and v/t/n separated by blanks. A backslash right after
// the 'f' puts the corners on the next line.
void CIOLoadObj::ParseFace(const char* line, LineReader& reader)
{
    bool hasNormal = false;
    int normal = 0;
    int corners = 0;
    int pos = 1;
    SkipBlanks(line, pos);
    if (line[pos] == '\\') {
        line = reader.Next();
        if (!line)
            line = "";
        pos = 0;
    }
    while (line[pos] != '\0') {
        const int vertex = ReadInt(line, pos);
        bool hasTexIndex = false;
        int texIndex = 0;
        if (line[pos] == '/' && line[pos + 1] == '/') {
            pos += 2;
            normal = ReadInt(line, pos);
            hasNormal = true;
        } else if (ReadChar(line, pos) == '/') {
            texIndex = ReadInt(line, pos);
            hasTexIndex = true;
            if (ReadChar(line, pos) == '/') {
                normal = ReadInt(line, pos);
                hasNormal = true;
            }
        }
        // Texture indices stay one per corner from the first corner that
        // gives one: corners without one get 0 (no texture coordinate).
        if (hasTexIndex || m_TexCoordIndices.Size() > 0) {
            while (m_TexCoordIndices.Size() < m_VertexIndices.Size())
                m_TexCoordIndices.Add(0);
            m_TexCoordIndices.Add(texIndex);
        }
        m_VertexIndices.Add(vertex);
        if (hasNormal)
            m_NormalIndices.Add(normal);
        ++corners;
        SkipBlanks(line, pos);
    }
    m_CornersPerFace.Add(corners);
    m_MaterialNumbers.Add(m_nUsemtl);
}

// ---- MTL --------------------------------------------------------------------

void CIOLoadObj::ParseMtl(const char* fileName)
{
    GS_ASSERT(m_pElementManager);
    if (!m_pElementManager || !fileName)
        return;
    // A library named again is read once per import: reading it again
    // would only make its materials again (10,000 mtllib lines gave 10^7).
    // The name as written is checked first: resolving it searches folders.
    if (!m_MtlNamesRead.insert(fileName).second)
        return;
    const std::string path = platform::ResolveDataPath(fileName, m_strFolder);
    if (!m_MtlFilesRead.insert(path).second)
        return;
    LineReader reader;
    if (!reader.Open(path)) {
        std::cout << "Cannot open file!!" << fileName << std::endl;
        return;
    }
    MtlReports reports;
    CMaterial* current = nullptr;
    int lineNumber = 0;
    while (const char* line = reader.Next())
        ParseMtlLine(line, ++lineNumber, current, reports);
}

void CIOLoadObj::ParseMtlLine(const char* line, int lineNumber, CMaterial*& current,
                              MtlReports& reports)
{
    static const char* const kReported[] = {"map_Ks", "map_Ka", "map_d", "map_Bump",
                                            "illum",  "d",      "Ns",    "Ni"};
    CMANMaterialManager& library = m_pElementManager->GetMaterialManager();
    int pos = 0;
    const std::string key = ReadToken(line, pos);
    if (key == "newmtl") {
        const std::string name = ReadToken(line, pos);
        current = library.CreateMaterial();
        current->SetName(name);
    } else if (key == "Ka" || key == "Kd" || key == "Ks") {
        if (!current) {
            if (reports.noMaterial.Take())
                ReportNoMaterial(lineNumber, key);
            return;
        }
        const float r = ReadFloat(line, pos);
        const float g = ReadFloat(line, pos);
        const float b = ReadFloat(line, pos);
        kzVec3f& colour = key == "Ka"   ? current->m_Ambient
                          : key == "Kd" ? current->m_Diffuse
                                        : current->m_Specular;
        colour = kzVec3f(r, g, b);
    } else if (key == "map_Kd") {
        if (!current) {
            if (reports.noMaterial.Take())
                ReportNoMaterial(lineNumber, key);
            return;
        }
        const std::string file = ReadToken(line, pos);
        m_TextureFiles[current->GetName()] = file;
        if (IsNewPicture(file))
            library.CreateImage()->LoadImage(file.c_str(), m_strFolder);
        m_bMapKdSeen = true;
    } else if (key == "#") {
    } else if (std::find(std::begin(kReported), std::end(kReported), key) != std::end(kReported)) {
        if (reports.unsupported.Take())
            std::cout << "Line: " << lineNumber << "----Token: " << key << std::endl;
    } else if (reports.unknown.Take()) {
        ReportUnknown(lineNumber, pos);
    }
}

// A picture name is tried once per import, loaded or not: a picture that
// failed keeps no name in the library, so asking the library alone would load
// it again for every line naming it. The library's names are taken once.
bool CIOLoadObj::IsNewPicture(const std::string& fileName)
{
    if (!m_bPicturesListed) {
        const CDSList<CTextureImage*> images = m_pElementManager->GetMaterialManager().GetImageList();
        for (int i = 0; i < images.Size(); ++i)
            if (const CTextureImage* image = images.GetAt(i))
                m_PicturesTried.insert(image->GetFileName());
        m_bPicturesListed = true;
    }
    return m_PicturesTried.insert(fileName).second;
}

bool CIOLoadObj::IsTextureLoaded(const std::string& fileName)
{
    GS_ASSERT(m_pElementManager);
    if (!m_pElementManager)
        return false;
    const CDSList<CTextureImage*> images = m_pElementManager->GetMaterialManager().GetImageList();
    for (int i = 0; i < images.Size(); ++i) {
        const CTextureImage* image = images.GetAt(i);
        GS_ASSERT(image);
        if (image && image->GetFileName() == fileName)
            return true;
    }
    return false;
}

// ---- Build ------------------------------------------------------------------

bool CIOLoadObj::CanBuild()
{
    GS_ASSERT(m_pElementManager);
    if (!m_pElementManager)
        return false;
    if (m_Positions.Size() == 0) {
        std::cout << "文件中没有顶点，没有建立模型" << std::endl;
        return false;
    }
    // The plain builder takes no texture coordinates; the material builders do.
    return m_pElementManager->CanBuild(m_Positions, m_VertexIndices, m_CornersPerFace,
                                       m_bUsemtlSeen ? &m_TexCoords : nullptr,
                                       m_bUsemtlSeen ? &m_TexCoordIndices : nullptr);
}

CBrepSolid* CIOLoadObj::Build()
{
    GS_ASSERT(m_pElementManager && m_pSceneManager);
    if (!m_pElementManager || !m_pSceneManager)
        return nullptr;
    if (!CanBuild())
        return nullptr;
    CMANBrepElementManager& manager = *m_pElementManager;
    CBrepSolid* solid = nullptr;
    if (!m_bUsemtlSeen)
        solid = manager.BuildSolidWithMaterial(m_Positions, m_VertexIndices, m_CornersPerFace, false);
    else if (!m_bMapKdSeen)
        solid = manager.BuildSolidWithMaterials(m_Positions, m_VertexIndices, m_CornersPerFace,
                                                m_TexCoords, m_TexCoordIndices, m_MaterialNumbers,
                                                m_MaterialNames, false);
    else
        solid = manager.BuildSolidWithTextures(m_Positions, m_VertexIndices, m_CornersPerFace,
                                               m_TexCoords, m_TexCoordIndices, m_MaterialNumbers,
                                               m_MaterialNames, m_TextureFiles, false);
    if (!solid)
        return nullptr;  // the builder has said why; nothing was made

    CSceneLeaf* leaf = m_pSceneManager->CreateLeaf();
    leaf->SetSolid(solid);
    const bool fits = solid->CheckConsistency();
    std::cout << "Solid fits Euler formular: " << (fits ? "true" : "false") << std::endl;
    solid->UpdateNormals();
    float cx = 0, cy = 0, cz = 0;
    manager.NormalizeSolid(solid, &cx, &cy, &cz);
    m_pSceneManager->GetRoot()->AddChild(leaf);
    return solid;
}
