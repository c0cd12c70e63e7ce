#pragma once
// The boundary representation's classes declared, with the hook through
// which a solid's lists of faces, edges and vertices keep their elements'
// positions (CDSList::KeepPositions).
//
// The hook makes CDSList<CBrepFace*> and the others a different class from
// the plain list, so every translation unit that makes one must see it: a
// header that needs these classes declared includes this one rather than
// declaring them itself.

#include <cstdint>

#include "math/DSList.h"

class CBrepVertex;
class CBrepHalfEdge;
class CBrepEdge;
class CBrepLoop;
class CBrepFace;
class CBrepSolid;

namespace dslist {
// The position is the element's m_ListPosition (read through a call defined
// with the classes, in DSBrep.cpp).
template <>
struct PositionHook<CBrepFace*> {
    static constexpr bool kKeeps = true;
    static uint32_t& Of(CBrepFace* e);
};
template <>
struct PositionHook<CBrepEdge*> {
    static constexpr bool kKeeps = true;
    static uint32_t& Of(CBrepEdge* e);
};
template <>
struct PositionHook<CBrepVertex*> {
    static constexpr bool kKeeps = true;
    static uint32_t& Of(CBrepVertex* e);
};
}  // namespace dslist
