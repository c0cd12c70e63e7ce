/*
 * Declares a tree of exception classes rooted at the abstract IException, which holds the one
 * message string. All classes except CExcpStdCPP come from a single macro that adds no data and no
 * behaviour, so the classes differ only in type. A handler chooses how broadly it catches by
 * naming a node of the tree: CExcpPurgedPstEntity is caught by handlers for
 * CExcpNotExistPstEntity, CExcpInvalidPstEntity, CExcpPstEntityFailure and IException in turn. The
 * pure virtual destructor is what makes IException abstract, so only derived classes can be
 * created.
 */
#pragma once
// The math library's exception tree. Every class carries only a message, which
// PrependContext can prefix with a context. Only CExcpDivideZero and
// CExcpSingularMatrix are ever thrown; the rest name failures a caller may want
// to catch by branch.

#include <string>

// The copy operations and the destructor are user-declared, so no move operations are generated.
// Moving an exception therefore copies its message.
class IException
{
public:
    IException() = default;
    IException(const IException&) = default;
    IException& operator=(const IException&) = default;
    // Pure only to make the class abstract. It still has a body, because each derived destructor
    // calls it.
    virtual ~IException() = 0;

    // The stored message itself, not a copy.
    virtual const std::string& GetDescription() const;
    // The message becomes "( " + context + " ) " + the old message.
    virtual void PrependContext(const std::string& context);

protected:
    // Starts empty, and none of the constructors declared here takes a message. Calling
    // PrependContext("Invert") on an empty message gives "( Invert ) ".
    std::string m_strMessage;
};

// Stamps out a class with defaulted members and no fields of its own. The override on the
// destructor checks at compile time that Base has a virtual destructor. Each use supplies the
// closing semicolon, and the #undef at the end keeps the macro from reaching files that include
// this header.
#define KZ_DECLARE_EXCEPTION(Name, Base)            \
    class Name : public Base                        \
    {                                               \
    public:                                         \
        Name() = default;                           \
        Name(const Name&) = default;                \
        Name& operator=(const Name&) = default;     \
        ~Name() override = default;                 \
    }

class CExcpStdCPP : public IException
{
public:
    // Written by hand rather than by the macro because of the extra constructor. The explicit
    // keyword stops any object pointer from silently converting into an exception.
    CExcpStdCPP() = default;
    // Takes the address of a foreign exception record and ignores it.
    explicit CExcpStdCPP(const void* pIgnored);
    CExcpStdCPP(const CExcpStdCPP&) = default;
    CExcpStdCPP& operator=(const CExcpStdCPP&) = default;
    ~CExcpStdCPP() override = default;
};

KZ_DECLARE_EXCEPTION(CExcpFailToHandleException, IException);
KZ_DECLARE_EXCEPTION(CExcpUnknown, IException);
KZ_DECLARE_EXCEPTION(CExcpGeoMath, IException);

// Branch for persistent-entity failures. CExcpNotExistPstEntity, CExcpNullPstEntity and
// CExcpDeletedPstEntity nest one level deeper, under CExcpInvalidPstEntity.
KZ_DECLARE_EXCEPTION(CExcpPstEntityFailure, IException);
KZ_DECLARE_EXCEPTION(CExcpFailToCreatePstEntity, CExcpPstEntityFailure);
KZ_DECLARE_EXCEPTION(CExcpFailToDeletePstEntity, CExcpPstEntityFailure);
KZ_DECLARE_EXCEPTION(CExcpFailToRecoverPstEntity, CExcpPstEntityFailure);
KZ_DECLARE_EXCEPTION(CExcpInvalidPstEntity, CExcpPstEntityFailure);
KZ_DECLARE_EXCEPTION(CExcpNotExistPstEntity, CExcpInvalidPstEntity);
KZ_DECLARE_EXCEPTION(CExcpPurgedPstEntity, CExcpNotExistPstEntity);
KZ_DECLARE_EXCEPTION(CExcpNullPstEntity, CExcpInvalidPstEntity);
KZ_DECLARE_EXCEPTION(CExcpDeletedPstEntity, CExcpInvalidPstEntity);
KZ_DECLARE_EXCEPTION(CExcpNullPtrIsNonzero, CExcpPstEntityFailure);
KZ_DECLARE_EXCEPTION(CExcpRecoverUndeletedPstEntity, CExcpPstEntityFailure);

KZ_DECLARE_EXCEPTION(CExcpDynClassFailure, IException);
KZ_DECLARE_EXCEPTION(CExcpInvalidClassName, CExcpDynClassFailure);
KZ_DECLARE_EXCEPTION(CExcpInvalidClassID, CExcpDynClassFailure);
KZ_DECLARE_EXCEPTION(CExcpFailToRegisterDynClass, CExcpDynClassFailure);
KZ_DECLARE_EXCEPTION(CExcpDynClassCreatorFailure, CExcpDynClassFailure);
KZ_DECLARE_EXCEPTION(CExcpDynClassCreatorIsNull, CExcpDynClassFailure);

KZ_DECLARE_EXCEPTION(CExcpTransactionEngineFailure, IException);
KZ_DECLARE_EXCEPTION(CExcpTransactionDelimiterMismatched, CExcpTransactionEngineFailure);
KZ_DECLARE_EXCEPTION(CExcpNotSupportNestedTransaction, CExcpTransactionEngineFailure);
KZ_DECLARE_EXCEPTION(CExcpOperationNotInAnyTransaction, CExcpTransactionEngineFailure);
KZ_DECLARE_EXCEPTION(CExcpFailToRollbackTransaction, CExcpTransactionEngineFailure);
KZ_DECLARE_EXCEPTION(CExcpFailToRegisterOperation, CExcpTransactionEngineFailure);
KZ_DECLARE_EXCEPTION(CExcpFailToBackupContentInTransaction, CExcpTransactionEngineFailure);
KZ_DECLARE_EXCEPTION(CExcpCurrentTransactionIsInvalid, CExcpTransactionEngineFailure);
KZ_DECLARE_EXCEPTION(CExcpTransactionEngineHasError, CExcpTransactionEngineFailure);
KZ_DECLARE_EXCEPTION(CExcpFailToRecordOperation, CExcpTransactionEngineFailure);

KZ_DECLARE_EXCEPTION(CExcpInvalidID, IException);
KZ_DECLARE_EXCEPTION(CExcpNegativeID, CExcpInvalidID);
KZ_DECLARE_EXCEPTION(CExcpOverflowedID, CExcpInvalidID);
KZ_DECLARE_EXCEPTION(CExcpZeroID, CExcpInvalidID);

KZ_DECLARE_EXCEPTION(CExcpMemoeryFailure, IException);
KZ_DECLARE_EXCEPTION(CExcpOutOfRange, CExcpMemoeryFailure);
KZ_DECLARE_EXCEPTION(CExcpInvalidIndex, CExcpOutOfRange);
KZ_DECLARE_EXCEPTION(CExcpOutOfMemory, CExcpMemoeryFailure);
KZ_DECLARE_EXCEPTION(CExcpFailToCastPointer, CExcpMemoeryFailure);
KZ_DECLARE_EXCEPTION(CExcpReferToNULLPointer, CExcpMemoeryFailure);

// Branch for numeric failures. kzMatrix44d throws CExcpDivideZero from its homogeneous point
// transforms and CExcpSingularMatrix from Invert.
KZ_DECLARE_EXCEPTION(CExcpNumericComputingFailure, IException);
KZ_DECLARE_EXCEPTION(CExcpDivideZero, CExcpNumericComputingFailure);
KZ_DECLARE_EXCEPTION(CExcpNoSolution, CExcpNumericComputingFailure);
KZ_DECLARE_EXCEPTION(CExcpMatrixComputingFailure, CExcpNumericComputingFailure);
KZ_DECLARE_EXCEPTION(CExcpSingularMatrix, CExcpMatrixComputingFailure);
KZ_DECLARE_EXCEPTION(CExcpFailToNormalizeVector, CExcpMatrixComputingFailure);
KZ_DECLARE_EXCEPTION(CExcpInvalidDimension, CExcpMatrixComputingFailure);
KZ_DECLARE_EXCEPTION(CExcpDimensionMismatched, CExcpMatrixComputingFailure);
KZ_DECLARE_EXCEPTION(CExcpMatrixIsEmpty, CExcpMatrixComputingFailure);
KZ_DECLARE_EXCEPTION(CExcpCannotPerformOnItself, CExcpMatrixComputingFailure);
KZ_DECLARE_EXCEPTION(CExcpCannotPerformOnSharedBuffer, CExcpMatrixComputingFailure);
KZ_DECLARE_EXCEPTION(CExcpCannotPerformOnNonsquareMatrix, CExcpMatrixComputingFailure);

#undef KZ_DECLARE_EXCEPTION
