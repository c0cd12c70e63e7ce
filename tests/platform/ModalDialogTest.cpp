#include "platform/ModalDialog.h"

#include <gtest/gtest.h>

#include <string>

using platform::HeadlessDialogs;
using platform::kIdCancel;
using platform::kIdOk;
using platform::ModalDialog;

namespace {

// Dialogs shaped like the program's: a resource ID and exchanged fields.
class AreaDialog : public ModalDialog {
public:
    AreaDialog() : ModalDialog(143) {}
    float m_fMaxArea = 0.0f;
};

class AboutDialog : public ModalDialog {
public:
    AboutDialog() : ModalDialog(100) {}
};

class ModalDialogs : public ::testing::Test {
protected:
    void SetUp() override { HeadlessDialogs().Reset(); }
    void TearDown() override { HeadlessDialogs().Reset(); }
};

}  // namespace

TEST_F(ModalDialogs, UnscriptedDialogIsCancelledAndPrinted)
{
    AreaDialog dialog;
    testing::internal::CaptureStdout();
    int result = dialog.DoModal();
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(out, "[ModalDialog] 143: 2\n");
    EXPECT_EQ(dialog.m_fMaxArea, 0.0f);
    ASSERT_EQ(HeadlessDialogs().History().size(), 1u);
    EXPECT_EQ(HeadlessDialogs().History()[0].dialogId, 143);
}

TEST_F(ModalDialogs, ScriptedHandlerFillsTheFieldsTheCallerReads)
{
    HeadlessDialogs().ScriptAs<AreaDialog>([](AreaDialog& d) {
        EXPECT_EQ(d.m_fMaxArea, 0.0f);  // the value the dialog opens with
        d.m_fMaxArea = 0.5f;
        return kIdOk;
    });
    AreaDialog dialog;
    EXPECT_EQ(platform::RunModal(dialog), 1);
    EXPECT_EQ(dialog.m_fMaxArea, 0.5f);
    EXPECT_EQ(HeadlessDialogs().PendingScripts(), 0u);
}

TEST_F(ModalDialogs, ScriptsAreUsedOncePerRunInOrder)
{
    HeadlessDialogs().ScriptResult(kIdOk);
    // A handler that opens a dialog of its own: the inner run takes the
    // script after it, not its own again.
    HeadlessDialogs().Script([](ModalDialog&) {
        AboutDialog inner;
        inner.DoModal();
        return kIdOk;
    });
    HeadlessDialogs().ScriptResult(kIdCancel);
    HeadlessDialogs().ScriptAs<AboutDialog>([](AboutDialog&) { return kIdOk; });

    AreaDialog dialog;
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.DoModal(), kIdOk);  // its inner About took the Cancel
    // Scripted for the About dialog but the area dialog comes: cancelled.
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(dialog.DoModal(), kIdCancel);  // script exhausted

    const auto& history = HeadlessDialogs().History();
    ASSERT_EQ(history.size(), 5u);
    EXPECT_EQ(history[1].dialogId, 100);
    EXPECT_EQ(history[1].result, kIdCancel);
    EXPECT_EQ(history[2].dialogId, 143);
}

TEST_F(ModalDialogs, InstalledProviderReplacesTheHeadlessOne)
{
    struct Provider : platform::ModalDialogProvider {
        int Run(ModalDialog& dialog) override
        {
            static_cast<AreaDialog&>(dialog).m_fMaxArea = 2.0f;
            return kIdOk;
        }
    } provider;

    platform::ModalDialogProvider* previous = platform::SetModalDialogProvider(&provider);
    AreaDialog dialog;
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.m_fMaxArea, 2.0f);
    EXPECT_TRUE(HeadlessDialogs().History().empty());

    EXPECT_EQ(platform::SetModalDialogProvider(previous), &provider);
    EXPECT_EQ(dialog.DoModal(), kIdCancel);  // headless again
}
