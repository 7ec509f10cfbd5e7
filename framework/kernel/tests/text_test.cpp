// Text operations: stepping, counting, lengths, codes and capacities.
#include "framework/kernel/tests/text_fixture.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktextclass.h"

#include <cstring>
#include <vector>

namespace {

using namespace std::string_literals;

// Which record a case runs in: a code-page index, or a loaded table set by address.
struct Where {
    TKCodePage index;  // 1 to 7, or 0 for the set below
    uint16_t set;
    // Zero keeps the group that the table set was loaded with.
    uint8_t group;
};

// One text with the byte length of each of its characters; the lengths must add up to the size of
// the text.
struct StepCase {
    const char* id;
    Where where;
    std::string text;
    std::vector<uint32_t> lengths;  // of the characters, in order
    // Lets the test library print the case by its id instead of dumping its bytes.
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.id; }
};

class Stepping : public TextTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Stepping, ForwardAndBackLandOnCharacterStarts)
{
    const StepCase& c = GetParam();
    // A case that goes by index has no set, and 256 is loaded for it merely to have a valid
    // record. The record must stay alive for the whole test, since cp may refer to it by address.
    TKCharsetRecord record = Record(c.where.set ? c.where.set : 256, c.where.group);
    const TKCodePage cp = c.where.index ? c.where.index : TKCodePageOf(&record);
    const char* text = c.text.c_str();

    std::vector<uint32_t> lengths;
    const char* p = text;
    uint32_t n;
    while (TKStrNextChar(&p, -1, &n, cp) == kTKTextDone) lengths.push_back(n);
    EXPECT_EQ(lengths, c.lengths);
    EXPECT_EQ(p, text + c.text.size());
    // At the terminator a further step reports the end, and the walk back below starts from that
    // same place.
    EXPECT_EQ(TKStrNextChar(&p, -1, &n, cp), kTKTextEnd);

    // The lengths arrive last character first, so each goes in at the front to allow a direct
    // comparison.
    std::vector<uint32_t> back;
    while (TKStrPrevChar(&p, text, &n, cp) == kTKTextDone) back.insert(back.begin(), n);
    EXPECT_EQ(back, c.lengths);
    EXPECT_EQ(p, text);
    EXPECT_EQ(TKStrPrevChar(&p, text, &n, cp), kTKTextStart);

    TKCharCountRecord count = {text, -1, 0, cp};
    EXPECT_EQ(TKStrCharCount(&count), kTKTextDone);
    EXPECT_EQ(count.count, c.lengths.size());

    // Every byte inside a character belongs to that character's start.
    uint32_t start = 0;
    for (uint32_t len : c.lengths) {
        // The answer is an offset from the start of the text. In "a\x10\x88\xA0" the offsets 1, 2
        // and 3 all give 1, the place of the 0x10.
        for (uint32_t i = 0; i < len; ++i) EXPECT_EQ(TKStrCharStart(text + start + i, text, cp), start);
        start += len;
    }
}

// The same bytes divide differently by page. In page 1 a 0x10 takes the next two bytes with it and
// 0x05, 0x18 or 0x0F the next one; in the Korean group the pair 0xB0 0xA1 stands without a prefix,
// while page 4 needs 0x13 before it.
INSTANTIATE_TEST_SUITE_P(
    CodePages, Stepping,
    ::testing::Values(StepCase{"qmbcs_group_bytes",
                               {1, 0, 0},
                               "a\x10\x88\xA0\x82\x05\xE0\x18\x41\t\x0F\x21z",
                               {1, 3, 1, 2, 2, 1, 2, 1}},
                      StepCase{"qmbcs_second_index", {4, 0, 0}, "\x01\x82\x13\xB0\xA1", {2, 3}},
                      StepCase{"sjis_system_page", {2, 0, 0}, "A\x88\xA0\xB1\xDF\x81\x40", {1, 2, 1, 1, 2}},
                      StepCase{"sjis_third_index", {3, 0, 0}, "\x81\x40 ", {2, 1}},
                      StepCase{"sjis_fifth_index", {5, 0, 0}, "\xE0\x40x", {2, 1}},
                      StepCase{"sjis_sixth_index", {6, 0, 0}, "\xFC\x4B\xA0", {2, 1}},
                      StepCase{"plain_bytes", {7, 0, 0}, "\xE9\xFF\x81", {1, 1, 1}},
                      StepCase{"qmbcs_japanese_group", {0, 256, 0x10}, "\x88\xA0\xB6\xDE\xDF", {2, 1, 1, 1}},
                      StepCase{"qmbcs_korean_group", {0, 256, 0x11}, "\xB0\xA1\x01\x82", {2, 2}},
                      StepCase{"korean_page_by_address", {0, 24, 0}, "\xB0\xA1\xFE\xA1!", {2, 2, 1}},
                      StepCase{"single_byte_group", {0, 6, 0}, "\xE0\xE1", {1, 1}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.id); });

TEST_F(TextTest, CutCharacterAtTheTerminatorEndsTheText)
{
    const char* cases[] = {"A\x88", "a\x10\x88", "\x10", "\x05"};
    // The first text is read in code page 932, the other three in QMBCS.
    const TKCodePage cps[] = {2, 1, 1, 1};
    for (size_t i = 0; i < 4; ++i) {
        const char* text = cases[i];
        // Starts on the cut character itself: after the leading letter in the first two texts, at
        // the very beginning in the others.
        const char* p = text + (i == 0 ? 1 : i == 1 ? 1 : 0);
        const char* at = p;
        uint32_t n = 99;
        // With length -1 the terminator bounds the text. Taking it as the missing second byte
        // would carry the pointer past the end, so the pointer has to stay where it is.
        EXPECT_EQ(TKStrNextChar(&p, -1, &n, cps[i]), kTKTextEnd) << i;
        EXPECT_EQ(p, at) << i;
        // Filled beforehand, so that the zero found in out[0] must have been written by the call.
        char out[4] = "xyz";
        EXPECT_EQ(TKStrReadChar(&p, -1, out, cps[i]), kTKTextEnd) << i;
        EXPECT_EQ(out[0], 0) << i;
        uint32_t bytes;
        EXPECT_EQ(TKStrSkipChars(&p, -1, 5, &bytes, cps[i]), kTKTextEnd) << i;
        EXPECT_EQ(p, at) << i;
    }
    // The letter counts and the lone lead byte after it does not.
    TKCharCountRecord count = {"A\x88", -1, 0, 2};
    TKStrCharCount(&count);
    EXPECT_EQ(count.count, 1u);
}

TEST_F(TextTest, CountedTexts)
{
    // A character cut by the byte length is not counted; zeros are characters.
    TKCharCountRecord cut = {"\x88\xA0\x88\xA1", 3, 0, 2};
    // Three bytes hold one whole character and the first half of the second.
    TKStrCharCount(&cut);
    EXPECT_EQ(cut.count, 1u);
    TKCharCountRecord zeros = {"a\0b", 3, 0, 1};
    TKStrCharCount(&zeros);
    EXPECT_EQ(zeros.count, 3u);
    const char* text = "a\0b";
    const char* p = text;
    uint32_t bytes;
    // Five characters are asked for and three are there. That still counts as done, and the byte
    // count tells how far it went.
    EXPECT_EQ(TKStrSkipChars(&p, 3, 5, &bytes, 1), kTKTextDone);
    EXPECT_EQ(bytes, 3u);
    p = text;
    // A length of zero ends at once, and the caller may pass null when the character's size is not
    // wanted.
    EXPECT_EQ(TKStrNextChar(&p, 0, nullptr, 1), kTKTextEnd);
}

TEST_F(TextTest, SixteenBitUnits)
{
    // The record is used by address, so it has to outlive every call made with cp.
    TKCharsetRecord utf16 = Record(160);
    const TKCodePage cp = TKCodePageOf(&utf16);
    // The literal's s suffix keeps the zeros inside the text, which a conversion from a plain
    // pointer would stop at.
    const std::string text =
        "a\0\x01\x03"
        "b\0\0\0"s;  // a with a combining accent, b
    uint32_t bytes;
    EXPECT_EQ(TKStrByteLen(text.data(), -1, &bytes, cp), kTKTextDone);
    // Two bytes each for a, the accent and b, plus two for the terminator, which is included in
    // the length.
    EXPECT_EQ(bytes, 8u);
    // Here the length is given as 6 bytes, without the terminator. The accent joins the letter
    // before it, which makes two characters, the first of them 4 bytes long.
    TKCharCountRecord count = {text.data(), 6, 0, cp};
    TKStrCharCount(&count);
    EXPECT_EQ(count.count, 2u);
    const char* p = text.data();
    uint32_t n;
    EXPECT_EQ(TKStrNextChar(&p, -1, &n, cp), kTKTextDone);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(TKStrNextChar(&p, -1, &n, cp), kTKTextDone);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(TKStrNextChar(&p, -1, &n, cp), kTKTextEnd);

    // Their terminator is two zero bytes, also when text is appended.
    char buf[8] = {'a', 0, 0, 0, '#', '#', '#', '#'};
    char* cursor = buf;
    // The capacity of 6 is used up exactly: 2 bytes for a, 2 for b and 2 for the terminator. The
    // last two marks must survive, and the cursor stops on the new terminator.
    EXPECT_EQ(TKStrAppend(&cursor, -1, 6, "b\0\0\0", -1, cp), kTKTextDone);
    EXPECT_EQ(Bytes(buf, 8), "a\0b\0\0\0##"s);
    EXPECT_EQ(cursor, buf + 4);
}

TEST_F(TextTest, ByteLength)
{
    uint32_t bytes;
    // A limit of two characters gives 1 + 3 bytes and no terminator. With -1 the whole text is
    // measured, 5 bytes and the terminator.
    TKStrByteLen("a\x10\x88\xA0z", 2, &bytes, 1);
    EXPECT_EQ(bytes, 4u);
    TKStrByteLen("a\x10\x88\xA0z", -1, &bytes, 1);
    EXPECT_EQ(bytes, 6u);
}

TEST_F(TextTest, CodesOfSixteenBitGroups)
{
    uint16_t code;
    // The group byte becomes the high half of the code and the byte after it the low half.
    EXPECT_EQ(TKStrGetCode16("\x18\x41", &code), kTKTextDone);
    EXPECT_EQ(code, 0x1841);
    // A character that begins with 0x10 has two more bytes, so it does not fit a 16-bit code. The
    // failure also clears the output.
    EXPECT_EQ(TKStrGetCode16("\x10\x41", &code), kTKTextNotFound);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(TKStrGetCode16("\x18", &code), kTKTextNotFound);
    EXPECT_EQ(TKStrGetCode16N("\x18\x41", 0, &code), kTKTextEnd);
    char buf[4] = {};
    char* out = buf;
    // The high byte is written first, the reverse of how a 16-bit number lies in memory on x86,
    // and the cursor moves past both bytes.
    TKStrPutCode16(&out, 0x1F80);
    EXPECT_EQ(Bytes(buf, 2), "\x1F\x80");
    EXPECT_EQ(out, buf + 2);
}

TEST_F(TextTest, ControlCharacters)
{
    char out[4];
    uint32_t len;
    // Control code 1 is written as 0x0F and then 1 + 0x20 = 0x21. The length of 3 counts the
    // terminator.
    TKStrControlChar(1, out, &len, 1);
    EXPECT_EQ(Bytes(out, 3), "\x0F\x21\0"s);
    EXPECT_EQ(len, 3u);
    TKStrControlChar(1, out, &len, 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(len, 2u);
}

// Writes go no further than the capacity: a sentinel byte after it stays.
TEST_F(TextTest, DestinationCapacities)
{
    char buf[8] = "ab";
    buf[6] = '#';
    char* cursor = buf;
    // "ab" + two double-byte characters of code page 1 (3 bytes each): only "ab" fits in 6.
    EXPECT_EQ(TKStrAppend(&cursor, -1, 6, "\x10\x88\xA0\x10\x88\xA1", -1, 1), kTKTextCut);
    // 2 + 3 bytes and the terminator fill the 6, so the first double-byte character is kept and
    // the second is dropped whole.
    EXPECT_STREQ(buf, "ab\x10\x88\xA0");
    EXPECT_EQ(cursor, buf + 5);
    EXPECT_EQ(buf[6], '#');

    char small[4] = "xy";
    small[3] = '#';
    // "xy" with one more byte and the terminator needs 4. At a capacity of 3 the insertion is
    // refused as a whole and the text stays as it was; at 4 it goes through.
    EXPECT_EQ(TKStrInsert(small, -1, 3, "\x82", -1, 1), kTKTextCut);
    EXPECT_STREQ(small, "xy");
    EXPECT_EQ(TKStrInsert(small, -1, 4, "\x82", -1, 1), kTKTextDone);
    EXPECT_STREQ(small, "\x82xy");

    char one[2] = {'q', '#'};
    char* out = one;
    // A capacity of 1 has room for the terminator alone, so the text comes out empty and the byte
    // behind it is untouched.
    EXPECT_EQ(TKStrPutChar(&out, 1, "\x82", 1), kTKTextCut);
    EXPECT_EQ(one[0], 0);
    EXPECT_EQ(one[1], '#');
    out = one;
    // A character that does not fit is not written in part, and the cursor does not move.
    EXPECT_EQ(TKStrWriteChar(&out, 1, "\x10\x88\xA0", 1), kTKTextCut);
    EXPECT_EQ(out, one);

    char dest[6] = "abcd";
    // Copying to position 2 takes 2 + 3 + 1 = 6 bytes, exactly the capacity.
    TKCopyAtRecord at = {dest, -1, 6, "\x10\x88\xA0", -1, 2, 1};
    EXPECT_EQ(TKStrCopyAt(&at), kTKTextDone);
    EXPECT_EQ(Bytes(dest, 6), "ab\x10\x88\xA0\0"s);
    TKCopyAtRecord over = {dest, -1, 5, "xyz", -1, 4, 1};  // no room for the terminator
    EXPECT_EQ(TKStrCopyAt(&over), kTKTextBadArgument);

    char text[8] = "ab";
    char* end = text;
    // After "ab" the new character and the terminator need a capacity of 4; at 3 the old text must
    // remain intact.
    EXPECT_EQ(TKStrAppendChar(&end, -1, 3, "c", 1), kTKTextCut);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(TKStrAppendChar(&end, -1, 4, "c", 1), kTKTextDone);
    EXPECT_STREQ(text, "abc");
}

TEST_F(TextTest, CopyTruncatedDropsACutCharacter)
{
    char buf[8];
    memset(buf, '#', sizeof buf);
    char* out = buf;
    // The text has 5 bytes and needs 6 with its terminator. At a capacity of 5 the three-byte
    // character goes as a whole, since a part of it would be read as some other character.
    TKCopyTruncatedRecord r = {"ab\x10\x88\xA0", -1, &out, 5, 0, 1};
    EXPECT_EQ(TKStrCopyTruncated(&r), kTKTextCut);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(out, buf + 2);
    // Nothing is written behind the terminator, even though the capacity would have allowed it.
    EXPECT_EQ(buf[3], '#');
    // The record holds the address of the cursor, so resetting the cursor is enough to start over
    // with the same record.
    out = buf;
    r.capacity = 6;
    EXPECT_EQ(TKStrCopyTruncated(&r), kTKTextDone);
    EXPECT_STREQ(buf, "ab\x10\x88\xA0");
    out = buf;
    r.capacity = 5;
    r.flags = 1;  // no terminator: the whole text fits in 5
    EXPECT_EQ(TKStrCopyTruncated(&r), kTKTextDone);
    EXPECT_EQ(out, buf + 5);
}

TEST_F(TextTest, EditingInPlace)
{
    // The literal is split because the b after \xA0 would otherwise be read as another digit of
    // the hexadecimal escape.
    char text[16] =
        "a\x10\x88\xA0"
        "bc";
    char* cursor = text;
    uint32_t bytes;
    // Characters 1 and 2 are the three-byte one and b, together 4 bytes. The cursor is left at the
    // place where they were.
    EXPECT_EQ(TKStrDeleteChars(&cursor, -1, 1, 2, &bytes, 1), kTKTextDone);
    EXPECT_STREQ(text, "ac");
    EXPECT_EQ(bytes, 4u);
    EXPECT_EQ(cursor, text + 1);
    cursor = text;
    // Only two characters are left, so a range that starts at 5 lies beyond the end.
    EXPECT_EQ(TKStrDeleteChars(&cursor, -1, 5, 6, &bytes, 1), kTKTextEnd);

    // The range 0 to 0 covers one character: a is replaced by two, and c moves up by one byte.
    TKReplaceRecord r = {text, -1, sizeof text, "\x82\x82", -1, 0, 0, 1};
    EXPECT_EQ(TKStrReplace(&r), kTKTextDone);
    EXPECT_STREQ(text,
                 "\x82\x82"
                 "c");
    cursor = text;
    // One byte gives way to three, so the rest of the text has to move by two before the new
    // character is stored. The cursor ends behind that character.
    EXPECT_EQ(TKStrReplaceFirstChar(&cursor, -1, sizeof text, "\x10\x88\xA0", 1), kTKTextDone);
    EXPECT_STREQ(text,
                 "\x10\x88\xA0\x82"
                 "c");
    EXPECT_EQ(cursor, text + 3);
    EXPECT_EQ(TKStrDeleteFirstChar(text, -1, &bytes, 1), kTKTextDone);
    EXPECT_STREQ(text,
                 "\x82"
                 "c");

    // Inserting a piece of the text itself.
    char self[16] = "hello";
    // The inserted piece "lo" lies in the very bytes that the insertion shifts, so it must not be
    // read from its old place after the shift.
    EXPECT_EQ(TKStrInsert(self, -1, sizeof self, self + 3, -1, 1), kTKTextDone);
    EXPECT_STREQ(self, "lohello");
}

// One mapping with the status and the bytes it must give; the expected bytes leave out the
// terminator.
struct MapCase {
    const char* id;
    Where where;
    uint32_t flags;
    std::string source;
    uint16_t status;
    std::string expected;
    friend void PrintTo(const MapCase& c, std::ostream* os) { *os << c.id; }
};

class Mapping : public TextTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(Mapping, CopiesMapped)
{
    const MapCase& c = GetParam();
    TKCharsetRecord record = Record(c.where.set ? c.where.set : 256, c.where.group);
    // The full-pitch cases need a table in this record's slot, so one is put there before the
    // record is used.
    if (c.where.set == 256 && c.where.group == 0x10)
        record.tables[CPLTableSlot(8)] = CPLBuiltinTable("T4To Full Pitch Table alnum only");
    const TKCodePage cp = c.where.index ? c.where.index : TKCodePageOf(&record);
    char out[8];
    // The capacity is 6 although the buffer has 8 bytes; the case that is cut relies on this.
    TKCopyMappedRecord r = {c.source.c_str(), -1, out, 6, c.flags, cp};
    EXPECT_EQ(TKStrCopyMapped(&r), c.status);
    // After the call targetSize holds the number of bytes written without the terminator, so "ab1"
    // gives 3 and a refused mapping 0.
    EXPECT_EQ(Bytes(out, r.targetSize), c.expected);
}

// The flag selects the mapping: 0x20 upper case, 0x10 lower case, 0x08 the base letter, 0x04 full
// pitch and 0x40 normal width. In the Cyrillic case only the letter changes, from 0xE0 to 0xC0,
// and the prefix 0x05 stays. Full pitch turns two bytes into four. The cut case keeps five
// letters, since these and the terminator fill the capacity of 6.
INSTANTIATE_TEST_SUITE_P(
    Flags, Mapping,
    ::testing::Values(MapCase{"ascii_upper_without_tables", {7, 0, 0}, 0x20, "ab1", 0, "AB1"},
                      MapCase{"ascii_lower", {1, 0, 0}, 0x10, "AbC", 0, "abc"},
                      MapCase{"group1_e_acute_upper", {1, 0, 0}, 0x20, "\x82", 0, "\x90"},
                      MapCase{"group1_y_diaeresis_to_Y", {1, 0, 0}, 0x20, "\x98", 0, "Y"},
                      MapCase{"base_letters", {1, 0, 0}, 0x08, "\x82\x05\xE9", 0, "e\x05\xE8"},
                      MapCase{"cyrillic_upper_in_group5", {1, 0, 0}, 0x20, "\x05\xE0", 0, "\x05\xC0"},
                      MapCase{"full_pitch", {0, 256, 0x10}, 0x04, "A1", 0, "\x82\x60\x82\x50"},
                      MapCase{"width_normalising_kana", {0, 256, 0x10}, 0x40, "\xB1", 0, "\x83\x41"},
                      MapCase{"no_full_pitch_table", {7, 0, 0}, 0x04, "A", 40966, ""},
                      MapCase{"cut_at_a_character", {1, 0, 0}, 0x20, "abcde\x10\x88\xA0", 40960, "ABCDE"}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.id); });

TEST_F(TextTest, MappedBytes)
{
    const char* text = "a\x82\x10\x88\xA0";
    const char* p = text;
    uint8_t b;
    EXPECT_EQ(TKStrGetMappedByte(&p, &b, 0x20, 1), kTKTextDone);
    EXPECT_EQ(b, 'A');
    // This call takes no flags and gives the base letter in its own case, a small e for 0x82.
    EXPECT_EQ(TKStrGetCharAsByte(&p, &b), kTKTextDone);
    EXPECT_EQ(b, 'e');
    EXPECT_EQ(TKStrGetUpperChar(&p, &b), kTKTextDone);
    EXPECT_EQ(b, 255);  // a double-byte character maps to more than one byte
    // At the end the output is cleared, so the 255 of the character before does not linger.
    EXPECT_EQ(TKStrGetMappedByte(&p, &b, 0x20, 1), kTKTextEnd);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(p, text + 5);
}

TEST_F(TextTest, CharactersFromDescriptions)
{
    char buf[4];
    char* out = buf;
    // A description is a group and a code, both decimal: 130 is 0x82. Group 1 is the page's own,
    // so the character is written without a prefix.
    TKCharFromCodeRecord own = {"1-130", &out, 1};
    EXPECT_EQ(TKStrCharFromCode(&own), kTKTextDone);
    EXPECT_EQ(Bytes(buf, size_t(out - buf)), "\x82");
    out = buf;
    // 34976 is 0x88A0. Group 16 is not the page's own, so its byte 0x10 goes in front.
    TKCharFromCodeRecord dbcs = {"16-34976", &out, 1};
    EXPECT_EQ(TKStrCharFromCode(&dbcs), kTKTextDone);
    EXPECT_EQ(Bytes(buf, size_t(out - buf)), "\x10\x88\xA0");
    out = buf;
    TKCharFromCodeRecord named = {"'e", &out, 1};  // found with its bytes swapped
    EXPECT_EQ(TKStrCharFromCode(&named), kTKTextDone);
    EXPECT_EQ(Bytes(buf, size_t(out - buf)), "\x82");
    // A description that is refused must leave the cursor where it was.
    for (const char* bad : {"0-5", "32-65", "3-0"}) {
        out = buf;
        TKCharFromCodeRecord r = {bad, &out, 1};
        EXPECT_EQ(TKStrCharFromCode(&r), kTKTextBadArgument) << bad;
        EXPECT_EQ(out, buf);
    }
    out = buf;
    // The page has a table of names but this pair is not in it. Page 7 below has no such table,
    // which is reported with a status of its own.
    TKCharFromCodeRecord none = {"zz", &out, 1};
    EXPECT_EQ(TKStrCharFromCode(&none), kTKTextNotFound);
    TKCharFromCodeRecord noTable = {"e'", &out, 7};
    EXPECT_EQ(TKStrCharFromCode(&noTable), kTKTextNoTable);
}

TEST_F(TextTest, Blanks)
{
    // The double-byte space 0x81 0x40 of group 0x10 counts as a blank, the same as the ASCII ones
    // around it.
    const char* text = "  \x10\x81\x40 x \x10\x81\x40 ";
    const char* p = text;
    EXPECT_EQ(TKStrSkipBlanks(&p, 1), kTKTextDone);
    EXPECT_EQ(*p, 'x');
    // The search goes on from x, which stands at 6, and stops where the closing blanks begin, at
    // 7.
    EXPECT_EQ(TKStrFindTrailingBlanks(&p, 1), kTKTextDone);
    EXPECT_EQ(*p, ' ');
    EXPECT_EQ(p, text + 7);
}

TEST_F(TextTest, RunsOfJapaneseWords)
{
    TKCharsetRecord jp = Record(256, 0x10);
    const TKCodePage cp = TKCodePageOf(&jp);
    // Two kanji, two hiragana, then an ASCII letter.
    const char* text = "\x8A\xBF\x8E\x9A\x82\xCC\x82\xE6x";
    const char* p = text;
    uint32_t bytes;
    // The kanji and the hiragana after them form one run, 4 + 4 bytes. The letter is then a run by
    // itself.
    EXPECT_EQ(TKStrSkipRun(&p, -1, &bytes, cp), kTKTextDone);
    EXPECT_EQ(bytes, 8u);
    EXPECT_EQ(TKStrSkipRun(&p, -1, &bytes, cp), kTKTextDone);
    EXPECT_EQ(bytes, 1u);
    EXPECT_EQ(TKStrSkipRun(&p, -1, &bytes, cp), kTKTextNotFound);
    // Starts in the middle of the first run, at the hiragana.
    p = text + 4;
    EXPECT_EQ(TKStrSkipRunTail(&p, -1, &bytes, cp), kTKTextDone);
    EXPECT_EQ(bytes, 5u);  // the kana, then the letter alone
}

// The character operations that sibling libraries reach by ordinal.
TEST_F(TextTest, StepsByteStoresAndTestsOfTheOrdinalTable)
{
    const char* text =
        "a\x10\x88\xA0"
        "b";
    // This is the terminator, behind 1 + 3 + 1 bytes.
    const char* p = text + 5;
    EXPECT_EQ(TKStrBackChar(&p, text, 1), 1u);
    EXPECT_EQ(TKStrBackChar(&p, text, 1), 3u);  // over the three-byte character
    EXPECT_EQ(p, text + 1);
    char out[4];
    // Reads the character before the cursor and steps back onto it, which here reaches the start
    // of the text.
    EXPECT_EQ(TKStrGetPrevChar(&p, text, out, 1), kTKTextDone);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(TKStrGetPrevChar(&p, text, out, 1), kTKTextStart);
    // This function returns a number of bytes and not a status, so zero is how it says that the
    // start is reached.
    EXPECT_EQ(TKStrBackChar(&p, text, 1), 0u);

    const char* folded = "\x82z";
    uint8_t b = 0;
    EXPECT_EQ(TKStrGetFoldedChar(&folded, &b), kTKTextDone);
    EXPECT_EQ(b, 'E');  // upper case of the base letter
    EXPECT_EQ(TKStrGetFoldedChar(&folded, &b), kTKTextDone);
    EXPECT_EQ(b, 'Z');

    char buffer[4] = "xyz";
    char* cursor = buffer;
    EXPECT_EQ(TKStrPutByte(&cursor, 'q'), kTKTextDone);
    EXPECT_EQ(cursor, buffer + 1);
    EXPECT_EQ(TKStrPutByte(&cursor, 0), kTKTextDone);  // the terminator is stored, not passed
    EXPECT_EQ(cursor, buffer + 1);
    EXPECT_STREQ(buffer, "q");

    char word[8] = "ab";
    word[3] = '#';
    cursor = word;
    // Without a terminator three letters fill the capacity of 3 exactly.
    EXPECT_EQ(TKStrAppendCharNoEnd(&cursor, -1, 3, "c", 1), kTKTextDone);
    EXPECT_EQ(Bytes(word, 4), "abc#");  // no terminator written
    cursor = word;
    // A text length of 3 leaves no room in a capacity of 3.
    EXPECT_EQ(TKStrAppendCharNoEnd(&cursor, 3, 3, "d", 1), kTKTextCut);

    bool flag = true;
    EXPECT_EQ(TKCharHasClass("\x10\x88\xA0", 0x04, &flag, 1), kTKTextDone);
    EXPECT_TRUE(flag);
    // An empty character has no class. It gets its own status, and the flag, true until now, must
    // be cleared.
    EXPECT_EQ(TKCharHasClass("", 0x04, &flag, 1), kTKTextEmptyChar);
    EXPECT_FALSE(flag);
    EXPECT_EQ(TKCharTypeBit40("f", 1), kTKTextDone);  // a hexadecimal digit
    EXPECT_EQ(TKCharTypeBit40("g", 1), kTKTextFalse);
    EXPECT_EQ(TKCharTypeBit800("\xB1", 2), kTKTextDone);  // a kana of code page 932
    EXPECT_EQ(TKCharTypeBit800("a", 2), kTKTextFalse);
}

TEST_F(TextTest, CharacterTests)
{
    EXPECT_EQ(TKCharIsDouble("\x88\xA0", 2), kTKTextDone);
    EXPECT_EQ(TKCharIsDouble("\xB1", 2), kTKTextFalse);
    // A null pointer is answered with false instead of being read.
    EXPECT_EQ(TKCharIsDouble(nullptr, 2), kTKTextFalse);
    EXPECT_EQ(TKCharTypeBit02("7", 1), kTKTextDone);
    EXPECT_EQ(TKCharIsSpace("\t", 1), kTKTextDone);
    EXPECT_EQ(TKCharIsSpace("\x10\x81\x40", 1), kTKTextDone);
    uint16_t cls;
    // The class output receives the status value too, so a caller who ignores the result does not
    // find an old class in it.
    EXPECT_EQ(TKCharGetClass("", &cls, 1), kTKTextEmptyChar);
    EXPECT_EQ(cls, kTKTextEmptyChar);
    EXPECT_EQ(TKCharGetClass("\x10\x88\xA0", &cls, 1), kTKTextDone);
    EXPECT_TRUE(cls & 0x04);
    EXPECT_EQ(TKCharClass40("\x90", 1), kTKTextDone);  // an upper-case letter of group 1
    EXPECT_EQ(TKCharClass80("\x90", 1), kTKTextFalse);
    // A record without any table set loaded has nothing to look the class up in, and that must be
    // reported even for a plain letter.
    TKCharsetRecord bare;
    bare.id = 3;
    EXPECT_EQ(TKCharGetClass("a", &cls, TKCodePageOf(&bare)), kTKTextNoTable);
}

}  // namespace
