// Conversion between code pages and its limits.
#include "platform/codepage/cplibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Runs CPLConvert end to end on records that Loaded fills for one character set each. The
// table-driven suite converts one string per row and checks bytes, size and the secondary result;
// the limit tests cover a short buffer, counting only, failed allocation and an unknown set. A
// non-zero group given to Loaded replaces the one the load chose, and 0 keeps it. A failed load is
// only reported, so the test goes on with whatever the record holds.
CPLRecord Loaded(uint16_t set, uint8_t group = 0)
{
    CPLRecord r;
    EXPECT_EQ(CPLLoadTableSet(&r, 0, "", set), kCPLOk) << set;
    if (group) r.group = group;
    return r;
}

struct ConvertCase {
    const char* id;
    uint16_t from;
    uint8_t fromGroup;
    std::string source;
    uint16_t to;
    uint8_t toGroup;
    // Leaves out the terminator. A value with a zero byte inside needs the s suffix, as in the
    // UTF-16 row, because a plain literal would end at that zero.
    std::string expected;
    // A substitution shows only in the secondary result; the call itself still answers kCPLOk.
    bool substituted;
    // gtest finds this by argument-dependent lookup and prints the id instead of the raw bytes of
    // the struct.
    friend void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.id; }
};

class CodePageConvert : public testing::TestWithParam<ConvertCase> {};

TEST_P(CodePageConvert, Converts)
{
    const ConvertCase& c = GetParam();
    CPLRecord from = Loaded(c.from, c.fromGroup), to = Loaded(c.to, c.toGroup);
    char out[64];
    uint32_t size = sizeof out;
    // Preset so that a result the call never wrote does not pass for one it did.
    uint16_t secondary = 99;
    ASSERT_EQ(CPLConvert(c.source.data(), int32_t(c.source.size()), &from, out, &size, kCPLTerminate, &to,
                         &secondary),
              kCPLOk);
    // The size counts the terminator, which is two bytes for set 160 (UTF-16) and one elsewhere:
    // "abc" to QMBCS gives 3 + 1 = 4, the UTF-16 row 4 + 2 = 6.
    ASSERT_EQ(size, c.expected.size() + (c.to == 160 ? 2 : 1));
    EXPECT_EQ(std::string(out, c.expected.size()), c.expected);
    EXPECT_EQ(secondary, c.substituted ? kCPLSubstituted : kCPLOk);
}

// The id becomes part of the gtest name, so it must be unique and hold only letters, digits and
// underscores. The UTF-16 row expects little-endian surrogates: U+1F600 is D83D DE00, stored as 3D
// D8 00 DE. In the QMBCS rows a character of the record's own group goes without its group byte:
// 88 A0 stands alone under group 0x10 but becomes 10 88 A0 under group 1.
INSTANTIATE_TEST_SUITE_P(
    Pages, CodePageConvert,
    testing::Values(
        ConvertCase{"ascii_1252_to_qmbcs", 3, 0, "abc", 256, 1, "abc", false},
        ConvertCase{"e_acute_1252_to_qmbcs_group1", 3, 0, "\xE9", 256, 1, "\x82", false},
        ConvertCase{"e_acute_into_group_0x10_record", 3, 0, "\xE9", 256, 0x10, "\x01\x82", false},
        ConvertCase{"kanji_932_to_qmbcs_group_0x10", 18, 0, "A\x88\xA0z", 256, 0x10, "A\x88\xA0z", false},
        ConvertCase{"kanji_932_to_qmbcs_group1", 18, 0, "\x88\xA0", 256, 1, "\x10\x88\xA0", false},
        ConvertCase{"halfwidth_kana_stays_one_byte", 18, 0, "\xB1\xDF", 256, 0x10, "\xB1\xDF", false},
        ConvertCase{"qmbcs_back_to_932", 256, 1, "\x10\x88\xA0!", 18, 0, "\x88\xA0!", false},
        ConvertCase{"cyrillic_group5_to_1251", 256, 1, "\x05\xE0", 6, 0, "\xE0", false},
        ConvertCase{"control_byte_escaped", 3, 0, "\x01", 256, 1, "\x0F\x21", false},
        ConvertCase{"utf8_four_bytes_no_mapping", 0xF100, 0, "\xF0\x9F\x98\x80", 256, 1, "?", true},
        ConvertCase{"utf8_to_utf16", 0xF100, 0, "\xF0\x9F\x98\x80", 160, 0, "\x3D\xD8\x00\xDE"s, false},
        ConvertCase{"qmbcs_to_utf8_three_bytes", 256, 0x10, "\x88\xA0", 0xF100, 0, "\xE5\x94\x96", false},
        ConvertCase{"euro_has_no_form_in_850", 3, 0, "\x80", 1, 0, "?", true},
        ConvertCase{"truncated_double_byte", 18, 0, "\x88", 0xF100, 0, "\xEF\xBF\xBD", true},
        ConvertCase{"thai_tis620_to_qmbcs_group11", 12, 0, "\xA1", 256, 11, "\xA1", false},
        ConvertCase{"group_byte_without_its_character", 256, 1, "\x10\x88", 3, 0, "?", true}),
    [](const testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.id); });

TEST(CodePageConvertLimits, CutsAtCharacterAndTerminates)
{
    CPLRecord from = Loaded(18), to = Loaded(18);
    char out[4] = {'x', 'x', 'x', 'x'};
    uint32_t size = sizeof out;
    // Two double-byte characters need 5 bytes with the terminator: only one fits.
    EXPECT_EQ(CPLConvert("\x88\xA0\x88\xA1", -1, &from, out, &size, kCPLTerminate, &to, nullptr), kCPLCut);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::string(out, 3), std::string("\x88\xA0\0", 3));
    // The byte left over stays as it was; no half of the second character is written there.
    EXPECT_EQ(out[3], 'x');
}

TEST(CodePageConvertLimits, CountOnlyWritesNothing)
{
    CPLRecord from = Loaded(256, 1), to = Loaded(0xF100);
    uint32_t size = 0;
    EXPECT_EQ(
        CPLConvert("\x10\x88\xA0", -1, &from, nullptr, &size, kCPLCountOnly | kCPLTerminate, &to, nullptr),
        kCPLOk);
    // Three UTF-8 bytes for the one kanji plus the terminator.
    EXPECT_EQ(size, 4u);
}

TEST(CodePageConvertLimits, AllocationFailureLeavesTargetAlone)
{
    CPLAllocator failing = {[](size_t, void*) -> void* { return nullptr; }, [](void*, void*) {}, nullptr};
    // Loaded before the failing allocator is set, so that the conversion is what runs out of
    // memory and not the load.
    CPLRecord r = Loaded(3);
    char out[8] = "keep";
    uint32_t size = sizeof out;
    CPLSetAllocator(&failing);
    // Even a conversion from a record to itself has to allocate.
    EXPECT_EQ(CPLConvert("abc", -1, &r, out, &size, kCPLTerminate, &r, nullptr), kCPLNoMemory);
    // An ASSERT above would return on failure and skip this call, leaving the failing allocator
    // set for later tests.
    CPLSetAllocator(nullptr);
    EXPECT_EQ(size, sizeof out);
    EXPECT_STREQ(out, "keep");
}

TEST(CodePageConvertLimits, UnknownCharacterSet)
{
    CPLRecord r = Loaded(3), bogus;
    bogus.id = 4242;
    uint32_t size = 8;
    char out[8];
    EXPECT_EQ(CPLConvert("a", -1, &bogus, out, &size, 0, &r, nullptr), kCPLUnknownSet);
    EXPECT_EQ(CPLLoadTableSet(&bogus, 0, "", 4242), kCPLUnknownSet);
}

}  // namespace
