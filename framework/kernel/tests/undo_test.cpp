// The undo log: steps, modes, nesting, savepoints and memory restored exactly.
#include "framework/kernel/tkundo_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "platform/services/svcmemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// What a command changes: words, shorts, bytes, masked bits, single bits and pointers.
struct Fields {
    // The fields hold different values, so one that is restored from another's record or with the
    // wrong width shows up in the comparison.
    uint32_t word = 0x11111111;
    uint32_t lng = 0x22222222;
    uint16_t shrt = 0x3333;
    uint8_t byte = 0x44;
    uint32_t bits = 0xF0F0F0F0;
    uint32_t flags = 0x00000005;
    void* pointer = nullptr;
    // The text takes ten bytes with its end, and the other two are zero.
    char block[12] = "unchanged";
};

// Word, long, short and byte savers return the address they were given, so saving and changing fit
// in one expression. The masked and single-bit savers record only the bits named, and the change
// is made in a separate statement after them.
void ChangeAll(Fields& f, uint16_t mode)
{
    *TKUndoSaveWord(&f.word, mode) = 0xAAAAAAAA;
    *TKUndoSaveLong(&f.lng, mode) = 0xBBBBBBBB;
    *TKUndoSaveShort(&f.shrt, mode) = 0xCCCC;
    *TKUndoSaveByte(&f.byte, mode) = 0xDD;
    TKUndoSaveMasked(&f.bits, 0x00FF00FF, mode);
    // Only bits inside the saved mask may change: 0xF0F0F0F0 becomes 0xF012F034, and the bits
    // outside the mask keep their value.
    f.bits = (f.bits & ~0x00FF00FFu) | 0x00120034;
    TKUndoSaveBit(&f.flags, 0, mode);
    // Clears a bit that was set, and the next pair sets one that was clear, so flags goes from 5
    // to 4 to 6 and both directions are tried.
    f.flags &= ~1u;
    TKUndoSaveBit(&f.flags, 1, mode);
    f.flags |= 2u;
    *TKUndoSaveWord(&f.pointer, mode) = &f;
    // In other modes the block is overwritten without being saved, so after an error in such a
    // mode it stays changed and Same cannot be used.
    if (mode == kTKUndoMode) TKUndoSaveBlock(f.block, sizeof f.block, true);
    // Eleven characters and the end fill the twelve bytes exactly.
    std::memcpy(f.block, "changed!!!!", sizeof f.block);
}

// Compares field by field, because padding bytes between the fields have no defined value.
bool Same(const Fields& a, const Fields& b)
{
    return a.word == b.word && a.lng == b.lng && a.shrt == b.shrt && a.byte == b.byte && a.bits == b.bits &&
           a.flags == b.flags && a.pointer == b.pointer && std::memcmp(a.block, b.block, sizeof a.block) == 0;
}

struct Notice {
    uint32_t code;
    uintptr_t data;
};
std::vector<Notice> notices;

// Hears the replay notices on the application's hub.
struct Recorder final : TKcListenIface {
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        notices.push_back({code, data});
        return 0;
    }
};

// Sets up the log, the notice recorder and a memory baseline for each test, and checks after the
// log is terminated that the pool is back where it began.
class UndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        previousHook = TKSetErrorReportHook(TKQuietReportHook);
        TKUndoCreate();
        TKAppListen(&recorder, TKNoticeBeforeUndo);
        TKAppListen(&recorder, TKNoticeChanged);
        notices.clear();
        // Read after the listening began and compared before it ends, so memory the hub may use
        // for it does not count.
        bytesBefore = TKPoolBytesInUse(kTKGeneralPool);
        reserveBefore = TKMemHasReserve();
    }
    void TearDown() override
    {
        // Comes first, so that a test which ended early with failures still armed does not upset
        // the clean-up.
        SvcFailAllocation(0);
        TKUndoTerminate();
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), Expected());
        TKAppUnlisten(&recorder, TKNoticeBeforeUndo);
        TKAppUnlisten(&recorder, TKNoticeChanged);
        TKSetErrorReportHook(previousHook);
    }
    // The bytes in use at the start, less the reserve that an exhaustion gave up.
    size_t Expected() const { return bytesBefore - (reserveBefore && !TKMemHasReserve() ? 16384 : 0); }
    // The sum of the sizes in the record tags, which is 0 for an empty log. Tests use it to see
    // whether anything was written.
    static size_t RecordBytes()
    {
        size_t n = 0;
        for (TKUndoIter it = TKUndoIterStart(); it.Valid(); it.Next()) n += TKUndoTagSize(it.Record()->tag);
        return n;
    }
    // The record types in the order they were written, oldest first.
    static std::vector<uint16_t> Types()
    {
        std::vector<uint16_t> types;
        for (TKUndoIter it = TKUndoIterStart(); it.Valid(); it.Next())
            types.push_back(TKUndoTagType(it.Record()->tag));
        return types;
    }
    Recorder recorder;
    TKErrorReportHook previousHook = nullptr;
    size_t bytesBefore = 0;
    bool reserveBefore = false;
};

}  // namespace

TEST_F(UndoTest, UndoOfAStepLeavesMemoryExactlyAsBefore)
{
    Fields f, before;
    ASSERT_TRUE(TKUndoBeginStep(reinterpret_cast<uintptr_t>("Edit"), kTKStepUndoable, true));
    ChangeAll(f, kTKUndoMode);
    TKUndoEndStep();
    // Without this check the test would also pass if nothing had been changed.
    EXPECT_FALSE(Same(f, before));
    EXPECT_TRUE(TKUndoCanUndo());
    TKUndoPerform(nullptr);
    // The single comparisons name the field that failed; Same below adds the block.
    EXPECT_EQ(f.word, before.word);
    EXPECT_EQ(f.lng, before.lng);
    EXPECT_EQ(f.shrt, before.shrt);
    EXPECT_EQ(f.byte, before.byte);
    EXPECT_EQ(f.bits, before.bits);
    EXPECT_EQ(f.flags, before.flags);
    EXPECT_EQ(f.pointer, before.pointer);
    EXPECT_TRUE(Same(f, before));
    // Undoing uses the step up, so there is nothing to undo a second time.
    EXPECT_FALSE(TKUndoCanUndo());
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].code, 0x6000004u);
    // The data is 1 for an undo that was asked for. A roll-back after an error sends the same pair
    // of codes with 0.
    EXPECT_EQ(notices[0].data, 1u);
    EXPECT_EQ(notices[1].code, 0x6000005u);
    EXPECT_EQ(notices[1].data, 1u);
}

TEST_F(UndoTest, ModeZeroAndASuspendedLogRecordNothing)
{
    Fields f;
    size_t start = RecordBytes();
    ChangeAll(f, 0);
    EXPECT_EQ(RecordBytes(), start);
    // Suspended by hand, so that the undo mode, which would normally record, writes nothing. It is
    // put back before the log is used or terminated again.
    TKUndoState().suspended = true;
    ChangeAll(f, kTKUndoMode);
    TKUndoState().suspended = false;
    EXPECT_EQ(RecordBytes(), start);
}

TEST_F(UndoTest, OtherModesRestoreThroughTheErrorFrame)
{
    Fields f, before;
    TKCaught caught = TKCatch([&] {
        // Mode 1 saves into the error frame and not into the undo log, which is why the log is
        // still empty at the end.
        ChangeAll(f, 1);
        TKThrow(kTKErrNotSupported);
    });
    EXPECT_TRUE(caught);
    EXPECT_EQ(f.word, before.word);
    EXPECT_EQ(f.shrt, before.shrt);
    EXPECT_EQ(f.byte, before.byte);
    EXPECT_EQ(f.pointer, before.pointer);
    EXPECT_EQ(RecordBytes(), 0u);
}

// The word goes 1, 2, 3, 4, so the records hold 1, 2 and 3. Replayed newest first they write 3, 2
// and 1. Replayed oldest first they would leave 3.
TEST_F(UndoTest, UndoOfANestedClosedStepRestoresBothNewestFirst)
{
    uint32_t word = 1;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    *TKUndoSaveWord(&word, kTKUndoMode) = 2;
    // The inner step needs no undoable kind of its own: it is undone as part of the outer one.
    TKUndoBeginStep(0, 0, true);
    *TKUndoSaveWord(&word, kTKUndoMode) = 3;
    TKUndoEndStep();
    *TKUndoSaveWord(&word, kTKUndoMode) = 4;
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    EXPECT_EQ(word, 1u);
    EXPECT_EQ(TKUndoNewestStep(), nullptr);
    EXPECT_EQ(TKUndoState().level, 0u);
}

TEST_F(UndoTest, ASecondUndoableCommandDiscardsTheFirst)
{
    uint32_t a = 1, b = 1;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    *TKUndoSaveWord(&a, kTKUndoMode) = 2;
    TKUndoEndStep();
    TKUndoBeginStep(0, kTKStepUndoable, true);
    *TKUndoSaveWord(&b, kTKUndoMode) = 2;
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    // The first command can no longer be undone, so its change is permanent.
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 1u);
    EXPECT_FALSE(TKUndoCanUndo());
    // With nothing to undo the call changes nothing.
    TKUndoPerform(nullptr);
    EXPECT_EQ(a, 2u);
}

TEST_F(UndoTest, AScratchStepKeepsItsChangesWithNothingToUndo)
{
    uint32_t a = 1;
    size_t start = RecordBytes();
    TKUndoBeginStep(0, kTKStepScratch, true);
    *TKUndoSaveWord(&a, kTKUndoMode) = 2;
    TKUndoEndStep();
    EXPECT_EQ(a, 2u);
    EXPECT_FALSE(TKUndoCanUndo());
    // Closing the scratch step removed its records, while the change itself stayed.
    EXPECT_EQ(RecordBytes(), start);
    EXPECT_EQ(TKUndoNewestStep(), nullptr);
}

// No step is opened, so the null return must not be paired with a TKUndoEndStep.
TEST_F(UndoTest, KindNoneOpensNoStep)
{
    EXPECT_EQ(TKUndoBeginStep(0, kTKStepNone, true), nullptr);
    EXPECT_EQ(RecordBytes(), 0u);
}

TEST_F(UndoTest, TwoSavepointsWithNothingBetweenWriteOneRecord)
{
    TKFrame frame;
    TKMarkFrame(&frame);
    TKUndoSavepoint();
    TKUndoSavepoint();
    TKPopFrame(&frame);
    // The record is still in the log after the frame is popped, and it is the only one.
    EXPECT_EQ(Types(), std::vector<uint16_t>{kTKUndoSavepoint});
}

// No step is open here: the savepoint alone marks how far the error rolls back.
TEST_F(UndoTest, AnErrorAfterThreeChangesRestoresAllThreeAndTheNoticesCarryZero)
{
    uint32_t a = 1, b = 2, c = 3;
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        *TKUndoSaveWord(&a, kTKUndoMode) = 10;
        *TKUndoSaveWord(&b, kTKUndoMode) = 20;
        *TKUndoSaveWord(&c, kTKUndoMode) = 30;
        TKThrow(kTKErrNotSupported);
    });
    EXPECT_EQ(caught.code, kTKErrNotSupported);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 3u);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].code, 0x6000004u);
    EXPECT_EQ(notices[0].data, 0u);
    EXPECT_EQ(notices[1].code, 0x6000005u);
    EXPECT_EQ(notices[1].data, 0u);
}

// Nothing was recorded after the savepoint, so no replay takes place and no notices are sent.
TEST_F(UndoTest, AnErrorRightAfterASavepointRestoresNothing)
{
    TKCatch([&] {
        TKUndoSavepoint();
        TKThrow(kTKErrNotSupported);
    });
    EXPECT_TRUE(notices.empty());
}

// The step is begun inside the body that raises, so the unwinding removes the whole step, not just
// its changes. Allocations logged in it are freed, and frees logged in it are dropped.
TEST_F(UndoTest, ACommandThatRaisesMidwayIsRolledBack)
{
    Fields f, before;
    void* kept = TKMemAlloc(kTKGeneralPool, 64, 0, 0);
    TKCaught caught = TKCatch([&] {
        TKUndoBeginStep(reinterpret_cast<uintptr_t>("Fill"), kTKStepUndoable, true);
        ChangeAll(f, kTKUndoMode);
        TKUndoLogAlloc(TKMemAlloc(kTKGeneralPool, 100, 0, 0));  // undone: freed again
        TKUndoFree(kept, kTKUndoMode);  // undone: stays
        TKThrow(kTKErrNotSupported);
    });
    EXPECT_TRUE(caught);
    EXPECT_TRUE(Same(f, before));
    EXPECT_EQ(TKUndoNewestStep(), nullptr);
    EXPECT_EQ(TKUndoState().level, 0u);
    EXPECT_FALSE(TKUndoCanUndo());
    // Just the kept block remains. TKMemSize is used because the pool may count more bytes for it
    // than the 64 requested.
    EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), bytesBefore + TKMemSize(kept));
    TKMemFree(kept);
}

TEST_F(UndoTest, AFreeIsDoneWhenTheStepIsDiscarded)
{
    void* block = TKMemAlloc(kTKGeneralPool, 64, 0, 0);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    TKUndoFree(block, kTKUndoMode);
    TKUndoEndStep();
    // The memory is still in use after the step has closed: the free is only recorded, since an
    // undo may need the block.
    EXPECT_GT(TKPoolBytesInUse(kTKGeneralPool), bytesBefore);
    TKUndoResetAndFlush();
    EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), bytesBefore);
}

namespace {

int restored = 0, released = 0;
// Adds the payload's number and does not count calls, so the sum tells which records ran: 1 and 10
// give 11.
void CountRestore(void* payload) { restored += *static_cast<int*>(payload); }
void CountRelease(void* payload) { released += *static_cast<int*>(payload); }

// The id is used directly as an index, so tests must keep to ids 0 to 3.
struct CountingStyles final : TKStyleMap {
    int refs[4] = {};
    void Subscribe(uint16_t id, int n) override { refs[id] += n; }
    void Unsubscribe(uint16_t id, int n) override { refs[id] -= n; }
};

}  // namespace

// Each record type: written, read back by its tag, restored by undo or released by a flush.
TEST_F(UndoTest, RecordsOfEveryTypeRoundTrip)
{
    struct Case {
        const char* id;
        uint16_t type;
        uint16_t size;
    };
    Fields f;
    CountingStyles styles;
    uint16_t style = 1;
    restored = released = 0;

    // The calls from here on must stay in the order of the table below, which is compared record
    // by record. The name "All" gives a text record of its own after the step.
    TKUndoBeginStep(reinterpret_cast<uintptr_t>("All"), kTKStepUndoable, true);
    TKUndoSaveWord(&f.word, kTKUndoMode);
    TKUndoSaveShort(&f.shrt, kTKUndoMode);
    TKUndoSaveLong(&f.lng, kTKUndoMode);
    TKUndoSaveByte(&f.byte, kTKUndoMode);
    TKUndoSaveMasked(&f.bits, 0xFF, kTKUndoMode);
    // Subscribes id 1, so refs[1] becomes 1. The style is then changed to 2, which gives the undo
    // two things to do: give up the id it finds, 2, and put 1 back.
    TKStyleSubscribe(&style, &styles);
    style = 2;
    TKUndoLogAlloc(TKMemAlloc(kTKGeneralPool, 16, 0, 0));
    void* freed = TKMemAlloc(kTKGeneralPool, 16, 0, 0);
    TKUndoFree(freed, kTKUndoMode);
    TKUndoMarkRepaint();
    // Written through the general append, with its type and size given by hand.
    TKUndoAppend(kTKUndoFrameRefresh, sizeof(TKUndoBlockRecord));
    // Five bytes of payload and the eight-byte record header make 13, which is rounded up to 16.
    TKUndoAllocRaw(5);
    TKUndoAppend(kTKUndoInert14, sizeof(TKUndoRecord));
    TKUndoAppend(kTKUndoInert18, sizeof(TKUndoRecord));
    *static_cast<int*>(TKUndoAlloc(CountRestore, CountRelease, sizeof(int), true)) = 1;
    // The payload is filled in between the allocation and this call, which completes the record.
    TKUndoCommit();
    void* ex = TKUndoAllocEx(CountRestore, CountRelease, sizeof(int), 77);
    *static_cast<int*>(ex) = 10;
    // The extra value is found again from the payload's address.
    EXPECT_EQ(TKUndoRecordExtra(ex), 77u);
    TKUndoCommit();
    // The same record type as for the 32-bit word, but 24 bytes instead of 16, because the saved
    // value is as wide as a pointer.
    TKUndoSaveWord(&f.pointer, kTKUndoMode);
    TKUndoEndStep();
    {
        // The savepoint is written after the step has ended, so it stands last in the log.
        TKFrame frame;
        TKMarkFrame(&frame);
        TKUndoSavepoint();
        TKPopFrame(&frame);
    }

    const Case cases[] = {
        {"step", kTKUndoStep, 32},     {"text", kTKUndoText, 16},          {"word", kTKUndoWord, 16},
        {"short", kTKUndoShort, 16},   {"long", kTKUndoLong, 16},          {"byte", kTKUndoByte, 16},
        {"masked", kTKUndoMasked, 24}, {"style", kTKUndoStyle, 24},        {"alloc", kTKUndoAlloc, 16},
        {"free", kTKUndoFree, 16},     {"repaint", kTKUndoRepaint, 8},     {"frame", kTKUndoFrameRefresh, 16},
        {"raw", kTKUndoRaw, 16},       {"14", kTKUndoInert14, 8},          {"18", kTKUndoInert18, 8},
        {"custom", kTKUndoCustom, 32}, {"customex", kTKUndoCustomEx, 40},  {"pointer", kTKUndoWord, 24},
        {"end", kTKUndoEndStep, 8},    {"savepoint", kTKUndoSavepoint, 8},
    };
    TKUndoIter it = TKUndoIterStart();
    for (const Case& c : cases) {
        ASSERT_TRUE(it.Valid()) << c.id;
        EXPECT_EQ(TKUndoTagType(it.Record()->tag), c.type) << c.id;
        EXPECT_EQ(TKUndoTagSize(it.Record()->tag), c.size) << c.id;
        it.Next();
    }
    // The log holds no record beyond those in the table.
    EXPECT_FALSE(it.Valid());
    EXPECT_EQ(styles.refs[1], 1);

    // Custom routines: undo runs the restore routines, a flush the release routines.
    TKUndoPerform(nullptr);
    // Both custom records ran their restore routine: 1 from the plain one and 10 from the extended
    // one.
    EXPECT_EQ(restored, 11);
    EXPECT_EQ(style, 1);
    EXPECT_EQ(styles.refs[2], -1);  // the id stored at the undo was given up
    EXPECT_EQ(released, 0);
    TKMemFree(freed);  // the undone free left it allocated
}

// A flush does not restore anything. It runs the release routine of a custom record, and for a
// style record it gives up the subscription, so refs[3] goes from 1 back to 0.
TEST_F(UndoTest, ReleaseRoutinesRunWhenAStepIsDiscarded)
{
    CountingStyles styles;
    uint16_t style = 3;
    released = 0;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    *static_cast<int*>(TKUndoAlloc(nullptr, CountRelease, sizeof(int), true)) = 1;
    TKUndoCommit();
    TKStyleSubscribe(&style, &styles);
    TKUndoEndStep();
    TKUndoResetAndFlush();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(styles.refs[3], 0);
    EXPECT_EQ(RecordBytes(), 0u);
}

// The limit is checked by three different writers: the custom record, the text record and the raw
// record.
TEST_F(UndoTest, OversizedRecordsReportOutOfMemory)
{
    TKCaught caught = TKCatch([] { TKUndoAlloc(nullptr, nullptr, 0x10000, true); });
    EXPECT_EQ(caught.code, kTKErrOutOfMemory);
    std::string text(0x10000, 'x');
    caught = TKCatch([&] { TKUndoSaveText(text.c_str()); });
    EXPECT_EQ(caught.code, kTKErrOutOfMemory);
    // The payload alone would fit in 16 bits, but with the eight-byte header the record is 0x10000
    // bytes, one more than 16 bits can hold.
    caught = TKCatch([] { TKUndoAllocRaw(0xFFF8); });
    EXPECT_EQ(caught.code, kTKErrOutOfMemory);
}

TEST_F(UndoTest, RecordsSpanBlocksAndUndoCrossesThem)
{
    // At 16 bytes a record, 3000 words need 48000 bytes, which is more than one block of the log.
    std::vector<uint32_t> words(3000, 7);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    for (uint32_t& w : words) *TKUndoSaveWord(&w, kTKUndoMode) = 8;
    TKUndoEndStep();
    // In a ring, different neighbours on the two sides mean that more than one block is linked.
    // After the undo they are equal again.
    EXPECT_NE(TKUndoState().ring.next, TKUndoState().ring.prev);
    TKUndoPerform(nullptr);
    for (uint32_t w : words) ASSERT_EQ(w, 7u);
    EXPECT_EQ(TKUndoState().ring.next, TKUndoState().ring.prev);
}

// A writer that cannot get a block raises out of memory; the change is not made and the
// open step stays whole, so it can be closed and undone (exhaustion gave up the hold, so
// the test holds the log again to keep the step).
TEST_F(UndoTest, RunningOutOfMemoryRaisesAndLeavesTheStepConsistent)
{
    std::vector<uint32_t> words(3000, 7);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    // Declared outside the body, so that after the error it still tells which word was being
    // saved.
    size_t i = 0;
    TKCaught caught = TKCatch([&] {
        for (; i < words.size(); ++i) {
            // Armed midway, so the failure strikes at the next block the log needs, when the step
            // already holds many records.
            if (i == 1500) SvcFailAllocation(1, true);
            *TKUndoSaveWord(&words[i], kTKUndoMode) = 8;
        }
    });
    // Switched off at once, since the checks below may allocate too.
    SvcFailAllocation(0);
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught.code, kTKErrOutOfMemory);
    // The saver raised before it returned an address, so the assignment was not reached.
    EXPECT_EQ(words[i], 7u);
    // The step was begun outside the body that raised, so it is still open.
    EXPECT_EQ(TKUndoState().level, 1u);
    TKUndoHold();
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    for (uint32_t w : words) ASSERT_EQ(w, 7u);
}

// Every allocation point of a command fails once in turn: the command is rolled back and
// nothing leaks.
TEST_F(UndoTest, EveryAllocationFailureOfACommandIsRolledBack)
{
    // Each round fails a later allocation. Once n is larger than the number the command makes, the
    // command succeeds, so both outcomes are handled below.
    for (uint32_t n = 1; n < 12; ++n) {
        std::vector<uint32_t> words(2100, 7);
        void* block = nullptr;
        TKCaught caught = TKCatch([&] {
            TKUndoBeginStep(reinterpret_cast<uintptr_t>("Fill"), kTKStepUndoable, true);
            // Armed after the step is begun, so the counting starts with the first save.
            SvcFailAllocation(n, true);
            for (uint32_t& w : words) *TKUndoSaveWord(&w, kTKUndoMode) = 8;
            block = TKMemAlloc(kTKGeneralPool, 40, 0, 0);
            TKUndoLogAlloc(block);
            TKUndoEndStep();
        });
        SvcFailAllocation(0);
        if (caught) {
            for (uint32_t w : words) ASSERT_EQ(w, 7u) << n;
            EXPECT_EQ(TKUndoState().level, 0u) << n;
            EXPECT_EQ(TKUndoNewestStep(), nullptr) << n;
        }
        // Empties the log and takes the hold again, so the next round starts from the same state.
        TKUndoResetAndFlush();
        TKUndoHold();
        if (!caught) TKMemFree(block);  // the finished command keeps its block
        // Expected() is used because a failed allocation may have given up the memory reserve,
        // which lowers the figure.
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), Expected()) << n;
    }
}

namespace {

int alive = 0;

struct Thing : TKcBasicObject {
    explicit Thing(uint16_t mode, bool fail = false) : TKcBasicObject(kTKModeBase)
    {
        ++alive;
        if (fail) {
            // The destructor does not run for an object whose constructor raised, so the count is
            // taken back here.
            --alive;
            TKThrow(kTKErrNotSupported);
        }
        TKConstructed(this, mode);
    }
    ~Thing() override { --alive; }
};

}  // namespace

// Objects made undoably in a step are gone after the undo; one deleted undoably is back.
TEST_F(UndoTest, ObjectsCreatedAndDeletedInAStepAreUndone)
{
    // The count is shared by several tests, so each one resets it.
    alive = 0;
    Thing* kept = new (kTKAllocTracked, kTKGeneralPool) Thing(0);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    // Two ways of making an object undoable: by the kind of allocation, and in the next line by
    // the construction mode alone.
    new (kTKAllocUndoable, kTKGeneralPool) Thing(kTKUndoMode);
    new (kTKAllocTracked, kTKGeneralPool) Thing(kTKUndoMode);
    kept->UndoableDelete();
    TKUndoEndStep();
    // The deleted object still counts, because an undoable delete is carried out only when the
    // step is discarded.
    EXPECT_EQ(alive, 3);
    TKUndoPerform(nullptr);
    // The two new objects are gone and the kept one is back in use.
    EXPECT_EQ(alive, 1);

    // Discarding the step instead deletes what it deleted.
    TKUndoBeginStep(0, kTKStepUndoable, true);
    kept->UndoableDelete();
    TKUndoEndStep();
    TKUndoResetAndFlush();
    EXPECT_EQ(alive, 0);
}

// Covers three stages at once: two finished objects and one that raises inside its constructor.
// The two are removed by the roll-back, the third by its own unwinding.
TEST_F(UndoTest, ACommandThatRaisesLeavesNoObjectItCreated)
{
    alive = 0;
    TKCaught caught = TKCatch([] {
        TKUndoBeginStep(0, kTKStepUndoable, true);
        new (kTKAllocUndoable, kTKGeneralPool) Thing(kTKUndoMode);
        new (kTKAllocTracked, kTKGeneralPool) Thing(kTKUndoMode);
        new (kTKAllocTracked, kTKGeneralPool) Thing(0, true);  // its constructor raises
    });
    EXPECT_TRUE(caught);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(TKUndoNewestStep(), nullptr);
}

namespace {

// The flag tells a missing description from an empty one, as both are stored as empty text.
struct Item {
    bool available;
    std::string text;
    bool hasText;
};
std::vector<Item> undoItems;

void OnUndoItem(bool available, const char* description)
{
    undoItems.push_back({available, description ? description : "", description != nullptr});
}

}  // namespace

TEST_F(UndoTest, TheUndoItemFollowsTheUndoableStep)
{
    TKUndoUiHooks hooks{.undoItem = OnUndoItem};
    TKUndoSetUiHooks(&hooks);
    undoItems.clear();
    TKUndoBeginStep(reinterpret_cast<uintptr_t>("Clear cells"), kTKStepUndoable, true);
    TKUndoEndStep();
    // Asserted because back() on an empty vector is undefined.
    ASSERT_FALSE(undoItems.empty());
    EXPECT_TRUE(undoItems.back().available);
    EXPECT_EQ(undoItems.back().text, "Clear cells");
    TKUndoBeginStep(reinterpret_cast<uintptr_t>("A description that is far too long to show"),
                    kTKStepUndoable, true);
    TKUndoEndStep();
    EXPECT_TRUE(undoItems.back().available);
    // A description that is too long is left out, but the item itself stays available.
    EXPECT_EQ(undoItems.back().text, "");
    TKUndoPerform(nullptr);
    EXPECT_FALSE(undoItems.back().available);
    EXPECT_FALSE(undoItems.back().hasText);
    // The hooks are a local of this test, so the log must drop them before it returns.
    TKUndoSetUiHooks(nullptr);
}

// A detached step loses its record when a flush runs without the hold, and the hold puts a
// filler step back for it, so that its end still closes a step.
TEST_F(UndoTest, DetachedStepsSurviveAFlushWithoutTheHold)
{
    uint32_t word = 1;
    ASSERT_TRUE(TKUndoBeginStep(0, kTKStepDetached, true));
    *TKUndoSaveWord(&word, kTKUndoMode) = 2;
    // Flushed while the step is still open: its record goes and the level falls to 0, although the
    // caller has yet to end it.
    TKUndoResetAndFlush();
    EXPECT_EQ(TKUndoState().level, 0u);
    EXPECT_EQ(TKUndoNewestStep(), nullptr);
    TKUndoHold();
    EXPECT_EQ(TKUndoState().level, 1u);
    ASSERT_NE(TKUndoNewestStep(), nullptr);
    EXPECT_TRUE(TKUndoNewestStep()->flags & kTKStepDetached);
    TKUndoEndStep();
    // Ends the detached step for good. After it, the flush and hold below bring no filler back.
    EXPECT_EQ(TKUndoEndDetached(), 0);
    EXPECT_EQ(TKUndoState().level, 0u);
    // The saved value went with the flush, so the change stays.
    EXPECT_EQ(word, 2u);
    TKUndoResetAndFlush();
    TKUndoHold();
    EXPECT_EQ(TKUndoNewestStep(), nullptr);
}

namespace {

void FailingRestore(void*) { TKThrow(kTKErrNotSupported); }

}  // namespace

// A restore routine that raises is passed over: older records are still restored, and the
// log ends where the roll-back began.
TEST_F(UndoTest, AFailingRestoreRoutineDoesNotStopTheReplay)
{
    // The failing record lies between the two saves. Newest first, b is restored before the
    // failure and a after it, so a shows that the replay went on.
    uint32_t a = 1, b = 1;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    *TKUndoSaveWord(&a, kTKUndoMode) = 2;
    TKUndoAlloc(FailingRestore, nullptr, 4, true);
    TKUndoCommit();
    *TKUndoSaveWord(&b, kTKUndoMode) = 2;
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 1u);
    EXPECT_EQ(RecordBytes(), 0u);
    // The failure must not leave the log suspended, or later changes would go unrecorded.
    EXPECT_FALSE(TKUndoIsSuspended());
}

// A step that left the log is not rolled back when the frame that saw it open unwinds,
// even when a later step took its place.
TEST_F(UndoTest, AStepThatLeftTheLogIsNotRolledBack)
{
    uint32_t a = 1, b = 1;
    TKUndoStep* later = nullptr;
    TKUndoStep* first = nullptr;
    TKCatch([&] {
        first = TKUndoBeginStep(0, kTKStepUndoable, true);
        *TKUndoSaveWord(&a, kTKUndoMode) = 2;
        TKUndoEndStep();
        TKUndoResetAndFlush();
        TKUndoHold();
        // A catch of its own, so that the later step belongs to an inner frame that ends normally
        // before the outer one raises.
        TKCatch([&] {
            later = TKUndoBeginStep(0, kTKStepUndoable, true);
            *TKUndoSaveWord(&b, kTKUndoMode) = 2;
            TKUndoEndStep();
        });
        TKThrow(kTKErrNotSupported);
    });
    // If the later step had a different address, the test would not exercise the case it is meant
    // for.
    EXPECT_EQ(later, first);  // the same place in the log
    EXPECT_EQ(a, 2u);
    // The outer frame remembers a step at this address, but it must not take the later step for
    // the one it saw.
    EXPECT_EQ(b, 2u);
    EXPECT_TRUE(TKUndoCanUndo());
}

namespace {

// A constructor that runs out of memory half-way, so that the log is flushed meanwhile.
struct Hungry : TKcBasicObject {
    explicit Hungry(uint16_t mode) : TKcBasicObject(kTKModeBase)
    {
        // Runs between the base constructor and TKConstructed, while the object's creation record
        // is still in progress.
        TKUndoResetAndFlush();
        TKUndoHold();
        TKConstructed(this, mode);
    }
};

}  // namespace

TEST_F(UndoTest, AFlushKeepsTheRecordOfAnObjectUnderConstruction)
{
    uint32_t loose = 1;
    *TKUndoSaveWord(&loose, kTKUndoMode) = 2;
    Hungry* h = new (kTKAllocUndoable, kTKGeneralPool) Hungry(0);
    // No creation is pending once the constructor has finished.
    EXPECT_EQ(TKUndoState().creations, nullptr);
    EXPECT_EQ(Types(), std::vector<uint16_t>{kTKUndoCreation});  // the loose word went, the creation stays
    delete h;
}

// Three ways to take things out of the log: cancelling restores the changes, dropping the last
// record runs its release routine, and discarding the step removes it without restoring.
TEST_F(UndoTest, CancelDiscardAndDropWorkOnTheNewestStep)
{
    uint32_t a = 1;
    released = 0;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    *TKUndoSaveWord(&a, kTKUndoMode) = 2;
    EXPECT_EQ(TKUndoCancelStep(2), 0);  // open: rolled back and gone
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(TKUndoNewestStep(), nullptr);
    EXPECT_EQ(TKUndoState().level, 0u);

    TKUndoBeginStep(0, kTKStepUndoable, true);
    *TKUndoSaveWord(&a, kTKUndoMode) = 3;
    *static_cast<int*>(TKUndoAlloc(nullptr, CountRelease, sizeof(int), true)) = 1;
    TKUndoCommit();
    TKUndoDropLastRecord();
    EXPECT_EQ(released, 1);
    // The step can still be closed after a record was dropped from it; the save of the word
    // remains in it.
    TKUndoEndStep();
    TKUndoDiscardNewestStep();  // nothing restored, nothing left to undo
    EXPECT_EQ(a, 3u);
    EXPECT_FALSE(TKUndoCanUndo());
    EXPECT_EQ(RecordBytes(), 0u);
}

TEST_F(UndoTest, TransientAndNewCommandStepsLeaveNothingToUndo)
{
    uint32_t a = 1;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    *TKUndoSaveWord(&a, kTKUndoMode) = 2;
    TKUndoEndStep();
    TKUndoBeginStep(0, kTKStepTransient, true);  // dropped once closed and oldest
    *TKUndoSaveWord(&a, kTKUndoMode) = 3;
    TKUndoEndStep();
    // The transient step does not replace the undoable one before it.
    EXPECT_TRUE(TKUndoCanUndo());
    TKUndoBeginStep(0, kTKStepNewCommand, true);  // ends what could be undone before it
    // The earlier step is given up as soon as the new command begins, not when it ends.
    EXPECT_FALSE(TKUndoCanUndo());
    TKUndoEndStep();
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(RecordBytes(), 0u);
}

TEST_F(UndoTest, ASpareBlockIsKeptInReserve)
{
    EXPECT_TRUE(TKUndoReserveSpare());
    TKUndoBlock* spare = TKUndoState().spare;
    ASSERT_NE(spare, nullptr);
    std::vector<uint32_t> words(2100, 7);
    for (uint32_t& w : words) TKUndoSaveWord(&w, kTKUndoMode);
    // The same block is still there after 2100 saves, so ordinary writing does not use it up, and
    // the flush below does not release it.
    EXPECT_EQ(TKUndoState().spare, spare);
    TKUndoResetAndFlush();
    EXPECT_EQ(TKUndoState().spare, spare);
}

// A restore routine names the window that gets the focus once the roll-back has ended; a
// release routine runs while the log says it is discarding.
TEST_F(UndoTest, FocusAfterARollBackAndTheDiscardingState)
{
    // Static, because the routines are lambdas without captures, which can reach static variables
    // but not locals.
    static int window = 0;
    static void* focused = nullptr;
    static bool discardingSeen = false;
    static const TKUndoUiHooks hooks{.setFocus = [](void* w) { focused = w; }};
    TKUndoSetUiHooks(&hooks);
    // The statics outlive the test, so they are reset in case it runs again in the same process.
    focused = nullptr;
    discardingSeen = false;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    TKUndoAlloc([](void*) { TKUndoSetFocusAfter(&window); },
                [](void*) { discardingSeen = TKUndoIsDiscarding(); }, 8, true);
    TKUndoCommit();
    TKUndoEndStep();
    // Closing a step is not discarding; the state is seen as true only from the release routine
    // further down.
    EXPECT_FALSE(TKUndoIsDiscarding());
    TKUndoPerform(nullptr);
    EXPECT_EQ(focused, &window);

    TKUndoBeginStep(0, kTKStepUndoable, true);
    TKUndoAlloc(
        nullptr, [](void*) { discardingSeen = TKUndoIsDiscarding(); }, 8, true);
    TKUndoCommit();
    TKUndoEndStep();
    TKUndoResetAndFlush();
    EXPECT_TRUE(discardingSeen);
    TKUndoSetUiHooks(nullptr);
}

// The log belongs to one owner: another owner flushes it first, the same one keeps it.
TEST_F(UndoTest, ADifferentOwnerFlushesTheLog)
{
    Fields f;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    ChangeAll(f, kTKUndoMode);
    TKUndoEndStep();
    // Only the two addresses matter: they serve as distinct owners and no object is built behind
    // them.
    int owners[2];
    TKUndoSetOwner(reinterpret_cast<TKcObject*>(&owners[0]));
    // Going from no owner to the first one counts as a change as well, so the step is gone.
    EXPECT_FALSE(TKUndoCanUndo());
    TKUndoBeginStep(0, kTKStepUndoable, true);
    ChangeAll(f, kTKUndoMode);
    TKUndoEndStep();
    TKUndoSetOwner(reinterpret_cast<TKcObject*>(&owners[0]));
    EXPECT_TRUE(TKUndoCanUndo());
    TKUndoSetOwner(reinterpret_cast<TKcObject*>(&owners[1]));
    EXPECT_FALSE(TKUndoCanUndo());
    // The owners are locals, so the log is given no owner before they disappear.
    TKUndoSetOwner(nullptr);
}
