#pragma once
// Helpers shared by the model tests: message-box recording
// and ring walks by vertex index (assertions and console capture: support/).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/DSBrep.h"
#include "platform/MessageBox.h"
#include "support/AssertRecorder.h"
#include "support/ConsoleCapture.h"

// Texts of the message boxes shown while the object lives.
class BoxRecorder {
public:
    BoxRecorder() { platform::Headless().ClearHistory(); }
    ~BoxRecorder() { platform::Headless().ClearHistory(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : platform::Headless().History()) texts.push_back(box.text);
        return texts;
    }
};

using testsupport::Captured;
using testsupport::CountOf;

// Index (in the solid's vertex list) of each corner of the face's outer
// ring, from the loop's first half-edge.
inline std::vector<int> RingIndices(CBrepSolid* solid, CBrepFace* face) {
    std::vector<int> ring;
    CBrepHalfEdge* first = face->m_LoopList.GetAt(0)->m_FirstHalfEdge;
    CBrepHalfEdge* h = first;
    do {
        ring.push_back(solid->m_VertexList.Find(h->m_Vertex));
        h = h->m_Next;
    } while (h != first && ring.size() < 1000);
    return ring;
}

// The half-edge of the face's outer ring running from vertex index a to b.
inline CBrepHalfEdge* HalfEdgeOf(CBrepSolid* solid, CBrepFace* face, int a, int b) {
    CBrepHalfEdge* first = face->m_LoopList.GetAt(0)->m_FirstHalfEdge;
    CBrepHalfEdge* h = first;
    do {
        if (h->m_Vertex == solid->m_VertexList.GetAt(a) && h->m_Next->m_Vertex == solid->m_VertexList.GetAt(b))
            return h;
        h = h->m_Next;
    } while (h != first);
    return nullptr;
}
