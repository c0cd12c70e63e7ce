// The command factory's table and registration, and the history's ownership.

#include "interaction/MANCommandManager.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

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
#include "platform/HeadlessServices.h"
#include "platform/MessageBox.h"

namespace {

// The text of the message box CreateCommand raises for an ID that has no creator.
const char kNoCommand[] = "This command does not exist!";

// Records the order in which commands are destroyed.
std::vector<int>& Destroyed() {
    // The vector is a function-local static so it outlives every manager and command in a test.
    // SetUp clears it before each test.
    static std::vector<int> order;
    return order;
}

class TracedCommand : public CIACommand {
public:
    // bKeep sets the undoable flag, which decides whether AddCommand keeps the command in the
    // history.
    explicit TracedCommand(int nTag, bool bKeep = true) : m_nTag(nTag) { m_bUndoable = bKeep; }
    // Appending the tag on destruction lets tests check both whether and in what order a command
    // was deleted.
    ~TracedCommand() override { Destroyed().push_back(m_nTag); }

private:
    int m_nTag;
};

// Stands in for a class of another library in a registration.
class PluggedCommand : public CIACommand {
public:
    // Fields the wire function fills from CommandInputs, so the test can see that wiring reached
    // the plugged class.
    CMANBrepElementManager* m_pElementManager = nullptr;
    float m_fRatio = 0;
};

// A creator that fails as an out-of-memory allocation would.
CIACommand* CreateThrowing() { throw std::bad_alloc(); }

// Puts an ID's registration back as it was when the test ends.
class RegistrationGuard {
public:
    // Captures the ID's current create and wire functions. The destructor registers them again, so
    // changes to the static registry do not reach later tests.
    explicit RegistrationGuard(int nID)
        : m_nID(nID),
          m_pfnCreate(CMANCommandManager::GetCreateFunction(nID)),
          m_pfnWire(CMANCommandManager::GetWireFunction(nID)) {}
    ~RegistrationGuard() { CMANCommandManager::RegisterCommand(m_nID, m_pfnCreate, m_pfnWire); }

private:
    int m_nID;
    CMANCommandManager::CreateFunction m_pfnCreate;
    CMANCommandManager::WireFunction m_pfnWire;
};

class CommandManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting the headless services empties the message-box history that BoxTexts reads.
        platform::ResetHeadlessServices();
        Destroyed().clear();
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : platform::Headless().History()) texts.push_back(box.text);
        return texts;
    }
    CMANCommandManager m_Manager;
};

template <class T>
bool IsA(CIACommand* p) {
    // dynamic_cast works here because CIACommand has a virtual destructor.
    return dynamic_cast<T*>(p) != nullptr;
}

TEST_F(CommandManagerTest, OwnIdsGiveTheirClassesKeptInTheHistory) {
    struct Case {
        int nID;
        bool (*isClass)(CIACommand*);
        bool bKept;
    };
    // The top byte of each ID is its group and the low bits its number. Select is the only class
    // here that the history does not keep.
    const Case cases[] = {
        {0x1000001, IsA<CIAMoveViewCommand>, true},
        {0x1000002, IsA<CIAZoomCommand>, true},
        {0x1000003, IsA<CIAOrbitCommand>, true},
        {0x1000004, IsA<CIAAroundCommand>, true},
        {0x5000001, IsA<CIASelectCommand>, false},
        {0x5000002, IsA<CIADrawSplatCommand>, true},
        {0x5000003, IsA<CIAGenerateSplatCommand>, true},
        {0x7000001, IsA<CIAMoveVertexCommand>, true},
        {0x7000002, IsA<CIAMoveFaceCommand>, true},
        {0x7000004, IsA<CIAMoveSolidCommand>, true},
    };
    for (const Case& c : cases) {
        CIACommand* p = m_Manager.CreateCommand(c.nID);
        ASSERT_NE(p, nullptr) << std::hex << c.nID;
        EXPECT_TRUE(c.isClass(p)) << std::hex << c.nID;
        EXPECT_EQ(p->IsUndoable(), c.bKept) << std::hex << c.nID;
        m_Manager.DeleteCommand(p);
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CommandManagerTest, UnknownIdsAndGapsAnswerWithTheMessageAndNull) {
    // Covers zero, a negative ID, number zero in a group, numbers past a group's end, and gaps
    // such as 0x6000005 inside a group.
    const int ids[] = {0,         -1,        0x1000000, 0x1000005, 0x4000003, 0x5000004,
                       0x6000000, 0x6000005, 0x600000A, 0x7000003, 0x8000002, 0x9000001};
    for (int nID : ids) {
        platform::Headless().ClearHistory();
        EXPECT_EQ(m_Manager.CreateCommand(nID), nullptr) << std::hex << nID;
        ASSERT_EQ(BoxTexts(), std::vector<std::string>{kNoCommand}) << std::hex << nID;
        EXPECT_EQ(platform::Headless().History()[0].caption, platform::ApplicationTitle());
    }
    EXPECT_FALSE(CMANCommandManager::IsCommandID(0x6000005));
    // The table has a hole: 0x6000006 is known while 0x6000005 is not.
    EXPECT_TRUE(CMANCommandManager::IsCommandID(0x6000006));
}

TEST_F(CommandManagerTest, TheTableHoldsExactlyTheTwentyOneIds) {
    const std::vector<int> expected = {
        0x1000001, 0x1000002, 0x1000003, 0x1000004, 0x4000001, 0x4000002, 0x5000001,
        0x5000002, 0x5000003, 0x6000001, 0x6000002, 0x6000003, 0x6000004, 0x6000006,
        0x6000007, 0x6000008, 0x6000009, 0x7000001, 0x7000002, 0x7000004, 0x8000001};
    std::vector<int> known;
    // Scans numbers 0 to 15 in each group 0 to 15, built as group << 24 | n, and collects the IDs
    // the table knows.
    for (int group = 0; group <= 0xF; ++group)
        for (int n = 0; n <= 0xF; ++n)
            if (CMANCommandManager::IsCommandID(group << 24 | n)) known.push_back(group << 24 | n);
    EXPECT_EQ(known, expected);
}

TEST_F(CommandManagerTest, TableIdsOfOtherLibrariesAnswerLikeGapsUntilRegistered) {
    RegistrationGuard guard(0x6000008);
    // A table ID with a null creator fails like a gap: null and the same message. The guard
    // restores the real registration afterwards.
    CMANCommandManager::RegisterCommand(0x6000008, nullptr);
    EXPECT_EQ(m_Manager.CreateCommand(0x6000008), nullptr);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNoCommand});

    platform::Headless().ClearHistory();
    // The wire function copies the element manager and ratio from the inputs into the created
    // command.
    auto wire = [](CIACommand* p, const CommandInputs& in) {
        auto* c = static_cast<PluggedCommand*>(p);
        c->m_pElementManager = in.pElementManager;
        c->m_fRatio = in.fRatio;
    };
    ASSERT_TRUE(CMANCommandManager::Register<PluggedCommand>(0x6000008, wire));
    CIACommand* p = m_Manager.CreateCommand(0x6000008);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(IsA<PluggedCommand>(p));
    EXPECT_TRUE(BoxTexts().empty());

    CommandInputs inputs;
    inputs.fRatio = 0.8f;
    // The registered wire function is called directly, as a caller would after creating the
    // command.
    CMANCommandManager::GetWireFunction(0x6000008)(p, inputs);
    EXPECT_EQ(static_cast<PluggedCommand*>(p)->m_fRatio, 0.8f);
    m_Manager.DeleteCommand(p);
}

TEST_F(CommandManagerTest, RegistrationOutsideTheTableIsRefused) {
    int nAsserts = 0;
    platform::AssertHandler previous =
        platform::SetAssertHandler([&](const char*, const char*, int) { ++nAsserts; });
    EXPECT_FALSE(CMANCommandManager::Register<PluggedCommand>(0x6000005));
    // The previous handler is restored before the checks, so later assertions behave normally.
    platform::SetAssertHandler(previous);
    EXPECT_EQ(nAsserts, 1);
    EXPECT_EQ(m_Manager.CreateCommand(0x6000005), nullptr);
}

TEST_F(CommandManagerTest, AllocationFailureShowsAMessageAndGivesNull) {
    RegistrationGuard guard(0x6000002);
    CMANCommandManager::RegisterCommand(0x6000002, CreateThrowing);
    EXPECT_EQ(m_Manager.CreateCommand(0x6000002), nullptr);
    ASSERT_EQ(BoxTexts().size(), 1u);
    // The message must differ from the unknown-ID one, so allocation failure is reported as its
    // own case.
    EXPECT_NE(BoxTexts()[0], kNoCommand);
}

TEST_F(CommandManagerTest, HistoryKeepsFlaggedCommandsInOrderAndDeletesThemOnce) {
    {
        TracedCommand notKept(9, false);
        CMANCommandManager manager;
        TracedCommand* a = new TracedCommand(1);
        TracedCommand* b = new TracedCommand(2);
        TracedCommand* c = new TracedCommand(3);
        manager.AddCommand(a);
        manager.AddCommand(b);
        manager.AddCommand(&notKept);  // stays with the caller
        CIASelectCommand select;
        // Select is not undoable, so like notKept it is left out of the history.
        manager.AddCommand(&select);
        manager.AddCommand(c);
        // Null is ignored and leaves the count at 3.
        manager.AddCommand(nullptr);
        EXPECT_EQ(manager.GetCount(), 3);
        ASSERT_EQ(manager.GetCommandList().Size(), 3);
        EXPECT_EQ(manager.GetCommandList().GetAt(0), a);
        EXPECT_EQ(manager.GetCommandList().GetAt(1), b);
        EXPECT_EQ(manager.GetCommandList().GetAt(2), c);
        EXPECT_TRUE(Destroyed().empty());
    }
    // The three kept ones in the order they were kept, then the caller's own.
    EXPECT_EQ(Destroyed(), (std::vector<int>{1, 2, 3, 9}));
}

TEST_F(CommandManagerTest, DeleteCommandDestroysThroughTheBaseAndIgnoresNull) {
    m_Manager.DeleteCommand(nullptr);
    // Deleting through the base pointer runs TracedCommand's destructor. DeleteCommand does not
    // touch the history, so the count stays 0.
    m_Manager.DeleteCommand(new TracedCommand(5));
    EXPECT_EQ(Destroyed(), std::vector<int>{5});
    EXPECT_EQ(m_Manager.GetCount(), 0);
}

}  // namespace
