// The print dialog's record: filled from the settings by the dialog's kind, and the fields a
// dialog changed set back on the settings through their properties.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "platform/win32/w32registry.h"
#include "print/prdialogrecord.h"
#include "print/prmembers.h"
#include "print/prmgmt.h"
#include "print/prpreviewlink.h"
#include "print/prsetobj.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The settings get values that differ from one another, such as 3 copies, paper 9 and pages 2 to
// 5, so a field filled from the wrong place shows up. No printer is involved.
class DialogRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.SetEnv("XDG_CONFIG_HOME", folder_.Path());
        // The registry is loaded again once the configuration folder points at the scratch folder,
        // so settings read earlier in the process do not carry over.
        W32RegReload();
        TKMMInit();
        previous_ = TKSetErrorReportHook(TKQuietReportHook);
        // The members are registered before the settings exist and unregistered after they are
        // deleted, because changes are set back on the settings through their properties.
        PRRegisterMembers();
        settings_ = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
        settings_->pages[kPRCopies] = 3;
        settings_->pages[kPRPaper] = 9;
        settings_->pages[kPRPagesFrom] = 2;
        settings_->pages[kPRPagesTo] = 5;
        settings_->pages[kPRPagesStart] = 7;
        settings_->orientation = kPRLandscape;
        settings_->duplex = 258;
        settings_->printWhatScript = kPRPrintWhatDocument;
        // Starts from the settings' own options, clears the lowest bit, then sets collation and
        // separate pages. PROptionBit gives a bit's position, hence the shift, while
        // kPROptionSeparatePages is already a mask.
        settings_->options =
            (settings_->options & ~1u) | 1u << PROptionBit(kPRPropCollate) | kPROptionSeparatePages;
    }
    void TearDown() override
    {
        delete settings_;
        PRUnregisterMembers();
        // The report hook is shared by the whole process, so the one found in SetUp is put back
        // for later tests.
        TKSetErrorReportHook(previous_);
        W32RegReload();
    }

    ScratchFolder folder_;
    TKErrorReportHook previous_ = nullptr;
    PRcSetObj* settings_ = nullptr;
};

TEST_F(DialogRecord, TheKindDecidesWhatIsFilled)
{
    // The record starts zeroed, so a field that this kind does not fill stays 0: firstPage is 0
    // below although the settings say 2.
    PRDialogRecord printer{};
    EXPECT_EQ(PRDialogFill(settings_, kPRDialogPrinter, &printer, nullptr), nullptr);
    EXPECT_EQ(printer.copies, 3u);
    EXPECT_EQ(printer.paper, 9u);
    EXPECT_EQ(printer.orientation, kPRLandscape);
    EXPECT_EQ(printer.duplex, 258u);
    EXPECT_EQ(printer.options, kPRDialogCollated) << "the page choices belong to the print kinds";
    EXPECT_EQ(printer.firstPage, 0u);
    EXPECT_STREQ(printer.printerName, "") << "no printer";
    // Filling can change the settings as well: the script kind sets this flag, as the end of the
    // test shows, and the printer kind leaves it alone.
    EXPECT_FALSE(settings_->flags & kPRSetScriptRun);

    PRDialogRecord script{};
    PRDialogFill(settings_, kPRDialogScriptPrint, &script, nullptr);
    EXPECT_EQ(script.printWhat, kPRPrintWhatDocument) << "a script's print is PrintWhatScript";
    EXPECT_EQ(script.firstPage, 2u);
    EXPECT_EQ(script.lastPage, 5u);
    EXPECT_EQ(script.firstNumber, 7u);
    EXPECT_EQ(script.options, kPRDialogCollated | kPRDialogEachCollection) << "not all pages";
    EXPECT_TRUE(settings_->flags & kPRSetScriptRun);
}

TEST_F(DialogRecord, WhatTheDialogChangedIsSetBack)
{
    PRDialogRecord old{};
    PRDialogFill(settings_, kPRDialogScriptPrint, &old, nullptr);
    // The two records are compared with each other, so handing in the same one twice changes
    // nothing and gives 0.
    EXPECT_EQ(PRDialogApply(nullptr, settings_, kPRDialogScriptPrint, old, old), 0u) << "nothing differs";

    PRDialogRecord edited = old;
    edited.copies = 4;
    edited.orientation = kPRPortrait;
    edited.duplex = 257;
    edited.firstPage = 3;
    edited.lastPage = 4;
    edited.firstNumber = 1;
    // Assigning the whole word makes three changes at once: all pages goes on, while collation and
    // separate pages go off.
    edited.options = kPRDialogAllPages;
    // The result says that something differed and is no count: seven fields were edited and it is
    // still 1.
    EXPECT_EQ(PRDialogApply(nullptr, settings_, kPRDialogScriptPrint, old, edited), 1u);
    EXPECT_EQ(settings_->pages[kPRCopies], 4);
    EXPECT_EQ(settings_->orientation, kPRPortrait);
    EXPECT_EQ(settings_->duplex, 258) << "without a printer that is ready Duplex keeps its value";
    EXPECT_EQ(settings_->pages[kPRPagesFrom], 3);
    EXPECT_EQ(settings_->pages[kPRPagesTo], 4);
    EXPECT_EQ(settings_->pages[kPRPagesStart], 1);
    EXPECT_TRUE(settings_->Option(kPRPropAllPagesPrint));
    EXPECT_FALSE(settings_->Option(kPRPropCollate));
    EXPECT_FALSE(settings_->Option(kPRPropCollectionsOnSeparatePages));

    // The printer's dialog leaves the page choices alone.
    PRDialogRecord before{};
    PRDialogFill(settings_, kPRDialogScriptPrint, &before, nullptr);
    PRDialogRecord pages = before;
    pages.firstPage = 1;
    pages.copies = 2;
    EXPECT_EQ(PRDialogApply(nullptr, settings_, kPRDialogPrinter, before, pages), 1u);
    EXPECT_EQ(settings_->pages[kPRCopies], 2);
    EXPECT_EQ(settings_->pages[kPRPagesFrom], 3);
}

// An open preview is asked to show its pages again for the printer, the orientation, the paper
// and the page choices; copies, duplex and collation leave its pages as they are.
TEST_F(DialogRecord, ChangesThatMovePagesAskTheOpenPreviewForARefresh)
{
    // Stands in for an open preview and just counts the requests. The other methods do as little
    // as the interface allows.
    struct Preview final : PRPreviewLink {
        PRcSetObj* Settings() override { return nullptr; }
        void Suspend(bool) override {}
        void AskRefresh() override { ++asked; }
        bool RefreshAsked() override { return asked > 0; }
        void Refresh() override { asked = 0; }
        int asked = 0;
    } preview;
    // The preview is reached through the manager, which is why this test needs one where the test
    // above passes null.
    auto* manager = new (kTKAllocUnmanaged, kTKGeneralPool) PRcMgmtDSet(nullptr, nullptr, 0);
    manager->preview = &preview;
    // Each entry edits one field to a value that the settings do not hold at that point, such as 4
    // for a first page of 2; an equal value would count as no change.
    const struct {
        const char* field;
        void (*edit)(PRDialogRecord*);
        bool refresh;
    } cases[] = {
        {"orientation", [](PRDialogRecord* r) { r->orientation = kPRPortrait; }, true},
        {"first page", [](PRDialogRecord* r) { r->firstPage = 4; }, true},
        {"first number", [](PRDialogRecord* r) { r->firstNumber = 2; }, true},
        {"all pages", [](PRDialogRecord* r) { r->options |= kPRDialogAllPages; }, true},
        {"copies", [](PRDialogRecord* r) { r->copies = 5; }, false},
        {"duplex", [](PRDialogRecord* r) { r->duplex = 256; }, false},
        {"collated", [](PRDialogRecord* r) { r->options &= ~kPRDialogCollated; }, false},
    };
    for (const auto& c : cases) {
        // Applying a case changes the settings, so the old record is filled anew each time. With
        // the first one kept, later cases would also differ in the fields already changed.
        PRDialogRecord old{};
        PRDialogFill(settings_, kPRDialogScriptPrint, &old, nullptr);
        PRDialogRecord edited = old;
        c.edit(&edited);
        preview.asked = 0;
        // The result is 1 for duplex too, although without a ready printer its value is kept. It
        // tells that the records differed, not that the setting took the value.
        EXPECT_EQ(PRDialogApply(manager, settings_, kPRDialogScriptPrint, old, edited), 1u) << c.field;
        EXPECT_EQ(preview.asked > 0, c.refresh) << c.field;
    }
    // The preview is a local of this test and not the manager's to delete, so the link is cut
    // before the manager goes.
    manager->preview = nullptr;
    delete manager;
}

}  // namespace
