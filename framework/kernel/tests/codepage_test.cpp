// The kernel's code pages: set-up, tables and conversion between them.
#include "framework/kernel/tests/text_fixture.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tktext_internal.h"
#include "platform/codepage/cptable.h"
#include "platform/services/svcmemory.h"
#include "testsupport/scratchfolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using namespace std::string_literals;

// Records are numbered from 1, hence ids[cp - 1]: record 1 has id 256 and record 7 has id 82.
TEST_F(TextTest, SevenRecordsAfterSetUp)
{
    uint16_t id;
    uint8_t group;
    const uint16_t ids[7] = {256, 18, 18, 256, 18, 18, 82};
    for (TKCodePage cp = 1; cp <= 7; ++cp) {
        TKCharsetGetInfo(cp, &id, &group);
        EXPECT_EQ(id, ids[cp - 1]) << cp;
    }
    TKCharsetGetInfo(1, &id, &group);
    EXPECT_EQ(group, 1);
    // Compares the pointers themselves, so records 1 and 2 must share one resource name and not
    // hold two equal strings.
    EXPECT_EQ(TKResolveCodePage(2)->resource, TKResolveCodePage(1)->resource);
    EXPECT_STREQ(static_cast<const char*>(TKResolveCodePage(1)->resource), "codepages");
}

// The profile and the locale are both made Japanese before the kernel is asked. The system code
// page must then be 932, and loading the tables must put record 1 into group 0x10.
TEST_F(TextTest, StartUpFromTheProfileAndTheSystem)
{
    ScratchFolder folder("codepage");
    const std::string dir = folder.Path();
    std::string ini = dir + "/vyn";
    std::filesystem::create_directories(ini);
    FILE* f = fopen((ini + "/win.ini").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("[intl]\niCountry=81\nsLanguage=JPN\n", f);
    // Closing the file writes the buffered text out, which has to happen before the kernel reads
    // the profile.
    fclose(f);
    folder.SetEnv("XDG_CONFIG_HOME", dir);
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(TKQueryCodePage(), 932u);
    ASSERT_EQ(TKLoadFullPitchTables(16), 0);
    uint16_t id;
    uint8_t group;
    TKCharsetGetInfo(1, &id, &group);
    EXPECT_EQ(group, 0x10);
    TKCharsetGetInfo(2, &id, &group);
    EXPECT_EQ(id, 18);
    const uint8_t* pitch;
    TKCharsetGetTable(1, 8, &pitch);
    // Compares addresses: record 1 must point at the built-in table itself. Record 4 has no full
    // pitch table and gives null.
    EXPECT_EQ(pitch, CPLBuiltinTable("T4To Full Pitch Table alnum only"));
    TKCharsetGetTable(4, 8, &pitch);
    EXPECT_EQ(pitch, nullptr);
    unsetenv("LC_ALL");
    // Replaces the Japanese set-up made above, which sits in the kernel's shared records and not
    // in the fixture.
    ASSERT_EQ(TKSetUpCodePages(1, 0, "", 932, "codepages"), 0);
}

// TKGetCodePage counts from 0 and the records from 1, so 3 answers record 4 and 0 answers record
// 1. Asking for 3 first writes record 1 over record 4, so changes made to that copy are lost.
TEST_F(TextTest, GetCodePageRefreshesTheCopies)
{
    // Gives record 4 a group that differs from record 1's; without that the refresh could not be
    // seen.
    TKCharsetSetInfo(4, 256, 0x11);
    EXPECT_EQ(TKGetCodePage(3), TKResolveCodePage(4));
    uint8_t group;
    // A null pointer for the id skips that output.
    TKCharsetGetInfo(4, nullptr, &group);
    EXPECT_EQ(group, 1);  // record 1 copied over it
    EXPECT_EQ(TKGetCodePage(0), TKResolveCodePage(1));
    EXPECT_EQ(TKCharsetRecordSize(), sizeof(TKCharsetRecord));
}

// The table types 0 and 19 are refused, and the output is set to null with them. A table that is
// merely absent still answers kTKTextDone with null, so a caller has to test the pointer as well
// as the status.
TEST_F(TextTest, TablesByType)
{
    const uint8_t* table;
    EXPECT_EQ(TKCharsetGetTable(1, 0, &table), kTKTextBadArgument);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(TKCharsetGetTable(1, 19, &table), kTKTextBadArgument);
    EXPECT_EQ(TKCharsetGetTable(1, 9, &table), kTKTextDone);
    EXPECT_NE(table, nullptr);
    EXPECT_EQ(TKCharsetGetTable(1, 8, &table), kTKTextDone);
    EXPECT_EQ(table, nullptr);  // full pitch only for the double-byte groups
}

// When toSet is not 0 the member to is ignored, and the target is a record built from the id in
// toSet. The source is passed with length -1, so it ends at its first zero byte.
struct ConvertCase {
    const char* id;
    TKCodePage from, to;
    uint16_t toSet;  // a record by address when not 0
    std::string source;
    std::string expected;
    bool substituted;
    // Googletest finds this function through the argument's type and prints the case's id in place
    // of its raw bytes.
    friend void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.id; }
};

class Converting : public TextTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(Converting, BetweenCodePages)
{
    const ConvertCase& c = GetParam();
    // The code page made from this record refers to it by address, so the record has to outlive
    // the conversion. Id 3 merely fills it in the cases that don't use it.
    TKCharsetRecord target = Record(c.toSet ? c.toSet : 3);
    const TKCodePage to = c.toSet ? TKCodePageOf(&target) : c.to;
    char out[32];
    // Goes in as the room in the buffer and comes back as the length written, so it must be set
    // before each call.
    uint32_t size = sizeof out;
    uint16_t secondary;
    ASSERT_EQ(TKCharConvert(c.source.c_str(), -1, c.from, out, &size, kCPLTerminate, to, &secondary),
              kTKTextDone);
    EXPECT_EQ(Bytes(out, size), c.expected);  // the terminator is not counted
    EXPECT_EQ(out[size], 0);
    // A replaced character is no failure: the status stays kTKTextDone, and only this second
    // result tells that the output lost something.
    EXPECT_EQ(secondary, c.substituted ? kCPLSubstituted : 0);
}

// Code page 1 marks a character's group with a leading byte, which code page 2 lacks. In the first
// case a stays, 10 88 A0 becomes 88 A0, and 04 C7 has no counterpart and turns into a question
// mark. The second case goes the other way and puts 10 before the pair 88 A0 and again before the
// single byte B1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Converting,
    ::testing::Values(
        ConvertCase{"interface_to_system", 1, 2, 0, "a\x10\x88\xA0\x04\xC7", "a\x88\xA0?", true},
        ConvertCase{"system_to_interface", 2, 1, 0, "\x88\xA0\xB1", "\x10\x88\xA0\x10\xB1", false},
        ConvertCase{"interface_to_plain_bytes", 1, 7, 0, "\x82\x10\x88\xA0", "\xE9?", true},
        ConvertCase{"interface_to_utf8", 1, 0, 0xF100, "\x82\x10\x88\xA0", "\xC3\xA9\xE5\x94\x96", false}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.id); });

// E0 B8 81 is one Thai letter and becomes the group byte 0B followed by A1. F0 9F 98 80 is one
// character of four bytes and becomes a single question mark, not four.
TEST_F(TextTest, ConvertingFromUtf8AtTheBoundary)
{
    TKCharsetRecord utf8 = Record(0xF100), tis = Record(12);
    // Four bytes of UTF-8 have no form in the kernel's code pages; Thai keeps its group.
    const char* source = "\xE0\xB8\x81\xF0\x9F\x98\x80";
    char out[16];
    uint32_t size = sizeof out;
    uint16_t secondary;
    EXPECT_EQ(TKCharConvert(source, -1, TKCodePageOf(&utf8), out, &size, kCPLTerminate, 1, &secondary),
              kTKTextDone);
    EXPECT_EQ(Bytes(out, size), "\x0B\xA1?");
    EXPECT_EQ(secondary, kCPLSubstituted);
    // The call before left the converted length in size, so the full room has to be restored.
    size = sizeof out;
    // A source page named by its record: the single byte A1 gains the group byte 0B. The last
    // argument may be null when the caller doesn't want the substitution flag.
    EXPECT_EQ(TKCharConvert("\xA1", -1, TKCodePageOf(&tis), out, &size, kCPLTerminate, 1, nullptr),
              kTKTextDone);
    EXPECT_EQ(Bytes(out, size), "\x0B\xA1");
    // A buffer for n characters of UTF-8 takes kTKMaxConvertedCharBytes * n + 1 bytes.
    size = 0;
    // Counting needs neither a buffer nor room. The two characters take 2 bytes (C3 A9) and 3
    // bytes (E5 94 96), so 5, within the bound for n = 2.
    EXPECT_EQ(TKCharConvertCount("\x82\x10\x88\xA0", -1, 1, nullptr, &size, kCPLTerminate,
                                 TKCodePageOf(&utf8), nullptr),
              kTKTextDone);
    EXPECT_EQ(size, 5u);
    EXPECT_LE(size, kTKMaxConvertedCharBytes * 2 + 1);
}

// Four bytes hold the first character with its group byte, 10 88 A0, and the closing zero. The
// second character would need three more, so it is dropped whole and the status says that the text
// was cut.
TEST_F(TextTest, ConversionCutsAtACharacter)
{
    char out[4];
    uint32_t size = sizeof out;
    EXPECT_EQ(TKCharConvert("\x88\xA0\x88\xA1", -1, 2, out, &size, kCPLTerminate, 1, nullptr), kTKTextCut);
    EXPECT_EQ(Bytes(out, size), "\x10\x88\xA0\0"s);
    // Room for two characters and the terminator, so abc loses its c.
    char second[3];
    EXPECT_EQ(TKStrToSecondCodePage("abc", second, sizeof second), kTKTextCut);
    EXPECT_STREQ(second, "ab");
    uint32_t recSize = 8;
    char rec[8];
    // The same conversion with its arguments packed in a record. Going from code page 1 to 2 drops
    // the group byte 10.
    TKConvertRecord r = {"\x10\x88\xA0", -1, 1, rec, &recSize, 2};
    EXPECT_EQ(TKCharConvertRec(&r), kTKTextDone);
    EXPECT_EQ(Bytes(rec, recSize), "\x88\xA0\0"s);
}

// Every allocation of an operation fails once in turn: the operation gives up with
// kTKTextNoMemory, writes nothing and leaves no block behind; then it runs through.
TEST_F(TextTest, TextOperationsUnderAllocationFailures)
{
    // Gives the three operations one shape, so a single loop can run them all. The comparisons
    // write their sign as text and set the size only on success; on failure they leave out and
    // size alone, as the loop demands.
    struct Operation {
        const char* name;
        uint16_t (*run)(char* out, uint32_t* size);
    };
    const Operation operations[] = {
        {"convert",
         [](char* out, uint32_t* size) {
             return TKCharConvert("a\x10\x88\xA0\x82xyz", -1, 1, out, size, kCPLTerminate, 2, nullptr);
         }},
        {"compare_folding_width",
         [](char* out, uint32_t* size) {
             int sign = 7;
             // The first literal is split after \x60 because a hex escape takes in all the hex
             // digits that follow, and b and c are hex digits.
             uint16_t status = TKStrCompare(
                 "\x10\x82\x60"
                 "bc",
                 -1, "Abc", -1, &sign, 0x01, 1);
             if (status == kTKTextDone) *size = uint32_t(snprintf(out, *size, "%d", sign));
             return status;
         }},
        {"compare_by_char",
         [](char* out, uint32_t* size) {
             int sign = 7;
             uint16_t status = TKStrCompareByChar("caf\x82", -1, "CAFE", -1, &sign, 0, 1);
             if (status == kTKTextDone) *size = uint32_t(snprintf(out, *size, "%d", sign));
             return status;
         }},
    };
    for (const Operation& op : operations) {
        char expected[32];
        uint32_t expectedSize = sizeof expected;
        // The reference run comes before the baseline is read, so blocks that a first use may keep
        // in the scratch pool count as already there and not as a leak.
        ASSERT_EQ(op.run(expected, &expectedSize), kTKTextDone) << op.name;
        const size_t blocks = TKPoolBlocksInUse(TKTextScratchPool());
        const size_t bytes = TKPoolBytesInUse(TKTextScratchPool());
        uint32_t nth = 1;
        // Ends in the first round without an injected failure, when nth is one more than the
        // number of allocations the operation makes.
        for (;; ++nth) {
            char out[32];
            // A known fill makes a write visible: after a failure the first byte must still be the
            // # put here.
            memset(out, '#', sizeof out);
            uint32_t size = sizeof out;
            SvcFailAllocation(nth);
            uint16_t status = op.run(out, &size);
            const bool injected = SvcFailuresInjected() > 0;
            // Off again before the expectations, whose messages and strings allocate as well.
            SvcFailAllocation(0);
            EXPECT_EQ(TKPoolBlocksInUse(TKTextScratchPool()), blocks) << op.name << " " << nth;
            EXPECT_EQ(TKPoolBytesInUse(TKTextScratchPool()), bytes) << op.name << " " << nth;
            if (!injected) {
                EXPECT_EQ(status, kTKTextDone) << op.name;
                EXPECT_EQ(Bytes(out, size), Bytes(expected, expectedSize)) << op.name;
                break;
            }
            EXPECT_EQ(status, kTKTextNoMemory) << op.name << " " << nth;
            // The size must still be the room passed in, so a caller could repeat the call with
            // the same arguments.
            EXPECT_EQ(size, sizeof out) << op.name << " " << nth;
            EXPECT_EQ(out[0], '#') << op.name << " " << nth;
        }
        EXPECT_GT(nth, 1u) << op.name;  // the operation allocates at least once
    }
}

// A table of every entry kind, written by hand in the tables' byte layout.
class TableBuilder {
public:
    // The head of a table is eight bytes: the four settings, then the offset of the first entry in
    // four bytes. It stays 0 in a table without entries.
    TableBuilder(uint8_t room, uint8_t rule, uint8_t form, uint8_t width)
        : bytes_{room, rule, form, width, 0, 0, 0, 0}
    {
    }

    // An entry is 20 bytes plus its data: a link, four bytes starting with the kind, and three
    // numbers, high byte first. The link before it is filled in first, while the size of bytes_ is
    // still the offset where this entry will begin: 8 for the first, 28 for a second after one
    // without data. The new entry's own link stays 0 and so ends the chain.
    void Entry(uint8_t kind, uint8_t keyWidth, uint8_t op, uint32_t low, uint32_t high, uint32_t operand,
               const std::vector<uint8_t>& data = {})
    {
        Put32(link_, uint32_t(bytes_.size()));
        link_ = bytes_.size();
        for (int i = 0; i < 4; ++i) bytes_.push_back(0);
        bytes_.insert(bytes_.end(), {kind, keyWidth, op, 0});
        for (uint32_t v : {low, high, operand})
            for (int i = 3; i >= 0; --i) bytes_.push_back(uint8_t(v >> (8 * i)));
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    // The pointer holds until the next call of Entry, which may move the vector's storage; take it
    // once the table is complete.
    const uint8_t* data() const { return bytes_.data(); }

private:
    // Overwrites four bytes that must already exist, high byte first, so 28 is stored as 00 00 00
    // 1C.
    void Put32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = uint8_t(v >> (8 * (3 - i)));
    }
    std::vector<uint8_t> bytes_;
    // Where the offset of the next entry goes: first the link in the head at offset 4, later the
    // link of the newest entry.
    size_t link_ = 4;
};

// The output is compared only when the result is kTKConvOk.
struct EntryCase {
    const char* id;
    std::string source;
    uint16_t result;
    std::string output;
};

TEST_F(TextTest, ConverterEntryKindsAndDefaultRule)
{
    TKCharsetRecord plain = Record(3);
    // The results are two bytes wide, and kCPLOutputNonZero leaves out the zero bytes among them.
    // Thus a, stored as 0 and X, comes out as X alone.
    TableBuilder t(2, kCPLDefaultMarker, kCPLOutputNonZero, 2);
    // Covers all single bytes but must not end the search, otherwise none of the entries after it
    // would be reached.
    t.Entry(kCPLEntrySkip, 0, 0, 0, 0xFF, 0);
    // Holds one result of two bytes for each key from low to high: 0 X for a, and Y Z for b.
    t.Entry(kCPLEntryDense, 0, 0, 'a', 'b', 0, {0, 'X', 'Y', 'Z'});
    // Here each item carries its key: one key byte, then two result bytes. The data holds two
    // items, for c and for e.
    t.Entry(kCPLEntrySorted, 1, 0, 0, 2, 0, {'c', 0, 'C', 'e', 'E', 'E'});
    t.Entry(kCPLEntryFixed, 0, 0, '0', '4', '#');
    // Gives the operand itself for any key in the range, so 3 becomes #. The computed entry after
    // it works on the key: the character 6 is 0x36, and adding 0x10 gives 0x46, an F.
    t.Entry(kCPLEntryComputed, 0, kCPLOpAdd, '5', '9', 0x10);
    t.Entry(kCPLEntryComputed, 0, kCPLOpDiv, 'f', 'f', 0);  // division by 0 matches nothing
    const EntryCase cases[] = {
        {"dense", "a", kTKConvOk, "X"},   {"dense_both_bytes", "b", kTKConvOk, "YZ"},
        {"sorted", "c", kTKConvOk, "C"},  {"sorted_two_bytes", "e", kTKConvOk, "EE"},
        {"fixed", "3", kTKConvOk, "#"},   {"computed", "6", kTKConvOk, "F"},
        {"marker", "d", kTKConvRoom, ""}, {"div_by_zero_marker", "f", kTKConvRoom, ""},
    };
    for (const EntryCase& c : cases) {
        const char* cursor = c.source.c_str();
        char out[8];
        TKConvResult r;
        size_t used = TKTableConvertChar(&cursor, -1, t.data(), out, 2, &r, &plain, 0);
        EXPECT_EQ(r.result, c.result) << c.id;
        // For d and f no entry matches and the default marker applies. It needs four bytes and the
        // room is two, so only the status is of interest.
        if (c.result == kTKConvOk) {
            EXPECT_EQ(used, 1u) << c.id;
            EXPECT_EQ(Bytes(out, r.length), c.output) << c.id;
        }
    }
    // With room for the marker: 'd' * 256 + 0xFF0000FF, high byte first.
    const char* cursor = "d";
    char out[8];
    TKConvResult r;
    TableBuilder m(4, kCPLDefaultMarker, kCPLOutputNonZero, 2);
    EXPECT_EQ(TKTableConvertChar(&cursor, -1, m.data(), out, 4, &r, &plain, 0), 1u);
    // d is 0x64, so the sum is 0x6400 + 0xFF0000FF = 0xFF0064FF. All four bytes appear, the zero
    // included, although the table asks for non-zero output.
    EXPECT_EQ(Bytes(out, r.length), "\xFF\x00\x64\xFF"s);

    TableBuilder bad(2, kCPLDefaultCopy, kCPLOutputNonZero, 2);
    // No entry has kind 9. The converter must report a bad table and not fall back on the default
    // rule, which would copy the character.
    bad.Entry(9, 0, 0, 0, 0, 0);
    cursor = "a";
    EXPECT_EQ(TKTableConvertChar(&cursor, -1, bad.data(), out, 2, &r, &plain, 0), 0u);
    EXPECT_EQ(r.result, kTKConvBadTable);

    // With no entries the default rule decides at once. A failed conversion uses up nothing and
    // leaves the cursor on the character, so the caller can try something else.
    TableBuilder fail(2, kCPLDefaultFail, kCPLOutputNonZero, 2);
    cursor = "a";
    EXPECT_EQ(TKTableConvertChar(&cursor, -1, fail.data(), out, 2, &r, &plain, 0), 0u);
    EXPECT_EQ(r.result, kTKConvNoMatch);
    EXPECT_STREQ(cursor, "a");
}

// A set holds one table per record id; flag 0x100 picks the one of the source record.
TEST_F(TextTest, ConverterChoosesFromASetByRecordId)
{
    TableBuilder upper(1, kCPLDefaultFail, kCPLOutputNonZero, 1),
        lower(1, kCPLDefaultFail, kCPLOutputNonZero, 1);
    upper.Entry(kCPLEntryComputed, 0, kCPLOpSub, 'a', 'z', 0x20);
    lower.Entry(kCPLEntryComputed, 0, kCPLOpAdd, 'A', 'Z', 0x20);
    // A head of 8 bytes and one entry of 20 without data. The builder doesn't tell its size, so
    // these sums must change if an entry is added or given data.
    const size_t upperSize = 8 + 20, lowerSize = 8 + 20;
    std::vector<uint8_t> set = {kCPLSetMarker, 0, 0, 2};
    // An item is the record id in two bytes and the table's offset in four, high byte first. The
    // offset counts from the start of the set.
    auto item = [&](uint16_t id, uint32_t offset) {
        set.insert(set.end(), {uint8_t(id >> 8), uint8_t(id), uint8_t(offset >> 24), uint8_t(offset >> 16),
                               uint8_t(offset >> 8), uint8_t(offset)});
    };
    // The tables begin behind the four bytes of the head and both items. Their order below must
    // match the offsets written here: upper first, then lower 28 bytes further on.
    const uint32_t first = 4 + 2 * kCPLSetItemSize;
    item(3, first);
    item(82, uint32_t(first + upperSize));
    // The links inside a table count from that table's own start, so its bytes can be copied into
    // the set unchanged.
    set.insert(set.end(), upper.data(), upper.data() + upperSize);
    set.insert(set.end(), lower.data(), lower.data() + lowerSize);

    // Id 3 selects the table that subtracts 0x20 and id 82 the one that adds it. Id 5 has no item,
    // and the answer must then be no match, not the first table in the set.
    TKCharsetRecord western = Record(3), plain = Record(82), other = Record(5);
    char out[4];
    TKConvResult r;
    const char* cursor = "q";
    EXPECT_EQ(TKTableConvertChar(&cursor, -1, set.data(), out, 2, &r, &western, kTKConvTableSet), 1u);
    EXPECT_EQ(Bytes(out, r.length), "Q");
    cursor = "Q";
    EXPECT_EQ(TKTableConvertChar(&cursor, -1, set.data(), out, 2, &r, &plain, kTKConvTableSet), 1u);
    EXPECT_EQ(Bytes(out, r.length), "q");
    cursor = "Q";
    EXPECT_EQ(TKTableConvertChar(&cursor, -1, set.data(), out, 2, &r, &other, kTKConvTableSet), 0u);
    EXPECT_EQ(r.result, kTKConvNoMatch);
}

// Two source characters form one key: the group byte 10, then B6 and DE. Neither has an entry
// alone and the default is to fail, so a result proves that they were joined, and 2 characters
// count as used.
TEST_F(TextTest, ConverterJoinsKanaWithTheirSoundMark)
{
    TKCharsetRecord jp = Record(256, 0x10);
    TableBuilder t(3, kCPLDefaultFail, kCPLOutputNonZero, 4);
    t.Entry(kCPLEntryFixed, 0, 0, 0x10B6DE, 0x10B6DE, 0x4B41);  // ka with its mark: "GA"
    const char* cursor = "\xB6\xDE";
    char out[8];
    TKConvResult r;
    EXPECT_EQ(TKTableConvertChar(&cursor, -1, t.data(), out, 4, &r, &jp, 0), 2u);
    // The operand 0x4B41 fills four bytes as 00 00 4B 41; the zero bytes are left out and KA
    // remains.
    EXPECT_EQ(Bytes(out, r.length), "KA");
}

}  // namespace
