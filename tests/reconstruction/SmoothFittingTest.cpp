// Fitting the model as a Loop control mesh and smoothing it by energy: the
// gathered patch order, the systems, the fixed point on a model's own limit
// surface, and the check and dump files.

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demodata/LoopTableData.h"
#include "math/Matrix.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "reconstruction/IASmoothCommand.h"
#include "support/ConsoleCapture.h"
#include "support/DataFolder.h"
#include "support/TestMeshes.h"

namespace {

using testsupport::IndexedMesh;

// Every triangle cut into four at its edge midpoints, the new points pushed
// out to the unit sphere: the old vertices keep their valence, the new ones
// get 6, so every patch has at most one extraordinary corner.
IndexedMesh SplitIntoFour(const IndexedMesh& mesh) {
    IndexedMesh out;
    out.positions = mesh.positions;
    std::map<std::pair<int, int>, int> middle;
    auto mid = [&](int a, int b) {
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        auto it = middle.find(key);
        if (it != middle.end()) return it->second;
        kzVec3d p = 0.5 * (out.positions.GetAt(a - 1) + out.positions.GetAt(b - 1));
        p.Normalize();
        out.positions.Add(p);
        return middle[key] = out.positions.Size();
    };
    for (int f = 0; f < mesh.cornersPerFace.Size(); ++f) {
        const int a = mesh.corners.GetAt(3 * f), b = mesh.corners.GetAt(3 * f + 1), c = mesh.corners.GetAt(3 * f + 2);
        const int ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        out.AddFace({a, ab, ca});
        out.AddFace({b, bc, ab});
        out.AddFace({c, ca, bc});
        out.AddFace({ab, bc, ca});
    }
    return out;
}

// Loop subdivision of a closed triangle mesh written out plainly (Loop's
// weights, beta(n) = (5/8 - (3/8 + cos(2 pi / n) / 4)^2) / n), keeping the
// midpoint vertex of every edge of the level before.
struct LoopLevel {
    std::vector<kzVec3d> positions;
    std::vector<std::array<int, 3>> faces;
    std::map<std::pair<int, int>, int> midpoint;  // edge of the level before -> vertex
};

double LoopBeta(int n) {
    const double t = 3.0 / 8.0 + std::cos(2.0 * std::acos(-1.0) / n) / 4.0;
    return (5.0 / 8.0 - t * t) / n;
}

std::pair<int, int> Key(int a, int b) { return std::make_pair(std::min(a, b), std::max(a, b)); }

std::vector<std::vector<int>> Neighbours(const LoopLevel& level) {
    std::vector<std::vector<int>> ring(level.positions.size());
    for (const auto& f : level.faces)
        for (int k = 0; k < 3; ++k) {
            std::vector<int>& r = ring[f[k]];
            if (std::find(r.begin(), r.end(), f[(k + 1) % 3]) == r.end()) r.push_back(f[(k + 1) % 3]);
        }
    return ring;
}

LoopLevel Subdivide(const LoopLevel& coarse) {
    const std::vector<std::vector<int>> ring = Neighbours(coarse);
    std::map<std::pair<int, int>, std::vector<int>> opposite;
    for (const auto& f : coarse.faces)
        for (int k = 0; k < 3; ++k) opposite[Key(f[k], f[(k + 1) % 3])].push_back(f[(k + 2) % 3]);
    LoopLevel fine;
    for (size_t i = 0; i < coarse.positions.size(); ++i) {
        const int n = static_cast<int>(ring[i].size());
        const double beta = LoopBeta(n);
        kzVec3d p = (1.0 - n * beta) * coarse.positions[i];
        for (int q : ring[i]) p += beta * coarse.positions[q];
        fine.positions.push_back(p);
    }
    for (const auto& [edge, far] : opposite) {
        fine.midpoint[edge] = static_cast<int>(fine.positions.size());
        fine.positions.push_back(0.375 * (coarse.positions[edge.first] + coarse.positions[edge.second]) +
                                 0.125 * (coarse.positions[far[0]] + coarse.positions[far[1]]));
    }
    for (const auto& f : coarse.faces) {
        const int ab = fine.midpoint[Key(f[0], f[1])], bc = fine.midpoint[Key(f[1], f[2])],
                  ca = fine.midpoint[Key(f[2], f[0])];
        fine.faces.push_back({f[0], ab, ca});
        fine.faces.push_back({f[1], bc, ab});
        fine.faces.push_back({f[2], ca, bc});
        fine.faces.push_back({ab, bc, ca});
    }
    return fine;
}

// The point u A + v B + w C of the triangle (A, B, C) of level 0, dyadic
// weights: the vertex it becomes at the level where one weight is 1, and
// its limit position by Loop's limit mask there.
kzVec3d LimitOfParameterPoint(std::vector<LoopLevel>& levels, int A, int B, int C, double v, double w) {
    double u = 1.0 - v - w;
    size_t level = 0;
    while (u != 1.0 && v != 1.0 && w != 1.0) {
        if (levels.size() == level + 1) levels.push_back(Subdivide(levels[level]));
        const auto& mid = levels[level + 1].midpoint;
        const int ab = mid.at(Key(A, B)), bc = mid.at(Key(B, C)), ca = mid.at(Key(C, A));
        if (u >= 0.5) {
            B = ab, C = ca, u = 2 * u - 1, v = 2 * v, w = 2 * w;
        } else if (v >= 0.5) {
            A = ab, C = bc, u = 2 * u, v = 2 * v - 1, w = 2 * w;
        } else if (w >= 0.5) {
            A = ca, B = bc, u = 2 * u, v = 2 * v, w = 2 * w - 1;
        } else {
            const int a = bc, b = ca, c = ab;
            A = a, B = b, C = c, u = 1 - 2 * u, v = 1 - 2 * v, w = 1 - 2 * w;
        }
        ++level;
    }
    const int vertex = u == 1.0 ? A : (v == 1.0 ? B : C);
    const std::vector<int> ring = Neighbours(levels[level])[vertex];
    const int n = static_cast<int>(ring.size());
    const double chi = 1.0 / (n + 3.0 / (8.0 * LoopBeta(n)));
    kzVec3d p = (1.0 - n * chi) * levels[level].positions[vertex];
    for (int q : ring) p += chi * levels[level].positions[q];
    return p;
}

// The table up to valence 8 (all these models need), in the data folder
// before the command reads it.
std::string SmallTable(const fixtures::DataFolder& data) {
    data.Folder().AddFolder("data");
    demodata::WriteLoopEigenTable(data.File("data/lpdata50NT.dat"), 8, nullptr);
    return data.Name();
}

class SmoothFitting : public ::testing::Test {
protected:
    void SetUp() override {
        m_Command.SetElementManager(&m_Manager);
        m_Command.SetSceneManager(&m_Scene);
    }
    CBrepSolid* Model(IndexedMesh mesh) {
        CBrepSolid* model = testsupport::meshes::LoadModel(m_Manager, m_Scene, mesh);
        m_Command.SetModel(model);
        for (int i = 0; i < model->GetVertexList().Size(); ++i) model->GetVertexList().GetAt(i)->ComputeValence();
        return model;
    }
    // Samples of the model's own limit surface on the fitting's grid.
    void CloudOnLimitSurface(CBrepSolid* model) {
        CDSList<kzVec3d>& cloud = m_Command.GetPoints();
        std::vector<CBrepVertex*> controls;
        for (int f = 0; f < model->GetFaceList().Size(); ++f) {
            const int N = m_Command.GatherPatchControlVertices(model->GetFaceList().GetAt(f), controls);
            ASSERT_GT(N, 0);
            std::vector<kzVec3d> c;
            for (CBrepVertex* v : controls) c.push_back(v->GetPosition());
            for (double v = 0.0; v <= 1.0; v += 0.02)
                for (double w = 0.0; w <= 1.0 - v; w += 0.02) {
                    CMatrix weights;
                    cloud.Add(m_Command.EvaluateLoopSurface(c.data(), v, w, N, weights));
                }
        }
        m_Command.GetPointFlags().SetSize(cloud.Size());
    }

    fixtures::DataFolder m_Data;
    std::string m_Table = SmallTable(m_Data);
    CMANBrepElementManager m_Manager;
    CMANSceneManager m_Scene;
    CIASmoothCommand m_Command;
};

// On a regular grid the gathered vertices stand at their lattice places:
// the vertex, its ring from the patch's (1, 0) corner round to its (0, 1)
// corner, then X, two around (1, 0) and two around (0, 1).
TEST_F(SmoothFitting, GathersThePatchInTheTablesOrder) {
    CBrepSolid* grid = Model(testsupport::meshes::PlanarGrid(6, 6));
    const int lattice[12][2] = {{0, 0}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1},
                                {0, 1}, {1, 1}, {2, 0},  {2, -1}, {0, 2},  {-1, 2}};
    int interior = 0, border = 0;
    std::vector<CBrepVertex*> controls;
    for (int f = 0; f < grid->GetFaceList().Size(); ++f) {
        CBrepFace* face = grid->GetFaceList().GetAt(f);
        const int N = m_Command.GatherPatchControlVertices(face, controls);
        if (N == 0) {
            EXPECT_TRUE(controls.empty());
            ++border;
            continue;
        }
        ASSERT_EQ(N, 6);
        ASSERT_EQ(controls.size(), 12u);
        const kzVec3d o = controls[0]->GetPosition(), e1 = controls[1]->GetPosition() - o,
                      e2 = controls[6]->GetPosition() - o;
        for (int j = 0; j < 12; ++j) {
            const kzVec3d expected = o + lattice[j][0] * e1 + lattice[j][1] * e2;
            EXPECT_LT((controls[j]->GetPosition() - expected).Length(), 1e-12) << "face " << f << " vertex " << j;
        }
        // The patch's three corners are the vertex and the ring's ends.
        CBrepHalfEdge* h = face->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        const CBrepVertex* corners[3] = {h->GetVertex(), h->GetNext()->GetVertex(), h->GetPrev()->GetVertex()};
        int found = 0;
        for (const CBrepVertex* c : corners) found += c == controls[0] || c == controls[1] || c == controls[6];
        EXPECT_EQ(found, 3);
        ++interior;
    }
    EXPECT_GT(interior, 0);
    EXPECT_GT(border, 0);
}

// Every patch of an irregular model evaluated exactly from its gathered
// control vertices against the model's own Loop limit surface, found by
// subdividing the whole model in the test: at the parameter point (v, w) of
// a face whose corner X has another valence than 6, with (1, 0) the corner
// after X in the face and (0, 1) the one before it, the limit of the vertex
// that the subdivision puts there.
TEST_F(SmoothFitting, GatheredPatchesEvaluateToTheLimitOfRepeatedSubdivision) {
    for (const IndexedMesh& mesh : {SplitIntoFour(testsupport::meshes::Tetrahedron()),
                                    SplitIntoFour(testsupport::meshes::Icosahedron())}) {
        CMANBrepElementManager manager;
        CMANSceneManager scene;
        IndexedMesh copy = mesh;
        CBrepSolid* model = testsupport::meshes::LoadModel(manager, scene, copy);
        m_Command.SetModel(model);
        std::vector<LoopLevel> levels(1);
        std::map<const CBrepVertex*, int> index;
        for (int i = 0; i < model->GetVertexList().Size(); ++i) {
            CBrepVertex* v = model->GetVertexList().GetAt(i);
            v->ComputeValence();
            index[v] = i;
            levels[0].positions.push_back(v->GetPosition());
        }
        for (int f = 0; f < mesh.cornersPerFace.Size(); ++f)
            levels[0].faces.push_back({mesh.corners.GetAt(3 * f) - 1, mesh.corners.GetAt(3 * f + 1) - 1,
                                       mesh.corners.GetAt(3 * f + 2) - 1});
        const double points[][2] = {{1, 0},        {0, 1},           {0.5, 0},       {0, 0.5},
                                    {0.5, 0.5},    {0.25, 0.25},     {0.125, 0.375}, {0.375, 0.125},
                                    {0.0625, 0.0625}, {0.0625, 0.125}};
        int patches = 0;
        std::vector<CBrepVertex*> controls;
        for (int f = 0; f < model->GetFaceList().Size(); ++f) {
            CBrepFace* face = model->GetFaceList().GetAt(f);
            CBrepHalfEdge* x = face->GetLoopList().GetAt(0)->GetFirstHalfEdge();
            for (int k = 0; k < 3 && x->GetVertex()->GetValence() == 6; ++k) x = x->GetNext();
            if (x->GetVertex()->GetValence() == 6) continue;
            const int N = m_Command.GatherPatchControlVertices(face, controls);
            ASSERT_EQ(N, x->GetVertex()->GetValence());
            std::vector<kzVec3d> c;
            for (CBrepVertex* v : controls) c.push_back(v->GetPosition());
            for (const auto& vw : points) {
                CMatrix weights;
                const kzVec3d exact = m_Command.EvaluateLoopSurface(c.data(), vw[0], vw[1], N, weights);
                const kzVec3d limit = LimitOfParameterPoint(levels, index[x->GetVertex()], index[x->GetNext()->GetVertex()],
                                                            index[x->GetPrev()->GetVertex()], vw[0], vw[1]);
                EXPECT_LT((exact - limit).Length(), 1e-9) << "N " << N << " face " << f << " at " << vw[0] << ", " << vw[1];
            }
            ++patches;
        }
        EXPECT_EQ(patches, mesh.positions.Size() == 10 ? 12 : 60);
    }
}

// A model fitted to samples of its own limit surface stays where it is. The
// model's vertex IDs do not start at 0 (another solid was built before it):
// rows are places in the vertex list, not IDs.
TEST_F(SmoothFitting, ModelOnItsOwnLimitSurfaceStaysFixed) {
    IndexedMesh before = testsupport::meshes::Octahedron();
    m_Manager.BuildSolid(before.positions, before.corners, before.cornersPerFace, false);
    CBrepSolid* model = Model(SplitIntoFour(testsupport::meshes::Tetrahedron()));
    ASSERT_NE(model->GetVertexList().GetAt(0)->GetID(), 0u);
    CloudOnLimitSurface(model);
    std::vector<kzVec3d> start;
    for (int i = 0; i < model->GetVertexList().Size(); ++i) start.push_back(model->GetVertexList().GetAt(i)->GetPosition());
    // One pass of the fitting (it makes four, each like this one).
    testsupport::Captured([&] {
        ASSERT_TRUE(m_Command.InitFittingSystem());
        ASSERT_TRUE(m_Command.AssembleFittingSystem());
        m_Command.CheckFootPoints();
        m_Command.SolveSystem();
    });
    EXPECT_LT(m_Command.GetMaxError(), 1e-6);
    for (int i = 0; i < model->GetVertexList().Size(); ++i)
        EXPECT_LT((model->GetVertexList().GetAt(i)->GetPosition() - start[i]).Length(), 1e-5) << i;
}

// The fitting system is the mean of 2 W W^T over the samples, stored only
// where two control vertices share a patch: its entries add up to 2, and the
// right-hand sides to twice the mean target.
TEST_F(SmoothFitting, FittingSystemIsTheMeanOfTheSamplesNormalEquations) {
    CBrepSolid* model = Model(testsupport::meshes::Icosphere(1));
    m_Command.GetPoints().Add(kzVec3d(0.1, 0.2, 0.3));
    m_Command.GetPoints().Add(kzVec3d(-0.5, 0.0, 0.7));
    ASSERT_TRUE(m_Command.InitFittingSystem());
    testsupport::Captured([&] { ASSERT_TRUE(m_Command.AssembleFittingSystem()); });
    const int n = model->GetVertexList().Size();
    CSparseMatrix& m = m_Command.GetMatrix();
    double total = 0.0;
    for (int r = 0; r < n; ++r) {
        EXPECT_LT(m.GetStoredCount(r), n);
        for (int k = 0; k < m.GetStoredCount(r); ++k) {
            int col = 0;
            double value = 0.0;
            m.GetStoredEntry(r, k, &col, &value);
            total += value;
        }
    }
    EXPECT_NEAR(total, 2.0, 1e-12);
    // The same samples on each of the 80 patches.
    EXPECT_EQ(m_Command.GetSamplePoints().Size() % 80, 0);
    EXPECT_GT(m_Command.GetSamplePoints().Size(), 80 * 1200);
    kzVec3d mean;
    for (int i = 0; i < m_Command.GetTargetPoints().Size(); ++i) mean += m_Command.GetTargetPoints().GetAt(i);
    mean = mean / m_Command.GetTargetPoints().Size();
    double rhs[3] = {0.0, 0.0, 0.0};
    for (int axis = 0; axis < 3; ++axis)
        for (double value : m_Command.GetRightHandSide(axis)) rhs[axis] += value;
    EXPECT_NEAR(rhs[0], 2.0 * mean.x(), 1e-12);
    EXPECT_NEAR(rhs[1], 2.0 * mean.y(), 1e-12);
    EXPECT_NEAR(rhs[2], 2.0 * mean.z(), 1e-12);
}

TEST_F(SmoothFitting, NothingToFitIsSaid) {
    Model(testsupport::meshes::Icosphere(0));
    std::string console = testsupport::Captured([&] { m_Command.FitLoopSurface(); });
    EXPECT_NE(console.find("没有点云"), std::string::npos);
    // A model with a border: its faces have no patch and nothing is fitted.
    CBrepSolid* fan = Model(testsupport::meshes::DiscFan(5));
    const kzVec3d before = fan->GetVertexList().GetAt(0)->GetPosition();
    m_Command.GetPoints().Add(kzVec3d(0.0, 0.0, 1.0));
    console = testsupport::Captured([&] { m_Command.FitLoopSurface(); });
    EXPECT_NE(console.find("模型没有可拟合的面。"), std::string::npos);
    EXPECT_EQ(fan->GetVertexList().GetAt(0)->GetPosition().Length(), before.Length());
}

// The data term puts 2 on the diagonal and the umbrella terms of a row add
// up to 0, so every row of the energy system adds up to 2; the system is
// 2 I + (2 lambda / V) U^T U, lambda = 0.001, with U the umbrella operator
// (the ring's mean minus the vertex) written out here from the faces. A
// cloud on the vertices hardly moves them, and the dump writes each row's
// entry count under its GBK header.
TEST_F(SmoothFitting, EnergySmoothingSystemAndDump) {
    const IndexedMesh mesh = testsupport::meshes::Icosphere(1);
    CBrepSolid* model = Model(mesh);
    const int n = model->GetVertexList().Size();
    std::vector<std::vector<double>> U(n, std::vector<double>(n, 0.0));
    {
        std::vector<std::vector<int>> ring(n);
        for (int f = 0; f < mesh.cornersPerFace.Size(); ++f)
            for (int k = 0; k < 3; ++k) {
                const int a = mesh.corners.GetAt(3 * f + k) - 1, b = mesh.corners.GetAt(3 * f + (k + 1) % 3) - 1;
                if (std::find(ring[a].begin(), ring[a].end(), b) == ring[a].end()) ring[a].push_back(b);
            }
        for (int i = 0; i < n; ++i) {
            U[i][i] = -1.0;
            for (int j : ring[i]) U[i][j] += 1.0 / ring[i].size();
        }
    }
    for (int i = 0; i < n; ++i) m_Command.GetPoints().Add(model->GetVertexList().GetAt(i)->GetPosition());
    m_Command.CollectVertexPositions();
    testsupport::Captured([&] {
        m_Command.ComputeFootPoints();
        m_Command.InitEnergyMatrix();
    });
    CSparseMatrix& m = m_Command.GetMatrix();
    for (int r = 0; r < n; ++r) {
        double sum = 0.0;
        for (int k = 0; k < m.GetStoredCount(r); ++k) {
            int col = 0;
            double value = 0.0;
            m.GetStoredEntry(r, k, &col, &value);
            sum += value;
        }
        EXPECT_NEAR(sum, 2.0, 1e-12) << r;
    }
    const double weight = 2.0 * 0.001 / n;
    for (int r = 0; r < n; ++r) {
        std::vector<double> row(n, 0.0);
        for (int k = 0; k < m.GetStoredCount(r); ++k) {
            int col = 0;
            double value = 0.0;
            m.GetStoredEntry(r, k, &col, &value);
            row[col] += value;
        }
        for (int c = 0; c < n; ++c) {
            double expected = r == c ? 2.0 : 0.0;
            for (int i = 0; i < n; ++i) expected += weight * U[i][r] * U[i][c];
            ASSERT_NEAR(row[c], expected, 1e-14) << r << ", " << c;
        }
    }
    EXPECT_EQ(m_Command.GetRightHandSide(0)[1], 2.0 * m_Command.GetTargetPoints().GetAt(0).x());

    const std::string console = testsupport::Captured([&] { m_Command.SmoothByEnergy(); });
    EXPECT_EQ(testsupport::CountOf(console, "Const Matrix init OK...."), 6);
    EXPECT_EQ(testsupport::CountOf(console, "Iteration Step = "), 6);
    for (int i = 0; i < n; ++i)
        EXPECT_LT((model->GetVertexList().GetAt(i)->GetPosition() - m_Command.GetPoints().GetAt(i)).Length(), 1e-3);
    std::ifstream dump(m_Data.File("data/CheckCofficientMatrix.data"), std::ios::binary);
    std::string header;
    std::getline(dump, header);
    EXPECT_EQ(header, "\xCF\xEE: " + std::to_string(m.GetStoredCount(0)));
}

// The check file has a line per sample; the figures are those of the
// distances, and 0 for no samples at all.
TEST_F(SmoothFitting, CheckFootPointsWritesTheDistances) {
    for (int i = 0; i < 3; ++i) {
        m_Command.GetSamplePoints().Add(kzVec3d(i, 0, 0));
        m_Command.GetTargetPoints().Add(kzVec3d(i, 0, 0));
    }
    std::string console = testsupport::Captured([&] { m_Command.CheckFootPoints(); });
    std::ifstream check(m_Data.File("data/CheckFootPoint.data"));
    std::string line;
    int lines = 0;
    while (std::getline(check, line)) {
        EXPECT_EQ(line.substr(line.size() - 9), " 0.000000");
        ++lines;
    }
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(m_Command.GetMaxError(), 0.0);
    EXPECT_EQ(m_Command.GetRmsError(), 0.0);
    m_Command.GetSamplePoints().SetAt(1, kzVec3d(1, 3, 4));
    testsupport::Captured([&] { m_Command.CheckFootPoints(); });
    EXPECT_DOUBLE_EQ(m_Command.GetMaxError(), 5.0);
    EXPECT_DOUBLE_EQ(m_Command.GetRmsError(), std::sqrt(25.0 / 3));

    m_Command.GetSamplePoints().RemoveAll();
    m_Command.GetTargetPoints().RemoveAll();
    console = testsupport::Captured([&] { m_Command.CheckFootPoints(); });
    EXPECT_EQ(m_Command.GetRmsError(), 0.0);
    EXPECT_NE(console.find("Average Error: 0\n"), std::string::npos);
}

TEST(SmoothFittingFiles, UnwritableCheckFileIsSaidAndTheFiguresStillCome) {
    fixtures::DataFolder noDataFolder;
    noDataFolder.Write("data", "a file where the folder should be");
    CIASmoothCommand command;
    command.GetSamplePoints().Add(kzVec3d(0, 0, 0));
    command.GetTargetPoints().Add(kzVec3d(0, 0, 2));
    const std::string console = testsupport::Captured([&] { command.CheckFootPoints(); });
    EXPECT_NE(console.find("无法写入"), std::string::npos);
    EXPECT_EQ(command.GetMaxError(), 2.0);
}

// Every vertex moves along its normal by 0.06 t, t in [0, 1] negated above
// one half; one generator, so the offsets differ from vertex to vertex.
TEST_F(SmoothFitting, PerturbationMovesAlongTheNormals) {
    CBrepSolid* model = Model(testsupport::meshes::Icosphere(1));
    model->UpdateNormals();
    std::vector<kzVec3d> start;
    for (int i = 0; i < model->GetVertexList().Size(); ++i) start.push_back(model->GetVertexList().GetAt(i)->GetPosition());
    m_Command.PerturbVertices();
    std::vector<double> offsets;
    for (int i = 0; i < model->GetVertexList().Size(); ++i) {
        CBrepVertex* v = model->GetVertexList().GetAt(i);
        const kzVec3d move = v->GetPosition() - start[i];
        const double t = move.Dot(v->GetNormal());
        EXPECT_LT((move - t * v->GetNormal()).Length(), 1e-15);
        EXPECT_TRUE((t >= -0.06 && t < -0.03) || (t >= 0.0 && t <= 0.03)) << t;
        offsets.push_back(t);
    }
    std::sort(offsets.begin(), offsets.end());
    EXPECT_GT(std::unique(offsets.begin(), offsets.end()) - offsets.begin(), 30);
}

}  // namespace
