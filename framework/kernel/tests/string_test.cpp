// String objects: setting, fixed and growable buffers, kinds, comparison and case.
#include "framework/kernel/tests/string_blocks.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tkstring_internal.h"
#include "framework/kernel/tkundo.h"
#include "platform/services/svcmemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks string objects through setting, growing, converting, comparing, undo and resource texts,
// with a count of the string pool's blocks around each test. SetUp starts the memory manager, code
// pages and string services, then records how many blocks the pool holds; TearDown expects the
// same number, so a buffer left behind fails the test that left it. Strings must therefore be gone
// before a test body ends, which is why they are mostly locals. A string's length counts its
// terminator, so the expected values include the closing zeros.
class StringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        // The hook is process-wide state: the one replaced here is kept and put back in TearDown.
        previous = TKSetErrorReportHook(TKQuietReportHook);
        TKStringServicesInit();
        TKStringReserveConvBuffer(nullptr, 64);  // the shared buffer is not counted as a leak
        // Taken after the shared buffer is reserved; taken earlier, that buffer would show up as
        // one block too many.
        baseline = TKPoolBlocksInUse(TKStringPool());
    }
    void TearDown() override
    {
        // A test that stops early may leave a failure armed, so it is switched off before anything
        // else runs.
        SvcFailAllocation(0);
        EXPECT_EQ(TKPoolBlocksInUse(TKStringPool()), baseline);
        TKSetErrorReportHook(previous);
    }
    TKErrorReportHook previous = nullptr;
    size_t baseline = 0;
};

// Built from the length and not up to the first zero, so embedded zeros and terminators take part
// in comparisons.
std::string Text(const TKcString& s) { return std::string(s.buffer, s.length); }

}  // namespace

TEST_F(StringTest, SetTextTerminatesAndCountsTheTerminator)
{
    // Lengths are in bytes and may or may not include the terminator. Both "abc" cases end at 4.
    // Two units take 4 bytes and gain a two-byte terminator, giving 6, while the source that
    // already has one stays at 6.
    struct {
        const char* id;
        const char* source;
        uint32_t length;
        uint8_t kind;
        uint32_t expected;
    } cases[] = {
        {"unterminated", "abc", 3, kTKKindInterface, 4},
        {"terminated", "abc", 4, kTKKindInterface, 4},
        {"empty", "", 0, kTKKindBytes, 1},
        {"units", "a\0b\0", 4, kTKKindUnits, 6},
        {"units terminated", "a\0b\0\0\0", 6, kTKKindUnits, 6},
    };
    for (auto c : cases) {
        TKcDynString s;
        TKStringSetText(&s, c.source, c.length, c.kind);
        EXPECT_EQ(s.length, c.expected) << c.id;
        EXPECT_EQ(s.kind, c.kind) << c.id;
        // Walks back from the last byte over the terminator's width, which depends on the kind.
        for (uint32_t i = 0; i < TKStringTerm(c.kind); i++) EXPECT_EQ(s.buffer[s.length - 1 - i], 0) << c.id;
    }
}

// An attached text is shown where it stands: a grown buffer is let go (the pool gets it back),
// and the code-page flag follows the code page given.
TEST_F(StringTest, AttachingATextShowsItWithoutCopyingAndFreesAnOwnBuffer)
{
    TKcDynString s;
    TKStringSetText(&s, "a grown text", 12, kTKKindInterface);
    const char text[] = "Click";
    EXPECT_EQ(TKStringAttachText(&s, text, sizeof text, kTKKindInterface, 850), &s);
    EXPECT_EQ(s.buffer, text);
    EXPECT_EQ(s.length, sizeof text);
    EXPECT_EQ(s.codePage, 850u);
    EXPECT_TRUE(s.bufferFlags & kTKStringFlagSet);
    EXPECT_FALSE(s.bufferFlags & kTKStringGrowable) << "the text stays the caller's";
    // The string is still alive here, so a count at the baseline shows both that the grown buffer
    // went back and that no copy was made.
    EXPECT_EQ(TKPoolBlocksInUse(TKStringPool()), baseline);
    // Code page 0 clears the flag that 850 set.
    TKStringAttachText(&s, text, sizeof text, kTKKindBytes, 0);
    EXPECT_FALSE(s.bufferFlags & kTKStringFlagSet);
    EXPECT_EQ(s.kind, kTKKindBytes);
    // The flag can also be set by itself, without attaching anything.
    EXPECT_EQ(TKStringSetCodePageFlag(&s, 1), &s);
    EXPECT_TRUE(s.bufferFlags & kTKStringFlagSet);
}

TEST_F(StringTest, AFixedBufferKeepsWhatFitsAndIsAlwaysTerminated)
{
    for (uint32_t length : {10u, 11u}) {  // the same text without and with its terminator
        // Six bytes hold five characters and the terminator, so both lengths end as "01234".
        TKcFixedString<6> s;
        TKStringSetText(&s, "0123456789", length, kTKKindBytes);
        EXPECT_EQ(s.length, 6u) << length;
        EXPECT_EQ(Text(s), std::string("01234\0", 6)) << length;
    }
    // A cut never splits a character: bytes 16 to 23 begin three-byte characters.
    TKcFixedString<5> s;
    // Five bytes leave four for text, which would take "ab" and two bytes of the three-byte
    // character; the whole character is dropped instead. The literal is split because a hex escape
    // runs on, and "c" would be read as another digit of \xA0.
    TKStringSetText(&s,
                    "ab\x10\x82\xA0"
                    "c",
                    6, kTKKindInterface);
    EXPECT_EQ(Text(s), std::string("ab\0", 3));

    // Two bytes hold just a units terminator, so no character fits.
    TKcFixedString<2> units;
    TKStringSetText(&units, "a\0b\0", 4, kTKKindUnits);
    EXPECT_EQ(units.length, 2u);
    // One byte cannot hold even the two-byte terminator, so the length is 0 rather than 2.
    TKcFixedString<1> none;
    TKStringSetText(&none, "a\0b\0", 4, kTKKindUnits);
    EXPECT_EQ(none.length, 0u);
}

TEST_F(StringTest, GrowableStringsGrowAndAppend)
{
    TKcDynString s;
    EXPECT_TRUE(TKStringAppend(&s, "start", 5, kTKKindInterface));  // kind 0 takes the bytes
    std::string expected = "start";
    for (int i = 0; i < 200; i++) {
        std::string piece = "-" + std::to_string(i);
        // The length includes the piece's terminator. It must not be counted once per piece, or
        // zeros would end up between the pieces.
        ASSERT_TRUE(TKStringAppend(&s, piece.c_str(), uint32_t(piece.size() + 1), kTKKindInterface));
        expected += piece;
    }
    EXPECT_EQ(std::string(s.buffer), expected);
    EXPECT_EQ(s.length, expected.size() + 1);
    EXPECT_GE(s.capacity, s.length);
    // Growth may move the buffer while the source points into it, so the six bytes have to be
    // taken from the old place before that is let go.
    EXPECT_TRUE(TKStringAppend(&s, s.buffer, 6, kTKKindInterface));  // from its own buffer
    EXPECT_EQ(std::string(s.buffer), expected + "start-");

    TKcFixedString<8> fixed;
    TKStringSetText(&fixed, "abcd", 4, kTKKindBytes);
    // Setting cuts text to fit, but appending is all or nothing: 4 + 4 + 1 = 9 bytes exceed 8,
    // while the three bytes tried next give exactly 8.
    EXPECT_FALSE(TKStringAppend(&fixed, "efgh", 4, kTKKindBytes));  // does not fit: nothing written
    EXPECT_EQ(Text(fixed), std::string("abcd\0", 5));
    EXPECT_TRUE(TKStringAppend(&fixed, "efg", 3, kTKKindBytes));
    EXPECT_EQ(Text(fixed), std::string("abcdefg\0", 8));

    TKcDynString copy(s, 0);
    EXPECT_EQ(TKStringCompare(&copy, &s), 0);
    // The copy owns a separate buffer, so changing or freeing one string leaves the other alone.
    EXPECT_NE(copy.buffer, s.buffer);
}

TEST_F(StringTest, TruncateAndClearKeepCharactersWhole)
{
    TKcDynString s;
    // Bytes 0 and 1 are "ab", bytes 2 to 4 are one character, and bytes 5 and 6 are "cd".
    TKStringSetText(&s,
                    "ab\x10\x82\xA0"
                    "cd",
                    7, kTKKindInterface);
    // The new length includes the terminator, so 5 leaves room for four bytes of text, and the cut
    // moves back to the start of the character at byte 2.
    TKStringTruncate(&s, 5);  // byte 4 is inside the three-byte character
    EXPECT_EQ(Text(s), std::string("ab\0", 3));
    TKStringTruncate(&s, 10);  // already shorter
    EXPECT_EQ(s.length, 3u);

    TKStringSetText(&s, "a\0b\0c\0", 6, kTKKindUnits);
    // 5 becomes 4, which is one unit and its two-byte terminator.
    TKStringTruncate(&s, 5);  // an odd length becomes even
    EXPECT_EQ(Text(s), std::string("a\0\0\0", 4));

    // A cleared string still holds a terminator of the kind given: two bytes for units, one for
    // the interface kind.
    TKStringClear(&s, kTKKindUnits);
    EXPECT_EQ(s.length, 2u);
    TKStringClear(&s, kTKKindInterface);
    EXPECT_EQ(s.length, 1u);
    EXPECT_EQ(s.buffer[0], 0);
}

TEST_F(StringTest, TextConvertsBetweenKinds)
{
    TKcDynString s;
    TKStringSetText(&s, "Abc", 3, kTKKindInterface);
    // Each character becomes two bytes, low byte first, and so does the terminator: 4 bytes become
    // 8.
    TKStringConvertTo(&s, kTKKindUnits);
    EXPECT_EQ(Text(s), std::string("A\0b\0c\0\0\0", 8));
    TKStringConvertTo(&s, kTKKindSystem);
    EXPECT_EQ(Text(s), std::string("Abc\0", 4));

    // A letter beyond ASCII in the system's code page survives the round trip.
    TKStringSetText(&s, "caf\xE9", 4, kTKKindSystem);
    TKStringConvertTo(&s, kTKKindUnits);
    // SetUp made 1252 the code page, where byte E9 is the letter with the same number as a unit,
    // so it shows up as E9 followed by 0.
    EXPECT_EQ(Text(s), std::string("c\0a\0f\0\xE9\0\0\0", 10));
    TKStringConvertTo(&s, kTKKindInterface);
    TKStringConvertTo(&s, kTKKindSystem);
    EXPECT_EQ(Text(s), std::string("caf\xE9\0", 5));

    TKcDynString target;
    // Here the source keeps its kind and the result goes to another string, unlike the conversions
    // in place above.
    TKStringSetConverted(&target, "x\0y\0", 4, kTKKindUnits, kTKKindBytes);
    EXPECT_EQ(Text(target), std::string("xy\0", 3));
    EXPECT_EQ(TKStrSizeInCharSet(nullptr, "a\0b\0\0\0", kTKKindUnits), 6u);
    EXPECT_EQ(TKStrSizeInCharSet(nullptr, "abc", kTKKindBytes), 4u);
    // A null text has size 0, which sets it apart from an empty one that still has a terminator.
    EXPECT_EQ(TKStrSizeInCharSet(nullptr, nullptr, kTKKindBytes), 0u);
}

TEST_F(StringTest, EqualityComparesLengthsAndSharedOptions)
{
    for (uint8_t kind : {kTKKindBytes, kTKKindInterface}) {
        TKcDynString a, b;
        TKStringSetText(&a, "abc", 3, kind);
        TKStringSetText(&b, "abcd", 4, kind);
        // A text that is the beginning of another sorts before it.
        EXPECT_LT(TKStringCompare(&a, &b), 0) << int(kind);
        EXPECT_GT(TKStringCompare(&b, &a), 0) << int(kind);
        EXPECT_NE(TKStringCompareText(&a, "abcd"), 0) << int(kind);
        EXPECT_EQ(TKStringCompareText(&a, "abc"), 0) << int(kind);
    }
    TKcDynString a, b, c;
    TKStringSetText(&a, "ABC", 3, kTKKindInterface);
    TKStringSetText(&b, "abc", 3, kTKKindInterface);
    TKStringSetText(&c, "abc", 3, kTKKindSystem);
    EXPECT_NE(TKStringCompare(&a, &b), 0);
    // Only one side is changed. An option counts only while both strings have it, so dropping case
    // on one is enough.
    TKStringCompareOption1(&a, 1);  // a ignores case; the comparison uses what both keep
    EXPECT_EQ(TKStringCompare(&a, &b), 0);
    // The bytes are equal, yet the result is 1. With different kinds, or a string that was not set
    // as below, 1 means unequal and says nothing about order.
    EXPECT_EQ(TKStringCompare(&b, &c), 1);  // different kinds
    TKcDynString never;
    EXPECT_EQ(TKStringCompare(&never, &b), 1);
}

TEST_F(StringTest, CaseChangesAndLineBreaks)
{
    TKcDynString s;
    TKStringSetText(&s, "Mixed Case", 10, kTKKindInterface);
    // 1 asks for upper case and 0 for lower case.
    TKStringChangeCase(&s, 1);
    EXPECT_STREQ(s.buffer, "MIXED CASE");
    TKStringChangeCase(&s, 0);
    EXPECT_STREQ(s.buffer, "mixed case");
    TKStringSetText(&s, "U\0p\0", 4, kTKKindUnits);
    TKStringChangeCase(&s, 1);
    EXPECT_EQ(Text(s), std::string("U\0P\0\0\0", 6));

    TKStringSetText(&s, "one\r\ntwo\r\nthree", 15, kTKKindInterface);
    TKStringSplitLines(&s);
    EXPECT_EQ(s.kind, kTKKindWestern);
    // Each CR LF becomes a space and a zero, two bytes for two, so the length stays at 15 + 1 =
    // 16.
    EXPECT_EQ(Text(s), std::string("one \0two \0three\0", 16));
    TKStringTruncate(&s, 9);  // "one \0two" then the terminator
    // A zero between lines becomes CR LF, one byte turning into two, so 9 grows to 10. The space
    // added by the split stays.
    TKStringJoinLines(&s, 1);
    EXPECT_EQ(s.kind, kTKKindInterface);
    EXPECT_EQ(Text(s), std::string("one \r\ntwo\0", 10));

    TKcFixedString<7> fixed;
    // With CR LF the result would need 1 + 2 + 1 + 2 + 1 bytes and a terminator, 8 in all, against
    // a capacity of 7. Spaces keep it at 6.
    TKStringSetText(&fixed, "a\0b\0c", 6, kTKKindBytes);
    TKStringJoinLines(&fixed, 1);  // CR LF would not fit: spaces instead
    EXPECT_EQ(Text(fixed), std::string("a b c\0", 6));
}

TEST_F(StringTest, CopyOutAndTheTextHolder)
{
    TKcDynString s;
    // A string that was not set has nothing to copy and gives null.
    EXPECT_EQ(TKStringCopyOut(&s, kTKCleanupKeep), nullptr);
    TKStringSetText(&s, "copy", 4, kTKKindInterface);
    char* copy = TKStringCopyOut(&s, kTKCleanupKeep);
    EXPECT_STREQ(copy, "copy");
    // The copy belongs to the caller and must be freed through the kernel's own memory call.
    TKMemFree(copy);

    TKTextHolder holder{};
    TKTextHolderSet(&holder, "caf\xE9");
    // Unlike a string's length, this count leaves the terminator out.
    EXPECT_EQ(holder.count, 4u);
    EXPECT_STREQ(holder.text, "caf\xE9");
    ASSERT_NE(holder.second, nullptr);
    TKTextHolderSet(&holder, nullptr);  // ASan reports a leak if the copies stayed
    EXPECT_EQ(holder.text, nullptr);
    EXPECT_EQ(holder.count, 0u);
}

TEST_F(StringTest, UndoableChangesRollBackWithTheStep)
{
    TKUndoCreate();
    {
        TKcDynString s(kTKStringUndoable);
        TKStringSetText(&s, "before", 6, kTKKindInterface);
        // Ends what came before, so that the first text is the state the step below returns to.
        TKUndoFlush();
        char* before = s.buffer;
        TKUndoBeginStep(reinterpret_cast<uintptr_t>("Edit"), kTKStepUndoable, true);
        // The set, the append and the cut all lie in one step, so a single undo has to take back
        // all three.
        TKStringSetText(&s, "after, and longer than before", 29, kTKKindSystem);
        TKStringAppend(&s, "!", 1, kTKKindSystem);
        TKStringTruncate(&s, 4);
        TKUndoEndStep();
        EXPECT_EQ(Text(s), std::string("aft\0", 4));
        TKUndoPerform(nullptr);
        EXPECT_EQ(Text(s), std::string("before\0", 7));
        EXPECT_EQ(s.kind, kTKKindInterface);
        // Undo puts the old buffer itself back, not a copy of it, so the buffer has to survive as
        // long as the step can be undone.
        EXPECT_EQ(s.buffer, before);
    }
    // The string's block has closed by now, so the string is destroyed while the undo services
    // still exist.
    TKUndoTerminate();
}

// Growing a string fails at each allocation in turn: the error passes out, the string keeps
// its text, and the pool holds nothing more.
TEST_F(StringTest, AFailedGrowthLeavesTheStringAsItWas)
{
    SvcFailAllocation(1);
    EXPECT_EQ(TKMemAlloc(kTKGeneralPool, 8, 0, kTKCleanupNone), nullptr);  // the reserve goes
    TKcDynString s;
    TKStringSetText(&s, "short", 5, kTKKindInterface);
    // Counted with the short text already held, so what a failed append must leave is this number
    // and not the fixture's baseline.
    size_t blocks = TKPoolBlocksInUse(TKStringPool());
    std::string longer(5000, 'x');
    // Each round fails one allocation later than the last. The loop ends when the append finishes
    // before its nth allocation, since by then each of its allocations has failed once.
    for (uint32_t nth = 1;; nth++) {
        SvcFailAllocation(nth);
        TKCaught caught =
            TKCatch([&] { TKStringAppend(&s, longer.c_str(), uint32_t(longer.size()), kTKKindSystem); });
        bool failed = SvcFailuresInjected() > 0;
        // Switched off before the checks, which may allocate themselves, and after the number of
        // injected failures has been read.
        SvcFailAllocation(0);
        if (!failed) {
            EXPECT_EQ(s.length, 5u + 5000 + 1);
            // Success in the first round would mean that no failure had been tried at all.
            EXPECT_GT(nth, 1u);
            break;
        }
        EXPECT_EQ(caught.code, kTKErrOutOfMemory) << nth;
        EXPECT_EQ(Text(s), std::string("short\0", 6)) << nth;
        EXPECT_EQ(TKPoolBlocksInUse(TKStringPool()), blocks) << nth;
    }
}

TEST_F(StringTest, ResourceTextsAreCopiedAttachedAndReleased)
{
    const uint32_t module = TestModule("TKSTRINGS.DLL");
    // Lookups below use module 0, which stands for the main module set here.
    TKSetMainModule(module);
    InstallBlock(module, 2, PlainBlock({{1, "one"}, {2, "two"}}));
    {
        // The high byte of the number is the block and the low byte the string: 0x0201 is string 1
        // of block 2. The text is copied, so the block need not stay loaded.
        TKcDynString s(0x0201, 0);
        EXPECT_EQ(Text(s), std::string("one\0", 4));
        EXPECT_EQ(s.kind, kTKKindInterface);
        EXPECT_TRUE(TKStringAppendRes(&s, 0x0202));
        EXPECT_STREQ(s.buffer, "onetwo");
        EXPECT_NE(TKStringCompareRes(&s, 0x0201), 0);
        TKStringSetFromRes(&s, 0x0202);
        EXPECT_EQ(TKStringCompareRes(&s, 0x0202), 0);
        EXPECT_EQ(TKResourceFind(0, 2), nullptr);  // every loaded copy was released

        TKcResString attached(0x0201);
        EXPECT_STREQ(attached.buffer, "one");
        // Capacity 0 marks a text the string does not own, and the truncation below leaves it
        // alone. The lock keeps the block loaded for as long as the string points into it.
        EXPECT_EQ(attached.capacity, 0u);
        ASSERT_NE(TKResourceFind(0, 2), nullptr);
        EXPECT_EQ(TKResourceFind(0, 2)->lockCount, 1);
        TKStringTruncate(&attached, 2);  // the resource text is not written
        EXPECT_STREQ(attached.buffer, "one");
        // Block 2 has no string 0x99, which gives an empty result and no error.
        TKcResString missing(0x0299);
        EXPECT_EQ(missing.length, 0u);
    }
    EXPECT_EQ(TKResourceFind(0, 2), nullptr);
    // Done after the attached string is gone, because that string points into the block's text.
    ClearBlocks();
    TKSetMainModule(0);
}

TEST_F(StringTest, StringsMadeInPlaceAndBuffersTakenOrGivenUp)
{
    void* memory = TKStringNew(sizeof(TKcDynString), 16, kTKGeneralPool);
    // TKStringNew supplies only memory, so the constructor has to be run on it before use. The 1
    // passed to TKStringDtor frees that memory as well as the buffer.
    auto* s = new (memory) TKcDynString(0);
    TKStringSetText(s, "owned", 5, kTKKindBytes);
    TKStringDtor(s, 1);  // ASan reports a leak if the buffer or the object stayed

    char own[16];
    TKcString plain(own, sizeof own, false, 0);
    TKStringSetText(&plain, "fixed", 5, kTKKindBytes);
    // The array belongs to the test, so it is let go without being freed, and the next text goes
    // into a buffer from the pool.
    TKStringSetGrowable(&plain, 1);  // forgets the supplied buffer
    EXPECT_EQ(plain.buffer, nullptr);
    EXPECT_EQ(plain.bufferFlags, kTKStringGrowable | kTKStringFlagSet);
    TKStringSetText(&plain, "grown", 5, kTKKindBytes);
    EXPECT_NE(plain.buffer, own);
    TKStringSetGrowable(&plain, 0);  // frees its own buffer
    EXPECT_EQ(plain.buffer, nullptr);
    EXPECT_EQ(plain.capacity, 0u);
    EXPECT_EQ(plain.bufferFlags & kTKStringGrowable, 0);
}

// The string operations that sibling libraries reach by ordinal.
TEST_F(StringTest, OptionsBuffersAndZeroingOfTheOrdinalTable)
{
    TKcDynString s;
    // The argument means ignore: 0 sets the bit that makes the comparison notice the difference,
    // and 1 clears it.
    TKStringCompareOption2(&s, 0);
    TKStringCompareOption4(&s, 0);
    EXPECT_EQ(s.options & (kTKCompareAccents | kTKCompareWidth), kTKCompareAccents | kTKCompareWidth);
    TKStringCompareOption2(&s, 1);
    EXPECT_EQ(s.options & (kTKCompareAccents | kTKCompareWidth), kTKCompareWidth);

    TKStringSetText(&s, "grown", 5, kTKKindBytes);
    ASSERT_NE(s.buffer, nullptr);
    TKStringFreeBuffer(&s);  // an own buffer goes
    EXPECT_EQ(s.buffer, nullptr);
    char own[8];
    TKcString fixed(own, sizeof own, false, 0);
    TKStringSetText(&fixed, "kept", 4, kTKKindBytes);
    TKStringFreeBuffer(&fixed);  // a supplied buffer stays
    EXPECT_EQ(fixed.buffer, own);

    TKStringReserveConvBuffer(nullptr, 100);
    // 301 is 3 * 100 + 1. The larger buffer takes the place of the one reserved in SetUp, so the
    // baseline still holds.
    EXPECT_GE(TKStringConvBufferSize(), 301u);

    char bytes[4] = {1, 2, 3, 4};
    // The count comes before the address, and the fourth byte must survive.
    EXPECT_EQ(TKMemZero(3, bytes), bytes);
    EXPECT_EQ(std::string(bytes, 4), std::string("\0\0\0\4", 4));
}

// Ended services make no pool; started again they make a new one.
TEST_F(StringTest, TheServicesEndWithTheirPool)
{
    TKStringServicesTerm();
    EXPECT_EQ(TKStringPool(), 0u);
    TKStringServicesInit();
    EXPECT_NE(TKStringPool(), 0u);
    // The new pool starts without the shared buffer. TearDown compares against a baseline that
    // included it, so it has to be reserved again.
    TKStringReserveConvBuffer(nullptr, 64);
}
