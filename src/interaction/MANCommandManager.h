#pragma once
// The command factory and the command history.
//
// The factory knows a fixed table of command IDs. The commands of this
// library are in the table from the start; the commands that live in the
// processing, reconstruction and GUI libraries are plugged in by an explicit
// registration call at start-up (a static initialiser in a static library
// could be dropped by the linker). Until its class is registered an ID of
// the table is answered like an unknown one: "This command does not exist!"
// and null.
//
// A registration gives two functions: one that creates the command, and one
// that hands a new command what the workspace has for it, calling the
// command's own setters in their order. For example, in the processing
// library:
//
//   void WireSimplify(CIACommand* p, const CommandInputs& in) {
//       auto* c = static_cast<CIASimplifyCommand*>(p);
//       c->SetElementManager(in.pElementManager);
//       c->SetSceneManager(in.pSceneManager);
//       c->SetRatio(in.fRatio);
//   }
//   void RegisterProcessingCommands() {
//       CMANCommandManager::Register<CIASimplifyCommand>(cmd::kSimplify, WireSimplify);
//       ...
//   }
//
// and the program calls RegisterProcessingCommands() once at start-up.

#include "interaction/IACommand.h"
#include "math/DSList.h"

class CGlint3DView;
class CMANBrepElementManager;
class CMANSceneManager;

// What a workspace operation hands a new command.
struct CommandInputs {
    CMANBrepElementManager* pElementManager = nullptr;
    CMANSceneManager* pSceneManager = nullptr;
    CGlint3DView* pView = nullptr;
    float fRatio = 0.0f;            // simplification: share of the faces removed
    int nMode = 0;                  // mesh optimisation: 1, 2 or 3
    unsigned int nElementType = 0;  // set-material: type of the elements (0xE0000000)
};

class CMANCommandManager {
public:
    using CreateFunction = CIACommand* (*)();
    using WireFunction = void (*)(CIACommand*, const CommandInputs&);

    CMANCommandManager();
    ~CMANCommandManager();
    CMANCommandManager(const CMANCommandManager&) = delete;
    CMANCommandManager& operator=(const CMANCommandManager&) = delete;

    // A new command of the class registered for nID, or null (with a message
    // box) for an ID that is unknown or not registered, or when the command
    // cannot be allocated. The caller owns the command.
    CIACommand* CreateCommand(int nID);

    // Destroys a command through its virtual destructor; null is ignored.
    void DeleteCommand(CIACommand* pCommand);

    // Takes an executed command into the history when its keep-in-history
    // flag is set; otherwise the command stays with the caller.
    void AddCommand(CIACommand* pCommand);

    // Number of commands kept, and the history itself, oldest first.
    int GetCount() const { return m_nCurrent; }
    const CDSList<CIACommand*>& GetCommandList() const { return m_CommandList; }

    // Registration, process-wide. nID must be one of the table's IDs; any
    // other ID is refused (debug assertion, false). A null create function
    // takes the class out again. Registering an ID again replaces both
    // functions. pfnWire may be null for a command that needs no inputs.
    static bool RegisterCommand(int nID, CreateFunction pfnCreate, WireFunction pfnWire = nullptr);
    template <class T>
    static bool Register(int nID, WireFunction pfnWire = nullptr) {
        return RegisterCommand(nID, []() -> CIACommand* { return new T; }, pfnWire);
    }
    // The functions registered for nID, or null.
    static CreateFunction GetCreateFunction(int nID);
    static WireFunction GetWireFunction(int nID);
    // Whether nID is one of the table's IDs (registered or not).
    static bool IsCommandID(int nID);

private:
    CDSList<CIACommand*> m_CommandList;
    int m_nCurrent;
};
