// Undo operations: words, pointer tables, links, owned texts and deferred releases.
#include "framework/kernel/tkundoops.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkundo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test runs with a log of its own: SetUp creates it and notes how much of the general pool is
// in use, and TearDown ends the log before comparing. A text or record that an operation forgets
// to give back therefore fails the test even when its own checks pass.
class UndoOpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKUndoCreate();
        bytesBefore = TKPoolBytesInUse(kTKGeneralPool);
    }
    void TearDown() override
    {
        TKUndoTerminate();
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), bytesBefore);
    }
    template <typename F>
    static void Undoably(F change)
    {
        // Everything the callback changes falls into one step, so a single TKUndoPerform takes all
        // of it back.
        TKUndoBeginStep(0, kTKStepUndoable, true);
        change();
        TKUndoEndStep();
    }
    size_t bytesBefore = 0;
};

struct Counted : TKcRefCountObj {
    // The tests keep these as locals, so their storage ends with the scope and not with the count:
    // the last test still reads useCount after it has dropped to 0.
    Counted() { TKConstructed(this, kTKModeNotNew); }
};

}  // namespace

TEST_F(UndoOpsTest, WordsPointerTablesAndLinksComeBackOnUndo)
{
    uint32_t word = 5;
    Counted a, b;
    TKcPtrArray table(2, 10, 2, 0, 0, 0);
    table.Append(&a, 0);
    TKListLink ring, x, y;
    ring.MakeSelfLinked(nullptr);
    // The two links form a ring without a head, each being both neighbours of the other, so taking
    // x out must leave y linked to itself.
    x.next = &y, x.prev = &y, y.next = &x, y.prev = &x;
    // Whole copies, so the memcmp after the undo covers every field of both links and not just
    // next and prev.
    TKListLink before[2] = {x, y};

    Undoably([&] {
        TKSetWordUndoable(&word, 9, kTKUndoMode);
        // The call hands back the pointer it displaced.
        EXPECT_EQ(TKPtrTableSetUndoable(&table, &b, 0, kTKUndoMode), &a);
        TKLinkUnlinkUndoable(&x, kTKUndoMode);
    });
    EXPECT_EQ(word, 9u);
    EXPECT_EQ(table.At(0), &b);
    EXPECT_EQ(y.next, &y);
    EXPECT_EQ(x.next, nullptr);
    TKUndoPerform(nullptr);
    EXPECT_EQ(word, 5u);
    EXPECT_EQ(table.At(0), &a);
    EXPECT_EQ(std::memcmp(&x, &before[0], sizeof x), 0);
    EXPECT_EQ(std::memcmp(&y, &before[1], sizeof y), 0);

    // Mode 0: at once, with nothing to undo.
    TKSetWordUndoable(&word, 7, 0);
    // The undo above put x back beside y, so there is a link to take out here; the last call of
    // the test finds x already out.
    TKLinkUnlinkUndoable(&x, 0);
    EXPECT_EQ(word, 7u);
    EXPECT_EQ(y.next, &y);
    EXPECT_FALSE(TKUndoCanUndo());
    TKLinkUnlinkUndoable(&x, kTKUndoMode);  // an unlinked link stays as it is
    EXPECT_EQ(x.next, nullptr);
}

TEST_F(UndoOpsTest, OwnedTextsAreCopiedAndFreedWhenTheStepGoes)
{
    TKOwnedText r{kTKTextOwned, TKStrDupIn(kTKGeneralPool, 0, 0, "first")};
    // The level with only "first" allocated; undoing the change must return to it, which shows
    // that the copy of "second" is freed by then.
    size_t withFirst = TKPoolBytesInUse(kTKGeneralPool);

    Undoably([&] { TKSetOwnedText(&r, kTKUndoMode, "second"); });
    EXPECT_STREQ(r.text, "second");
    TKUndoPerform(nullptr);
    EXPECT_STREQ(r.text, "first");
    EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), withFirst);

    // The new text is read from the block it replaces, "first" from its second character, so the
    // copy has to be made while the old block still exists.
    Undoably([&] { TKSetOwnedText(&r, kTKUndoMode, r.text + 1); });  // a text inside the old one
    EXPECT_STREQ(r.text, "irst");
    // Dropping the step frees the old text kept for undo, but must leave the current one alone.
    TKUndoResetAndFlush();
    TKUndoHold();
    EXPECT_STREQ(r.text, "irst");

    TKSetOwnedText(&r, 0, "third");
    EXPECT_STREQ(r.text, "third");
    TKSetOwnedText(&r, 0, nullptr);
    EXPECT_EQ(r.text, nullptr);
    EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), bytesBefore);

    const char* fixed = "not owned";
    // Without kTKTextOwned the pointer itself is stored and nothing is copied, hence the
    // comparison of addresses and not of characters.
    TKOwnedText plain{0, nullptr};
    TKSetOwnedText(&plain, 0, fixed);
    EXPECT_EQ(plain.text, fixed);
}

// Three slots hold records while the log has them: a fourth finds none free; undo and the
// end of the step free them; an object gone before its records is never written.
TEST_F(UndoOpsTest, SlotRecordsHoldTheirSlotsWhileTheLogHasThem)
{
    TKUndoSlots slots;
    TKSlotRecord* first = nullptr;
    Undoably([&] {
        first = TKSetSlotRecord(&slots);
        TKSetSlotRecord(&slots);
        TKSetSlotRecord(&slots);
        EXPECT_EQ(TKSetSlotRecord(&slots), nullptr);
    });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(slots.slots[0], first);
    EXPECT_EQ(first->slot, 0u);
    EXPECT_EQ(slots.slots[2]->object, &slots);
    TKUndoPerform(nullptr);
    for (TKSlotRecord* slot : slots.slots) EXPECT_EQ(slot, nullptr);

    // A cleared slot is taken again; the older record, undone last, leaves the newer alone.
    Undoably([&] {
        TKSlotRecord* older = TKSetSlotRecord(&slots);
        TKClearSlotUndoable(older);
        EXPECT_EQ(slots.slots[0], nullptr);
        // The log still holds the cleared record, so the new one must be another block, although
        // it takes the same slot 0.
        EXPECT_NE(TKSetSlotRecord(&slots), older);
        EXPECT_NE(slots.slots[0], nullptr);
        EXPECT_EQ(slots.slots[1], nullptr);
    });
    TKUndoPerform(nullptr);
    for (TKSlotRecord* slot : slots.slots) EXPECT_EQ(slot, nullptr);

    Undoably([&] { TKSetSlotRecord(&slots); });
    TKUndoResetAndFlush();  // the record is released: its slot is free
    EXPECT_EQ(slots.slots[0], nullptr);

    // Made on the heap so that it can go while the log still has a record pointing at it.
    auto* gone = new TKUndoSlots;
    Undoably([&] { TKSetSlotRecord(gone); });
    delete gone;
    TKUndoPerform(nullptr);
    TKUndoResetAndFlush();
}

TEST_F(UndoOpsTest, ADeferredReleaseHappensOnUndoOrWhenTheFrameEnds)
{
    Counted c;
    // Two references, one for each half of the test: the undo takes the count from 2 to 1, the
    // frame from 1 to 0.
    c.AddRef(0);
    c.AddRef(0);
    Undoably([&] { TKRegisterReleaseUndoable(&c, kTKUndoMode); });
    EXPECT_EQ(c.useCount, 2);
    TKUndoPerform(nullptr);
    EXPECT_EQ(c.useCount, 1);

    TKFrame frame;
    TKMarkFrame(&frame);
    // With this mode the release waits for the marked frame, and TKPopFrame carries it out without
    // any step or undo.
    TKRegisterReleaseUndoable(&c, kTKCleanupFrame);
    TKPopFrame(&frame);
    EXPECT_EQ(c.useCount, 0);
}
