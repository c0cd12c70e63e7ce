// A solid's element lists remember each element's position so that Remove
// costs O(1); what a reader sees must stay what the plain find-and-erase
// list shows. Checked against a std::vector model under seeded random mixes
// of every operation, with removals piling up between reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "model/DSBrep.h"

namespace {

using Model = std::vector<CBrepFace*>;

void ExpectSame(const CDSList<CBrepFace*>& list, const Model& model, int step)
{
    ASSERT_EQ(list.Size(), static_cast<int>(model.size())) << "step " << step;
    for (std::size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(list.GetAt(static_cast<unsigned>(i)), model[i]) << "step " << step << " at " << i;
}

template <class E>
void ModelRemove(std::vector<E*>& model, E* f)
{
    const auto it = std::find(model.begin(), model.end(), f);
    if (it != model.end())
        model.erase(it);
}

TEST(SolidLists, KeepTheirOrderUnderEveryOperation)
{
    std::vector<CBrepFace> faces(400);
    for (const unsigned seed : {1u, 2u, 3u}) {
        CBrepSolid solid;
        CDSList<CBrepFace*>& list = solid.m_FaceList;
        Model model;
        std::mt19937 random(seed);
        auto anyFace = [&] { return &faces[random() % faces.size()]; };
        auto member = [&] { return model[random() % model.size()]; };

        for (int step = 0; step < 6000; ++step) {
            const unsigned op = random() % 100;
            if (op < 30 || model.empty()) {
                // Each element once, as in a solid: only absent faces are added.
                CBrepFace* f = anyFace();
                if (std::find(model.begin(), model.end(), f) == model.end()) {
                    list.Add(f);
                    model.push_back(f);
                }
            } else if (op < 70) {
                // Removals in a row, with no read between them.
                for (int k = random() % 4; k >= 0 && !model.empty(); --k) {
                    CBrepFace* f = member();
                    list.Remove(f);
                    ModelRemove(model, f);
                }
            } else if (op < 75) {
                // Absent faces and null: nothing happens.
                CBrepFace* f = anyFace();
                if (std::find(model.begin(), model.end(), f) == model.end())
                    list.Remove(f);
                list.Remove(nullptr);
            } else if (op < 83) {
                CBrepFace* f = anyFace();
                const bool in = std::find(model.begin(), model.end(), f) != model.end();
                ASSERT_EQ(list.Contains(f), in) << "step " << step;
                const int at = list.Find(f);
                ASSERT_EQ(at, in ? static_cast<int>(std::find(model.begin(), model.end(), f) - model.begin()) : -1);
            } else if (op < 88) {
                // Two entries swap places, as a test or a builder may do.
                const unsigned a = random() % model.size(), b = random() % model.size();
                CBrepFace* fa = list.GetAt(a);
                list.SetAt(a, list.GetAt(b));
                list.SetAt(b, fa);
                std::swap(model[a], model[b]);
            } else if (op < 91) {
                // A copy shows the same elements and removes on its own.
                CDSList<CBrepFace*> copy = list;
                ExpectSame(copy, model, step);
                if (!model.empty())
                    copy.Remove(model.front());
                ASSERT_EQ(copy.Size() + (model.empty() ? 0 : 1), list.Size());
            } else if (op < 93) {
                const int keep = static_cast<int>(random() % (model.size() + 1));
                list.SetSize(keep);
                model.resize(static_cast<std::size_t>(keep));
            } else if (op < 94) {
                list.RemoveAll();
                model.clear();
            } else {
                ExpectSame(list, model, step);
            }
        }
        ExpectSame(list, model, -1);
        const CBrepFace* const* data = list.Data();
        for (std::size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(data[i], model[i]);
    }
}

// Removals leave holes that stay pending until a reader needs the whole
// array or enough reads have counted around them; meanwhile every operation
// must behave as on the plain list. A list of a few hundred faces, so that a
// run of up to four removals stays pending, and after each run one of: another
// list assigned into it, reads at and past its end, or entries moved and
// overwritten by SetAt followed by one Contains (the first call that does not
// find an element where it was remembered closes the holes, so one a run).
TEST(SolidLists, WhileHolesArePendingEveryOperationSeesThePlainList)
{
    std::vector<CBrepFace> faces(600);
    CBrepSolid solid;
    CDSList<CBrepFace*>& list = solid.m_FaceList;
    Model model;
    std::mt19937 random(5);
    auto has = [&](CBrepFace* f) { return std::find(model.begin(), model.end(), f) != model.end(); };
    auto absent = [&] {
        for (;;) {
            CBrepFace* f = &faces[random() % faces.size()];
            if (!has(f))
                return f;
        }
    };
    auto at = [&] { return static_cast<unsigned>(random() % model.size()); };

    for (int step = 0; step < 3000; ++step) {
        while (model.size() < 200) {
            CBrepFace* f = absent();
            list.Add(f);
            model.push_back(f);
        }
        std::vector<CBrepFace*> removed;
        for (int k = random() % 4; k >= 0; --k) {
            removed.push_back(model[at()]);
            list.Remove(removed.back());
            ModelRemove(model, removed.back());
        }

        switch (random() % 3) {
        case 0: {
            // Distinct faces in any order, fewer or more than the list holds.
            CDSList<CBrepFace*> other;
            Model assigned;
            for (int n = random() % 400; n > 0; --n) {
                CBrepFace* f = &faces[random() % faces.size()];
                if (std::find(assigned.begin(), assigned.end(), f) == assigned.end()) {
                    other.Add(f);
                    assigned.push_back(f);
                }
            }
            list = other;
            model = assigned;
            break;
        }
        case 1: {
            const unsigned size = static_cast<unsigned>(model.size());
            for (const unsigned i : {size, size + 1, size + 4, size + 5, ~0u})
                ASSERT_THROW(list.GetAt(i), std::out_of_range) << "step " << step << " at " << i;
            ASSERT_THROW(list.SetAt(size, absent()), std::out_of_range) << "step " << step;
            break;
        }
        default: {
            // Two entries swap places, and a third gives way to a face from
            // outside, all by SetAt; then one element is looked up.
            const unsigned a = at(), b = at(), c = at();
            CBrepFace* const fa = model[a];
            CBrepFace* const fb = model[b];
            list.SetAt(a, fb);
            list.SetAt(b, fa);
            std::swap(model[a], model[b]);
            CBrepFace* const gone = model[c];
            CBrepFace* const newcomer = absent();
            list.SetAt(c, newcomer);
            model[c] = newcomer;
            CBrepFace* const probes[] = {fa, fb, gone, newcomer, removed.front(), absent()};
            CBrepFace* const probe = probes[random() % 6];
            ASSERT_EQ(list.Contains(probe), has(probe)) << "step " << step;
            break;
        }
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSame(list, model, step));
    }
}

// A walk that reads the list after every removal, as the collapse of
// zero-length edges does: each step takes out elements before, at and after
// the walk's place, enough of them that the holes are closed now and then
// while others are still pending, and every read must match the plain list
// (later elements moving down, so the walk skips what moved past it).
TEST(SolidLists, AWalkThatRemovesAsItReadsSeesThePlainList)
{
    std::vector<CBrepEdge> edges(5000);
    CBrepSolid solid;
    CDSList<CBrepEdge*>& list = solid.m_EdgeList;
    std::vector<CBrepEdge*> model;
    for (CBrepEdge& e : edges) {
        list.Add(&e);
        model.push_back(&e);
    }
    std::mt19937 random(11);
    int visited = 0;
    for (int i = 0; i < list.Size(); ++i, ++visited) {
        ASSERT_EQ(list.Size(), static_cast<int>(model.size())) << "at " << i;
        ASSERT_EQ(list.GetAt(static_cast<unsigned>(i)), model[static_cast<std::size_t>(i)]) << "at " << i;
        if (random() % 3 != 0)
            continue;
        for (int k = 0; k < 3 && !model.empty(); ++k) {
            const int span = static_cast<int>(model.size());
            const int at = std::clamp(i + static_cast<int>(random() % 41) - 20, 0, span - 1);
            CBrepEdge* e = model[static_cast<std::size_t>(at)];
            list.Remove(e);
            model.erase(model.begin() + at);
        }
        if (random() % 50 == 0) {
            // An element added during the walk is found and removed like any other.
            CBrepEdge* back = model[random() % model.size()];
            list.Remove(back);
            ModelRemove(model, back);
            list.Add(back);
            model.push_back(back);
        }
    }
    EXPECT_GT(visited, 1000);
    ASSERT_EQ(list.Size(), static_cast<int>(model.size()));
    for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(list.GetAt(static_cast<unsigned>(i)), model[i]);
        ASSERT_EQ(list.Find(model[i]), static_cast<int>(i));
    }
}

// Removals between reads leave holes that no reader sees: Append, Data and
// copies taken right after a run of removals hold only what is left.
TEST(SolidLists, ReadersAfterRemovalsSeeNoHoles)
{
    std::vector<CBrepVertex> vertices(10);
    CBrepSolid solid;
    CDSList<CBrepVertex*>& list = solid.m_VertexList;
    for (CBrepVertex& v : vertices)
        list.Add(&v);
    list.Remove(&vertices[0]);
    list.Remove(&vertices[4]);
    list.Remove(&vertices[9]);
    list.Remove(&vertices[4]);  // already gone

    CDSList<CBrepVertex*> appended;
    appended.Add(&vertices[4]);
    appended.Append(list);
    const std::vector<int> left = {1, 2, 3, 5, 6, 7, 8};
    ASSERT_EQ(appended.Size(), 8);
    EXPECT_EQ(appended.GetAt(0), &vertices[4]);
    for (std::size_t i = 0; i < left.size(); ++i)
        EXPECT_EQ(appended.GetAt(static_cast<unsigned>(i + 1)), &vertices[left[i]]);

    list.Remove(&vertices[1]);
    CDSList<CBrepVertex*> assigned;
    assigned = list;
    ASSERT_EQ(assigned.Size(), 6);
    EXPECT_EQ(assigned.GetAt(0), &vertices[2]);
    EXPECT_FALSE(list.Contains(&vertices[1]));
    list.Add(&vertices[1]);
    EXPECT_EQ(list.Find(&vertices[1]), 6);
}

}  // namespace
