/*
 * Implements the command factory as a static table ending in a zero ID and searched by ID, plus
 * the history of executed commands. Entries of this library start with a create function; the
 * others stay null until RegisterCommand writes into the same table. Registration is therefore
 * shared by every manager instance. The history owns what AddCommand accepts and deletes it with
 * the manager.
 */
#include "interaction/MANCommandManager.h"

#include <new>

#include "interaction/IAAroundCommand.h"
#include "interaction/IADrawSplatCommand.h"
#include "interaction/IAGenerateSplatCommand.h"
#include "interaction/IAMoveFaceCommand.h"
#include "interaction/IAMoveSolidCommand.h"
#include "interaction/IAMoveVertexCommand.h"
#include "interaction/IAMoveViewCommand.h"
#include "interaction/IAOrbitCommand.h"
#include "interaction/IASelectCommand.h"
#include "interaction/IAZoomCommand.h"
#include "platform/Debug.h"
#include "platform/MessageBox.h"

namespace {

struct Entry {
    int nID;
    CMANCommandManager::CreateFunction pfnCreate;
    CMANCommandManager::WireFunction pfnWire;
};

// Create function for the table: builds a default-constructed T on the heap and returns it as the
// base type.
template <class T>
CIACommand* Make() {
    return new T;
}

// Wire function for the splat generator, which needs only the scene manager from the inputs.
void WireGenerateSplat(CIACommand* pCommand, const CommandInputs& inputs) {
    static_cast<CIAGenerateSplatCommand*>(pCommand)->SetSceneManager(inputs.pSceneManager);
}


// The factory's table: every command ID of the program. Commands of this
// library come with their class; the others are registered by their library.
Entry* Table() {
    // A function-local static, so the table is built on first use whatever the order of static
    // initialisation. The zero entry ends every search, so 0 can never be a command ID.
    static Entry table[] = {
        {cmd::kMoveView, Make<CIAMoveViewCommand>, nullptr},
        {cmd::kZoom, Make<CIAZoomCommand>, nullptr},
        {cmd::kOrbit, Make<CIAOrbitCommand>, nullptr},
        {cmd::kAround, Make<CIAAroundCommand>, nullptr},
        {cmd::kSubLoop, nullptr, nullptr},
        {cmd::kSubAdaptive, nullptr, nullptr},
        {cmd::kSelect, Make<CIASelectCommand>, nullptr},
        {cmd::kDrawSplat, Make<CIADrawSplatCommand>, nullptr},
        {cmd::kGenerateSplat, Make<CIAGenerateSplatCommand>, WireGenerateSplat},
        {cmd::kProjection, nullptr, nullptr},
        {cmd::kReconstruction, nullptr, nullptr},
        {cmd::kSmooth, nullptr, nullptr},
        {cmd::kIncremental, nullptr, nullptr},
        {cmd::kTwoStep, nullptr, nullptr},
        {cmd::kEnergyFunction, nullptr, nullptr},
        {cmd::kSimplify, nullptr, nullptr},
        {cmd::kRefineMesh, nullptr, nullptr},
        {cmd::kMoveVertex, Make<CIAMoveVertexCommand>, nullptr},
        {cmd::kMoveFace, Make<CIAMoveFaceCommand>, nullptr},
        {cmd::kMoveSolid, Make<CIAMoveSolidCommand>, nullptr},
        {cmd::kSetMaterial, nullptr, nullptr},
        {0, nullptr, nullptr},
    };
    return table;
}

Entry* FindEntry(int nID) {
    // Linear scan that returns the first entry whose ID matches.
    for (Entry* p = Table(); p->nID != 0; ++p) {
        if (p->nID == nID) return p;
    }
    return nullptr;
}

}  // namespace

CMANCommandManager::CMANCommandManager() : m_nCurrent(0) {}

CMANCommandManager::~CMANCommandManager() {
    for (int i = 0; i < m_CommandList.Size(); ++i) {
        delete m_CommandList.GetAt(i);
    }
    m_CommandList.RemoveAll();
}

CIACommand* CMANCommandManager::CreateCommand(int nID) {
    const Entry* pEntry = FindEntry(nID);
    // A known ID with a null create function gets the same message and null as an unknown ID.
    if (pEntry == nullptr || pEntry->pfnCreate == nullptr) {
        platform::AppMessageBox("This command does not exist!");
        return nullptr;
    }
    // Some commands are very large objects (the initial-mesh command holds a
    // dense grid); running out of memory must not end the program.
    try {
        return pEntry->pfnCreate();
    } catch (const std::bad_alloc&) {
        platform::AppMessageBox("内存不足，无法创建命令!");
        return nullptr;
    }
}

void CMANCommandManager::DeleteCommand(CIACommand* pCommand) {
    delete pCommand;
}

void CMANCommandManager::AddCommand(CIACommand* pCommand) {
    // Commands that are not undoable stay with the caller. m_nCurrent counts only the accepted
    // commands, so it matches the list size.
    if (pCommand == nullptr || !pCommand->IsUndoable()) return;
    m_CommandList.Add(pCommand);
    ++m_nCurrent;
}

bool CMANCommandManager::RegisterCommand(int nID, CreateFunction pfnCreate, WireFunction pfnWire) {
    Entry* pEntry = FindEntry(nID);
    GS_ASSERT(pEntry != nullptr);
    // The check repeats the assertion, so an unknown ID returns false even when the assertion does
    // not stop execution.
    if (pEntry == nullptr) return false;
    pEntry->pfnCreate = pfnCreate;
    pEntry->pfnWire = pfnWire;
    return true;
}

CMANCommandManager::WireFunction CMANCommandManager::GetWireFunction(int nID) {
    const Entry* pEntry = FindEntry(nID);
    return pEntry ? pEntry->pfnWire : nullptr;
}

CMANCommandManager::CreateFunction CMANCommandManager::GetCreateFunction(int nID) {
    const Entry* pEntry = FindEntry(nID);
    return pEntry ? pEntry->pfnCreate : nullptr;
}

bool CMANCommandManager::IsCommandID(int nID) {
    return FindEntry(nID) != nullptr;
}
