// The exception tree: messages, context prefixes and catching by branch.

#include "math/kzException.h"
#include "math/kzMatrix44d.h"
#include "math/kzVec3d.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

// Where a class hangs in the tree decides which handlers catch it.
template <class Derived, class Base>
constexpr bool kDirectlyBelow = std::is_base_of_v<Base, Derived> && !std::is_same_v<Base, Derived>;

// These fix the tree at compile time. IException cannot be instantiated, and each Derived has Base
// among its bases while being a different class.
static_assert(std::is_abstract_v<IException>);
static_assert(kDirectlyBelow<CExcpStdCPP, IException>);
static_assert(kDirectlyBelow<CExcpPurgedPstEntity, CExcpNotExistPstEntity>);
static_assert(kDirectlyBelow<CExcpNotExistPstEntity, CExcpInvalidPstEntity>);
static_assert(kDirectlyBelow<CExcpInvalidPstEntity, CExcpPstEntityFailure>);
static_assert(kDirectlyBelow<CExcpDynClassCreatorIsNull, CExcpDynClassFailure>);
static_assert(kDirectlyBelow<CExcpFailToRecordOperation, CExcpTransactionEngineFailure>);
static_assert(kDirectlyBelow<CExcpZeroID, CExcpInvalidID>);
static_assert(kDirectlyBelow<CExcpInvalidIndex, CExcpOutOfRange>);
static_assert(kDirectlyBelow<CExcpOutOfRange, CExcpMemoeryFailure>);
static_assert(kDirectlyBelow<CExcpDivideZero, CExcpNumericComputingFailure>);
// CExcpDivideZero is outside the matrix branch, so a matrix-failure handler does not catch it.
static_assert(!std::is_base_of_v<CExcpMatrixComputingFailure, CExcpDivideZero>);
static_assert(kDirectlyBelow<CExcpSingularMatrix, CExcpMatrixComputingFailure>);
static_assert(kDirectlyBelow<CExcpMatrixComputingFailure, CExcpNumericComputingFailure>);
static_assert(kDirectlyBelow<CExcpCannotPerformOnNonsquareMatrix, CExcpMatrixComputingFailure>);

TEST(kzException, PrependContextNestsPrefixes)
{
    // A new exception's description is empty. Each PrependContext puts "( text ) " at the front,
    // so the newest context reads first.
    CExcpDivideZero e;
    EXPECT_EQ(e.GetDescription(), "");
    e.PrependContext("first");
    EXPECT_EQ(e.GetDescription(), "( first ) ");
    e.PrependContext("second");
    EXPECT_EQ(e.GetDescription(), "( second ) ( first ) ");

    CExcpUnknown empty;
    // An empty context still adds the brackets, leaving two spaces between them.
    empty.PrependContext("");
    EXPECT_EQ(empty.GetDescription(), "(  ) ");

    // The description is the stored string, not a copy.
    const std::string& description = e.GetDescription();
    e.PrependContext("third");
    EXPECT_EQ(description, "( third ) ( second ) ( first ) ");
}

TEST(kzException, CopyKeepsTheMessage)
{
    try {
        CExcpSingularMatrix e;
        e.PrependContext("inverting");
        // The exception is thrown by value and caught through its base. dynamic_cast recovers the
        // concrete type, and copy-constructing from it keeps the description.
        throw e;
    } catch (const IException& caught) {
        EXPECT_EQ(caught.GetDescription(), "( inverting ) ");
        const CExcpSingularMatrix copy(dynamic_cast<const CExcpSingularMatrix&>(caught));
        EXPECT_EQ(copy.GetDescription(), "( inverting ) ");
    }
    // Built from nullptr, the description is empty.
    const CExcpStdCPP foreign(nullptr);
    EXPECT_EQ(foreign.GetDescription(), "");
}

// The library's two throws, caught through every base they have, with the
// empty message they are always thrown with.
TEST(kzException, ThrownExceptionsAreCaughtByTheirBranch)
{
    auto divide = [] { return kzVec3d(1, 0, 0) / 0.0; };
    // The test expects Invert on this matrix to throw CExcpSingularMatrix.
    auto invert = [] {
        kzMatrix44d m(false);
        m.Invert();
    };
    EXPECT_THROW(divide(), CExcpDivideZero);
    EXPECT_THROW(divide(), CExcpNumericComputingFailure);
    EXPECT_THROW(divide(), IException);
    EXPECT_THROW(invert(), CExcpSingularMatrix);
    EXPECT_THROW(invert(), CExcpMatrixComputingFailure);
    EXPECT_THROW(invert(), CExcpNumericComputingFailure);
    EXPECT_THROW(invert(), IException);

    // The inner handler catches only matrix failures, so a division by zero passes it and reaches
    // the outer IException handler with an empty description.
    bool reachedMatrixHandler = false;
    try {
        try {
            divide();
        } catch (const CExcpMatrixComputingFailure&) {
            reachedMatrixHandler = true;
        }
    } catch (const IException& e) {
        EXPECT_EQ(e.GetDescription(), "");
    }
    EXPECT_FALSE(reachedMatrixHandler);
}

}  // namespace
