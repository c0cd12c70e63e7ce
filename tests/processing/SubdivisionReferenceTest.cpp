// Loop and adaptive subdivision pinned to recorded results: every element of
// the manager (IDs, links, list order, empty slots), the solids' lists, the
// scene's leaves, positions, normals, texture coordinates and the console
// output, compared with files in tests/processing/reference. Numbers agree to
// 1e-12, everything else exactly, so a faster step cannot change a result
// unnoticed.
//
// After a deliberate change of results, rewrite the files with
//   GEMSURF_WRITE_REFERENCE=1 build/tests/test_processing
//       --gtest_filter='*SubdivisionReference*'
// and review their diff.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SubdivisionTestUtil.h"
#include "interaction/SubdivisionDLG.h"
#include "platform/DialogResult.h"
#include "platform/ModalDialog.h"

using namespace subdivtest;
namespace meshes = testsupport::meshes;

namespace {

std::string Id(const CBrepElement* e) {
    if (!e) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%x", e->GetID());
    return text;
}

// Numbers carry a '.' or an exponent, IDs never do: that is how the
// comparison tells them apart.
std::string Num(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17e", x);
    return text;
}

std::string Vec(const kzVec3d& v) { return Num(v.x()) + " " + Num(v.y()) + " " + Num(v.z()); }

template <class T, class Line>
void DumpList(std::ostream& out, const char* tag, CDSList<T*>& list, Line line) {
    for (int i = 0; i < list.Size(); ++i) {
        T* e = list.GetAt(i);
        out << tag << " " << i;
        if (e) line(out << " ", e);
        out << "\n";
    }
}

template <class List>
std::string Ids(List& list) {
    std::string s;
    for (int i = 0; i < list.Size(); ++i) s += " " + Id(list.GetAt(i));
    return s;
}

// The whole state a subdivision step leaves behind, one element a line.
std::string Dump(Workbench& bench, const std::string& console) {
    std::ostringstream out;
    CMANBrepElementManager& m = bench.manager;
    DumpList(out, "S", m.GetSolidList(), [](std::ostream& o, CBrepSolid* s) {
        o << Id(s) << " visible " << s->IsVisible() << "\n  faces" << Ids(s->GetFaceList())
          << "\n  edges" << Ids(s->GetEdgeList()) << "\n  vertices" << Ids(s->GetVertexList());
    });
    DumpList(out, "F", m.GetFaceList(), [](std::ostream& o, CBrepFace* f) {
        o << Id(f) << " solid " << Id(f->GetSolid()) << " loops" << Ids(f->GetLoopList())
          << " normal " << Vec(f->GetNormal());
    });
    DumpList(out, "L", m.GetLoopList(), [](std::ostream& o, CBrepLoop* l) {
        o << Id(l) << " face " << Id(l->GetFace()) << " first " << Id(l->GetFirstHalfEdge());
    });
    DumpList(out, "H", m.GetHalfEdgeList(), [](std::ostream& o, CBrepHalfEdge* h) {
        o << Id(h) << " prev " << Id(h->GetPrev()) << " next " << Id(h->GetNext()) << " vertex "
          << Id(h->GetVertex()) << " edge " << Id(h->GetEdge()) << " loop " << Id(h->GetLoop())
          << " tex " << Num(h->GetTexCoord().x) << " " << Num(h->GetTexCoord().y);
    });
    DumpList(out, "E", m.GetEdgeList(), [](std::ostream& o, CBrepEdge* e) {
        o << Id(e) << " halves " << Id(e->GetHalfEdge1()) << " " << Id(e->GetHalfEdge2())
          << " split " << e->m_SplitMark << " boundary " << e->IsBoundary();
    });
    DumpList(out, "V", m.GetVertexList(), [](std::ostream& o, CBrepVertex* v) {
        o << Id(v) << " half " << Id(v->GetHalfEdge()) << " at " << Vec(v->GetPosition())
          << " normal " << Vec(v->GetNormal());
    });
    CDSList<CSceneNode*>& children = bench.scene.GetRoot()->GetChildren();
    for (int i = 0; i < children.Size(); ++i) {
        auto* leaf = dynamic_cast<CSceneLeaf*>(children.GetAt(i));
        out << "leaf " << i << " solid " << (leaf ? Id(leaf->GetSolid()) : "?") << " visible "
            << (leaf ? leaf->IsVisible() : false) << "\n";
    }
    out << "console\n" << console;
    return out.str();
}

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

bool IsNumber(const std::string& t) { return t.find_first_of(".e") != std::string::npos; }

// Same lines; numbers within 1e-12 of each other, other tokens equal.
::testing::AssertionResult SameDump(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual), e(expected);
    std::string la, le;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreE = static_cast<bool>(std::getline(e, le));
        if (!moreA && !moreE) return ::testing::AssertionSuccess();
        if (moreA != moreE)
            return ::testing::AssertionFailure() << "line " << line << ": one side ends early";
        const std::vector<std::string> ta = Tokens(la), te = Tokens(le);
        bool same = ta.size() == te.size();
        for (size_t i = 0; same && i < ta.size(); ++i) {
            if (IsNumber(ta[i]) && IsNumber(te[i]))
                same = std::fabs(std::strtod(ta[i].c_str(), nullptr) -
                                 std::strtod(te[i].c_str(), nullptr)) <= 1e-12;
            else
                same = ta[i] == te[i];
        }
        if (!same)
            return ::testing::AssertionFailure()
                   << "line " << line << ":\n  got      " << la << "\n  recorded " << le;
    }
}

std::string ReferencePath(const std::string& name) {
    return std::string(GEMSURF_SOURCE_DIR) + "/tests/processing/reference/" + name + ".txt";
}

void CheckAgainstReference(const std::string& name, const std::string& dump) {
    const std::string path = ReferencePath(name);
    const char* write = std::getenv("GEMSURF_WRITE_REFERENCE");
    if (write && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << dump;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no reference " << path;
    std::stringstream recorded;
    recorded << in.rdbuf();
    EXPECT_TRUE(SameDump(dump, recorded.str()));
}

// Texture coordinates that differ per corner, so the split and cut corners'
// coordinates are pinned too.
void GiveTexCoords(CBrepSolid* solid) {
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    for (int f = 0; f < faces.Size(); ++f) {
        CBrepHalfEdge* first = faces.GetAt(f)->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        CBrepHalfEdge* h = first;
        int k = 0;
        do {
            const kzVec3d& p = h->GetVertex()->GetPosition();
            h->GetTexCoord() = kzVec2f(static_cast<float>(0.25 * p.x() + 0.1 * k),
                                       static_cast<float>(0.5 * p.y() + 0.01 * f));
            h = h->GetNext();
            ++k;
        } while (h != first);
    }
}

// A disc fan moved out of its plane, so no two edge points coincide and the
// border masks meet an irregular centre.
IndexedMesh BentFan() {
    IndexedMesh m = meshes::DiscFan(5);
    for (int i = 0; i < m.positions.Size(); ++i) {
        kzVec3d p = m.positions.GetAt(i);
        m.positions.SetAt(i, kzVec3d(p.x(), p.y(), 0.3 * p.x() * p.y() + 0.1 * i));
    }
    return m;
}

// Two triangles that share only their first corner: that vertex has two
// fans, and a turn around it sees one of them.
IndexedMesh Bowtie() {
    IndexedMesh m;
    m.AddPosition(0, 0, 0);
    m.AddPosition(1, 0, 0.2);
    m.AddPosition(1, 1, 0);
    m.AddPosition(-1, 0, 0.5);
    m.AddPosition(-1, -1, 0);
    m.AddFace({1, 2, 3});
    m.AddFace({1, 4, 5});
    return m;
}

struct ReferenceCase {
    const char* name;
    std::function<IndexedMesh()> make;
    int loopSteps;             // Loop steps, or 0 for one adaptive step
    float adaptiveThreshold;   // doubled face area above which a face is split
};
void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

class SubdivisionReference : public ::testing::TestWithParam<ReferenceCase> {
protected:
    void TearDown() override { platform::HeadlessDialogs().Reset(); }
};

TEST_P(SubdivisionReference, GivesTheRecordedElementsAndPositions) {
    const ReferenceCase& c = GetParam();
    Workbench bench(c.make());
    ASSERT_NE(bench.model, nullptr);
    GiveTexCoords(bench.model);
    std::string console;
    if (c.loopSteps > 0) {
        for (int step = 0; step < c.loopSteps; ++step) console += bench.Run(cmd::kSubLoop);
    } else {
        const float threshold = c.adaptiveThreshold;
        platform::HeadlessDialogs().ScriptAs<CSubdivisionDLG>([threshold](CSubdivisionDLG& d) {
            d.m_fMaxArea = threshold;
            return platform::kIdOk;
        });
        console = bench.Run(cmd::kSubAdaptive);
    }
    CheckAgainstReference(c.name, Dump(bench, console));
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, SubdivisionReference,
    ::testing::Values(
        ReferenceCase{"loop_noisy_icosahedron", [] { return meshes::NoisySphere(0, 0.2, 7); }, 1, 0},
        ReferenceCase{"loop_bent_fan_twice", BentFan, 2, 0},
        ReferenceCase{"loop_quad_cube", meshes::QuadCube, 1, 0},
        ReferenceCase{"loop_bowtie", Bowtie, 1, 0},
        ReferenceCase{"adaptive_noisy_icosahedron_some", [] { return meshes::NoisySphere(0, 0.3, 11); },
                      0, 0.9f},
        ReferenceCase{"adaptive_bent_fan_all", BentFan, 0, 0.0f}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

}  // namespace
