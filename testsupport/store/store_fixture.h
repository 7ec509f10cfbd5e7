// A started store with one loaded file, a test clock and the undo log.
#pragma once

#include "core/cellmgr/cellmgr.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/services/svcmemory.h"
#include "platform/win32/w32clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Runs each test on a freshly started store holding one file of Sheets() sheets, with the clock
// set to 1000. SetUp starts memory and undo before the store, and TearDown takes them down after
// the test and resets the clock and report hook. Changes made between Begin and EndAndUndo form
// one undo step that is rolled back at once.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        quiet_ = TKSetErrorReportHook(TKQuietReportHook);
        W32ClockSetTest(1000);
        TKUndoCreate();
        ASSERT_EQ(CMStoreStartup(), 0u);
        ASSERT_EQ(CMFileAddSheets(0, Sheets(), -1, 0, &file_), 0u);
    }
    void TearDown() override
    {
        SvcFailAllocation(0);
        // Fixtures such as FormulaTest switch undo off, so it is enabled again here for the next
        // test.
        CMSetUndoEnabled(1);
        TKUndoTerminate();
        CMStoreShutdown();
        W32ClockUseSystem();
        TKSetErrorReportHook(quiet_);
        TKMMTerm();
    }
    // Override to start with another number of sheets; SetUp calls it, so it must not rely on
    // state set up later.
    virtual uint32_t Sheets() const { return 4; }

public:
    // Gives 0 while sheet 0 has no heap.
    static size_t SheetBytes() { return CMSheetHeap(0) ? TKPoolBytesInUse(CMSheetHeap(0)) : 0; }
    static void Begin() { ASSERT_NE(TKUndoBeginStep(0, kTKStepUndoable, true), nullptr); }
    static void EndAndUndo()
    {
        TKUndoEndStep();
        TKUndoPerform(nullptr);
    }
    // Background compaction with journalling off until no work is left.
    static void CompactAll()
    {
        // The former setting is put back at the end. The bound of 16 rounds keeps a compaction
        // that never finishes from hanging the test.
        uint32_t old = CMSetUndoEnabled(0);
        for (int i = 0; i < 16 && CMCompactPending(); ++i) ASSERT_EQ(CMCompact(0), 0u);
        CMSetUndoEnabled(old);
    }

    // Text with a prefix for the kind, so that a number and a packed cell never compare equal: 5
    // gives "5.000000", a packed record word of 192 gives "P192", undecoded. Kinds without a case,
    // formulas among them, give an empty string.
    static std::string Value(CMCellAddr a)
    {
        uint8_t kind;
        void* record = CMCellLookup(a, &kind);
        switch (kind) {
        case kCMKindLabel:
            return std::string(static_cast<const char*>(record));
        case kCMKindNumber:
            return std::to_string(CMCellNumber(a));
        case kCMKindError:
            return "E" + std::to_string(*static_cast<uint32_t*>(record));
        case kCMKindPacked:
        case kCMKindShortPacked:
            return "P" + std::to_string(*static_cast<uint32_t*>(record));
        default:
            return "";
        }
    }

protected:
    int32_t file_ = -1;
    TKErrorReportHook quiet_ = nullptr;
};
