/*
 * Tests TrackPopupMenu. Each request carries a menu id, a submenu and a screen point, and goes to
 * the installed PopupMenuProvider. With no provider installed, the headless one prints the
 * request, records it and answers with its next queued choice, or 0 (dismissed) when none is
 * queued. A nonzero choice goes to the command sink only after the provider's Track has returned,
 * and 0 sends nothing.
 */
#include "platform/PopupMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

class PopupMenus : public ::testing::Test {
protected:
    void SetUp() override { HeadlessMenus().Reset(); }
    void TearDown() override
    {
        HeadlessMenus().Reset();
        // The sink is cleared because the tests install lambdas that capture locals, and those
        // locals are gone once the test ends.
        SetMenuCommandSink({});
    }
};

}  // namespace

TEST_F(PopupMenus, DismissedMenuSendsNoCommand)
{
    std::vector<int> received;
    SetMenuCommandSink([&](int id) { received.push_back(id); });

    testing::internal::CaptureStdout();
    EXPECT_EQ(TrackPopupMenu(139, 2, {400, 300}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[PopupMenu] 139/2 at (400, 300): 0\n");
    EXPECT_TRUE(received.empty());

    ASSERT_EQ(HeadlessMenus().History().size(), 1u);
    const PopupMenuRequest& shown = HeadlessMenus().History()[0];
    EXPECT_EQ(shown.menuId, 139);
    EXPECT_EQ(shown.subMenu, 2);
    EXPECT_EQ(shown.at.x, 400);
    EXPECT_EQ(shown.at.y, 300);
}

TEST_F(PopupMenus, ChosenCommandReachesTheSinkAfterTheMenuClosed)
{
    struct Provider : PopupMenuProvider {
        bool open = false;
        int Track(const PopupMenuRequest&) override
        {
            open = true;
            // ... the menu's own loop runs here ...
            open = false;
            return 32833;
        }
        // The offset lets the test see that ClientToScreen goes through this provider: {10, 20}
        // becomes {110, 70}.
        ScreenPoint ClientToScreen(ScreenPoint p) override { return {p.x + 100, p.y + 50}; }
    } provider;
    PopupMenuProvider* previous = SetPopupMenuProvider(&provider);

    std::vector<std::string> events;
    SetMenuCommandSink([&](int id) {
        events.push_back(std::to_string(id) + (provider.open ? " while open" : " after close"));
    });
    ScreenPoint at = ClientToScreen({10, 20});
    EXPECT_EQ(at.x, 110);
    EXPECT_EQ(at.y, 70);
    EXPECT_EQ(TrackPopupMenu(139, 3, at), 32833);
    EXPECT_EQ(events, std::vector<std::string>{"32833 after close"});

    EXPECT_EQ(SetPopupMenuProvider(previous), &provider);
    // While a provider is installed, the headless one records no requests.
    EXPECT_TRUE(HeadlessMenus().History().empty());
}

TEST_F(PopupMenus, HeadlessAnswersFromTheScriptInOrder)
{
    HeadlessMenus().ScriptChoice(32800);
    HeadlessMenus().ScriptChoice(0);
    std::vector<int> received;
    // A command that replaces the sink (as a new view would) while it runs.
    SetMenuCommandSink([&](int id) {
        received.push_back(id);
        SetMenuCommandSink([&](int later) { received.push_back(-later); });
    });

    EXPECT_EQ(ClientToScreen({5, 6}).x, 5);  // headless: client is screen
    EXPECT_EQ(TrackPopupMenu(139, 0, {5, 6}), 32800);
    EXPECT_EQ(TrackPopupMenu(139, 0, {5, 6}), 0);
    // A choice can still be queued after the earlier ones are used up.
    HeadlessMenus().ScriptChoice(7);
    EXPECT_EQ(TrackPopupMenu(139, 0, {5, 6}), 7);
    EXPECT_EQ(received, (std::vector<int>{32800, -7}));
}
