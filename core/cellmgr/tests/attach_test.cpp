// Attached entries of cells: put, replaced, read, removed with the holder and the cell's flag,
// carried by moves, copies and shifts, taken by a whole put, fed from file records, and undone.
#include "core/cellmgr/cmattach.h"
#include "core/cellmgr/cmcopy.h"
#include "core/cellmgr/cmshift.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkundo.h"
#include "platform/services/svcmemory.h"
#include "testsupport/store/store_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives attached entries through the cell, copy, shift, undo and file record calls on a store set
// up afresh for a test. Add and Note are the pair that most tests use: Add stores a text with its
// NUL, and Note reads the note back without it. Tests compare the kinds at an address and the
// attached flag in the cell's type byte, since the two have to agree after a change, a failure or
// an undo.
class AttachTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_EQ(TKSetUpCodePages(1, 0, "", 850, "codepages"), 0);  // texts of files come through code pages
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp, while the store still stands.
        TKReleaseCodePages();
        StoreTest::TearDown();
    }
    static std::string Note(CMCellAddr a)
    {
        // The stored length counts the NUL, so one is taken off; a length of 0 is kept from
        // wrapping. "(none)" tells a missing note from an empty one.
        uint32_t length = 0;
        const void* data = CMGetCellExtra(a, 0, kCMAttachNote, &length);
        return data ? std::string(static_cast<const char*>(data), length ? length - 1 : 0) : "(none)";
    }
    static uint32_t Add(CMCellAddr a, uint8_t kind, const std::string& text)
    {
        // The NUL is stored too: "first" takes 6 bytes.
        return CMCellAddAttachment(a, 0, kind, text.c_str(), uint32_t(text.size() + 1));
    }
};

TEST_F(AttachTest, EntriesArePutReplacedAndRemovedWithTheCellsFlag)
{
    const CMCellAddr a = CMAddrMake(1, 2, 0);
    double x = 5;
    ASSERT_EQ(CMPutNumber(a, &x), 0u);
    ASSERT_EQ(Add(a, kCMAttachNote, "first"), 0u);
    ASSERT_EQ(Add(a, kCMAttachText, "other"), 0u);
    EXPECT_EQ(CMCellTypeByte(a) & kCMTypeAttached, kCMTypeAttached);
    EXPECT_EQ(CMAttachKinds(a, 0), uint32_t(kCMAttachNote | kCMAttachText));
    // A second entry of the same kind replaces the first instead of joining it.
    ASSERT_EQ(Add(a, kCMAttachNote, "second"), 0u);
    EXPECT_EQ(Note(a), "second");
    ASSERT_EQ(CMCellRemoveAttachment(a, 0, kCMAttachNote), 0u);
    EXPECT_EQ(Note(a), "(none)");
    // The flag stands for entries of any kind, so it stays while the text is still there and goes
    // only with the last one.
    EXPECT_EQ(CMCellTypeByte(a) & kCMTypeAttached, kCMTypeAttached);
    ASSERT_EQ(CMCellRemoveAttachment(a, 0, kCMAttachText), 0u);
    EXPECT_EQ(CMAttachKinds(a, 0), 0u);
    EXPECT_EQ(CMCellTypeByte(a) & kCMTypeAttached, 0);
    EXPECT_EQ(CMCellNumber(a), 5);  // the value stays
    // A cell with nothing but a note.
    const CMCellAddr empty = CMAddrMake(3, 0, 1);
    ASSERT_EQ(Add(empty, kCMAttachNote, "alone"), 0u);
    // The type byte is the flag alone, since the cell holds no value.
    EXPECT_EQ(CMCellTypeByte(empty), kCMTypeAttached);
    EXPECT_EQ(CMAttachKinds(CMAddrMake(3, 0, 2), 0), 0u);
}

TEST_F(AttachTest, RemovingTheLastEntryIsUndoneWithItsHolder)
{
    const CMCellAddr a = CMAddrMake(0, 0, 0);
    // Put before the step opens, so undo comes back to this note and not to an empty cell.
    ASSERT_EQ(Add(a, kCMAttachNote, "kept"), 0u);
    Begin();
    ASSERT_EQ(CMCellRemoveAttachment(a, 0, kCMAttachNote), 0u);
    EXPECT_EQ(CMCellTypeByte(a), 0);
    EndAndUndo();
    EXPECT_EQ(Note(a), "kept");
    EXPECT_EQ(CMCellTypeByte(a) & kCMTypeAttached, kCMTypeAttached);
    Begin();
    ASSERT_EQ(Add(a, kCMAttachNote, "replaced"), 0u);
    // One step holds a replaced entry and a new one: undo has to bring the old text back and also
    // drop the added kind.
    ASSERT_EQ(Add(a, kCMAttachDisplay, "x"), 0u);
    EndAndUndo();
    EXPECT_EQ(Note(a), "kept");
    EXPECT_EQ(CMAttachKinds(a, 0), uint32_t(kCMAttachNote));
}

TEST_F(AttachTest, MovesCarryEntriesAndCopiesTakeAllButTheNote)
{
    const CMCellAddr from = CMAddrMake(0, 0, 0), to = CMAddrMake(5, 5, 0), copy = CMAddrMake(6, 6, 0);
    ASSERT_EQ(CMPutLabel(from, "cell", '\''), 0u);
    ASSERT_EQ(Add(from, kCMAttachNote, "note"), 0u);
    ASSERT_EQ(Add(from, kCMAttachText, "text"), 0u);
    // The copy comes before the move, which empties the source.
    ASSERT_EQ(CMCellCopy(from, copy), 0u);
    EXPECT_EQ(CMAttachKinds(copy, 0), uint32_t(kCMAttachText));
    ASSERT_EQ(CMCellMove(from, to), 0u);
    EXPECT_EQ(CMAttachKinds(from, 0), 0u);
    EXPECT_EQ(Note(to), "note");
    // A whole put takes the old entries away and hangs the given ones on.
    CMCellContents taken;
    // This read takes the entries out of the cell: they hang on taken.attached until the put below
    // gives them to the other cell.
    ASSERT_EQ(CMGetCell(to, &taken, 0, 1), 0u);
    ASSERT_NE(taken.attached, nullptr);
    EXPECT_EQ(CMAttachKinds(to, 0), 0u);
    ASSERT_EQ(CMPutCell(from, &taken, 1), 0u);
    EXPECT_EQ(Note(from), "note");
    // Contents without entries: a whole put clears those the cell had rather than keeping them.
    CMCellContents none{nullptr, kCMKindEmpty};
    ASSERT_EQ(CMPutCell(from, &none, 1), 0u);
    EXPECT_EQ(CMAttachKinds(from, 0), 0u);
}

TEST_F(AttachTest, EntriesGoWithTheirSheetsAndAreVisitedInAddressOrder)
{
    // Added out of row order, so the sorted result below cannot come from the order of insertion.
    for (uint32_t row : {7u, 2u, 5u}) ASSERT_EQ(Add(CMAddrMake(0, row, 1), kCMAttachNote, "n"), 0u);
    ASSERT_EQ(Add(CMAddrMake(0, 0, 2), kCMAttachNote, "n"), 0u);
    std::vector<CMCellAddr> seen;
    CMAttachIndexVisit(
        [](CMCellAddr a, CMAttachEntry*, void* user) -> int32_t {
            static_cast<std::vector<CMCellAddr>*>(user)->push_back(a);
            // Returning 0 lets the visit go on to the next entry.
            return 0;
        },
        &seen, 0);
    EXPECT_EQ(seen, (std::vector<CMCellAddr>{CMAddrMake(0, 2, 1), CMAddrMake(0, 5, 1), CMAddrMake(0, 7, 1),
                                             CMAddrMake(0, 0, 2)}));
    ASSERT_EQ(CMAttachSheetsRemove(1, 1), 0u);
    EXPECT_EQ(CMAttachKinds(CMAddrMake(0, 5, 1), 0), 0u);
    // The entry of sheet 2 is still found under sheet 2: removing entries does not renumber the
    // sheets behind them.
    EXPECT_EQ(CMAttachKinds(CMAddrMake(0, 0, 2), 0), uint32_t(kCMAttachNote));
}

// Rows inserted and deleted, and a block moved: entries follow their cells, those of deleted
// cells go, and undo gives every entry back where it was.
TEST_F(AttachTest, ShiftsAndBlockMovesCarryEntriesAndUndoPutsThemBack)
{
    // Rows count from 0. Inserting rows 3 and 4 moves row 4 to 6 and row 7 to 9, while row 2 lies
    // above and stays. Deleting rows 1 and 2 takes row 2 away and moves row 4 to 2 and row 7 to 5.
    const CMCellAddr kept = CMAddrMake(0, 4, 0), gone = CMAddrMake(0, 2, 0), below = CMAddrMake(0, 7, 0);
    ASSERT_EQ(CMPutLabel(kept, "kept", '\''), 0u);
    ASSERT_EQ(Add(kept, kCMAttachNote, "four"), 0u);
    ASSERT_EQ(Add(kept, kCMAttachText, "text"), 0u);
    ASSERT_EQ(Add(gone, kCMAttachNote, "two"), 0u);
    ASSERT_EQ(Add(below, kCMAttachNote, "seven"), 0u);
    CMRefRecord rows;
    Begin();
    ASSERT_EQ(CMInsertRows(CMRefMakeRange(&rows, CMAddrMake(0, 3, 0), CMAddrMake(0, 4, 0)), 0), 0u);
    EXPECT_EQ(Note(CMAddrMake(0, 6, 0)), "four");
    EXPECT_EQ(CMAttachKinds(CMAddrMake(0, 6, 0), 0), uint32_t(kCMAttachNote | kCMAttachText));
    EXPECT_EQ(Note(CMAddrMake(0, 9, 0)), "seven");
    EXPECT_EQ(Note(gone), "two");
    EXPECT_EQ(CMAttachKinds(kept, 0), 0u);
    EndAndUndo();
    EXPECT_EQ(Note(kept), "four");
    EXPECT_EQ(Note(below), "seven");
    EXPECT_EQ(CMAttachKinds(CMAddrMake(0, 6, 0), 0), 0u);

    Begin();
    ASSERT_EQ(CMDeleteRows(CMRefMakeRange(&rows, CMAddrMake(0, 1, 0), CMAddrMake(0, 2, 0)), 0), 0u);
    EXPECT_EQ(Note(CMAddrMake(0, 2, 0)), "four");
    EXPECT_EQ(Note(CMAddrMake(0, 5, 0)), "seven");
    // Row 2 is left out here because it now holds the entries that came up from row 4.
    EXPECT_EQ(CMAttachKinds(CMAddrMake(0, 0, 0), 0) | CMAttachKinds(CMAddrMake(0, 1, 0), 0), 0u);
    EndAndUndo();
    EXPECT_EQ(Note(gone), "two");
    EXPECT_EQ(CMCellTypeByte(gone) & kCMTypeAttached, kCMTypeAttached);
    EXPECT_EQ(Note(kept), "four");
    EXPECT_EQ(Note(below), "seven");

    // A block moved onto a cell with a note: the moved note takes its place.
    CMRefRecord from, to;
    CMRefMakeRange(&from, kept, kept);
    CMRefMakeRange(&to, below, below);
    Begin();
    ASSERT_EQ(CMCopyRange(&from, &to, kCMCopyMove | kCMCopyContents), 0u);
    EXPECT_EQ(Note(below), "four");
    EXPECT_EQ(CMAttachKinds(kept, 0), 0u);
    EndAndUndo();
    EXPECT_EQ(Note(kept), "four");
    EXPECT_EQ(Note(below), "seven");
    // The text entry that came along with the moved cell must be gone again, not only the note put
    // back.
    EXPECT_EQ(CMAttachKinds(below, 0), uint32_t(kCMAttachNote));
}

// A row deletion that runs short of memory anywhere leaves every entry where it was; one that
// succeeds is undone to the same entries.
TEST_F(AttachTest, EveryAllocationFailureOfAShiftLeavesTheEntries)
{
    auto fill = [] {
        // Undo is off while filling, so these entries belong to no step and later undos cannot
        // take them away.
        CMSetUndoEnabled(0);
        for (uint32_t r = 0; r < 40; ++r) {
            CMAttachRemoveAll(CMAddrMake(0, r, 0));
            ASSERT_EQ(Add(CMAddrMake(0, r, 0), kCMAttachNote, "note " + std::to_string(r)), 0u);
            if (r % 3 == 0) {
                ASSERT_EQ(Add(CMAddrMake(0, r, 0), kCMAttachText, "text " + std::to_string(r)), 0u);
            }
        }
        CMSetUndoEnabled(1);
    };
    // One string a row, of note, kinds and type byte, so a single comparison catches a lost entry
    // as well as a flag that no longer matches.
    auto state = [] {
        std::vector<std::string> s;
        for (uint32_t r = 0; r < 40; ++r)
            s.push_back(Note(CMAddrMake(0, r, 0)) + " " +
                        std::to_string(CMAttachKinds(CMAddrMake(0, r, 0), 0)) + " " +
                        std::to_string(CMCellTypeByte(CMAddrMake(0, r, 0))));
        return s;
    };
    fill();
    const std::vector<std::string> before = state();
    uint32_t failures = 0, n = 1;
    // Round n makes allocation n fail, so the failure moves through the deletion one allocation at
    // a time until a round ends without reaching it.
    for (; n < 2000; ++n) {
        Begin();
        CMRefRecord rows;
        CMRefMakeRange(&rows, CMAddrMake(0, 10, 0), CMAddrMake(0, 19, 0));
        SvcFailAllocation(n, true);
        uint32_t rc = CMDeleteRows(&rows, 0);
        // Read before the injection is switched off and before the checks below allocate memory of
        // their own.
        bool injected = SvcFailuresInjected() > 0;
        SvcFailAllocation(0);
        EXPECT_TRUE(rc == 0 || rc == kCMErrOutOfMemory) << n << " " << rc;
        if (rc) {
            ++failures;
            EXPECT_EQ(state(), before) << "allocation " << n;
            // A failed round is not undone, as the entries must already be the old ones. The undo
            // is set up anew for the next round.
            TKUndoEndStep();
            TKUndoTerminate();
            TKUndoCreate();
        } else {
            // Ten rows, 10 to 19, are gone, so the note of row 20 now sits in row 10.
            EXPECT_EQ(Note(CMAddrMake(0, 10, 0)), "note 20");
            EndAndUndo();
            EXPECT_EQ(state(), before) << "allocation " << n;
        }
        if (!injected) break;
    }
    // Shows that failures really struck, in more than two rounds; the check after it shows that
    // the loop ended by its break and not by its limit.
    EXPECT_GT(failures, 2u);
    EXPECT_LT(n, 2000u);
}

TEST_F(AttachTest, FileRecordsAttachEntriesOfTheKindsAsked)
{
    // Type 38: length, file address, kind, data.
    auto record = [](CMCellAddr a, uint8_t kind, const std::string& data) {
        // Type and length take two bytes each, low byte first. The length counts the four address
        // bytes, the kind and the data: 5 + 6 = 11 for the note below.
        std::vector<uint8_t> r = {38,
                                  0,
                                  uint8_t(5 + data.size()),
                                  0,
                                  uint8_t(a),
                                  uint8_t(a >> 8),
                                  uint8_t(a >> 16),
                                  uint8_t(a >> 24),
                                  kind};
        r.insert(r.end(), data.begin(), data.end());
        return r;
    };
    CMLoadContext c{};
    c.sheetCount = 4;
    // The explicit 6 takes the NUL along, which Note expects as the last byte.
    std::vector<uint8_t> note = record(CMAddrMake(2, 2, 0), kCMAttachNote, std::string("hello", 6));
    ASSERT_EQ(CMFileAttachRecord(note.data(), uint32_t(note.size()), &c, kCMAttachNote), 0u);
    EXPECT_EQ(Note(CMAddrMake(2, 2, 0)), "hello");
    std::vector<uint8_t> display = record(CMAddrMake(2, 3, 0), kCMAttachDisplay, "ab");
    // A kind that was not asked for is passed over with 0, not reported as an error.
    ASSERT_EQ(CMFileAttachRecord(display.data(), uint32_t(display.size()), &c, kCMAttachNote), 0u);
    EXPECT_EQ(CMAttachKinds(CMAddrMake(2, 3, 0), 0), 0u);
    std::vector<uint8_t> cut = note;
    // Byte 2 is the low byte of the length: it now claims 200 bytes where 11 follow, and the
    // record must be refused.
    cut[2] = 200;  // longer than the record
    EXPECT_EQ(CMFileAttachRecord(cut.data(), uint32_t(cut.size()), &c, kCMAttachNote), kCMErrBadRecord);
}

}  // namespace
