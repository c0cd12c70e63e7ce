#pragma once
// Base of every command. A command is created by its ID through the command
// manager's factory, gets its inputs through setters of its own class and is
// carried out by Execute. The keep-in-history flag says whether the command
// manager takes the command into its history when it is handed over.

class CIACommand {
public:
    CIACommand();
    virtual ~CIACommand();

    virtual void Execute();
    virtual void Undo();
    // Spare operations; nothing calls them.
    virtual void Reserved1();
    virtual void Reserved2();

    bool IsUndoable() const { return m_bUndoable; }

protected:
    bool m_bUndoable;
};

// Command IDs: 0xK00000N, the group K in the top byte.
namespace cmd {
constexpr int kMoveView = 0x1000001;        // pan
constexpr int kZoom = 0x1000002;
constexpr int kOrbit = 0x1000003;
constexpr int kAround = 0x1000004;          // look around
constexpr int kSubLoop = 0x4000001;
constexpr int kSubAdaptive = 0x4000002;
constexpr int kSelect = 0x5000001;
constexpr int kDrawSplat = 0x5000002;
constexpr int kGenerateSplat = 0x5000003;
constexpr int kProjection = 0x6000001;
constexpr int kReconstruction = 0x6000002;  // initial mesh
constexpr int kSmooth = 0x6000003;          // hierarchical subdivision
constexpr int kIncremental = 0x6000004;     // incremental connection
constexpr int kTwoStep = 0x6000006;         // two-step correspondence
constexpr int kEnergyFunction = 0x6000007;
constexpr int kSimplify = 0x6000008;
constexpr int kRefineMesh = 0x6000009;      // mesh optimisation
constexpr int kMoveVertex = 0x7000001;
constexpr int kMoveFace = 0x7000002;
constexpr int kMoveSolid = 0x7000004;
constexpr int kSetMaterial = 0x8000001;
}  // namespace cmd
