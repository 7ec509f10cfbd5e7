// The @function descriptor rows against the published tables: the attribute bytes, the name rows
// of the English texts, the reference positions the compiler keeps, volatility and widening.
#include "core/formula/fmdispatch.h"
#include "core/formula/fmfunctions.h"
#include "resources/stringids.h"
#include "testsupport/formula/formula_fixture.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <set>
#include <string>

#include <unistd.h>

namespace {

// The attribute table as it is published (the library exports it), sixteen numbers a row.
// clang-format off
constexpr uint8_t kPublishedAttributes[kFMOpInfoSize] = {
    /*   0 */ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x20,
    /*  16 */ 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x60, 0x29, 0xC6, 0x00, 0x00,
    /*  32 */ 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x01, 0x01, 0x01, 0x02, 0x01, 0x01, 0x01, 0x01, 0x02,
    /*  48 */ 0x82, 0x01, 0x01, 0x00, 0x00, 0x40, 0x03, 0x40, 0x03, 0x03, 0x03, 0x03, 0x01, 0x01, 0x01, 0x02,
    /*  64 */ 0x03, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x21, 0x22, 0x03, 0x01, 0x01, 0x03, 0x21, 0x21, 0x41,
    /*  80 */ 0x81, 0x81, 0x81, 0x81, 0x81, 0x03, 0x02, 0x81, 0x81, 0x02, 0x03, 0x82, 0x82, 0x82, 0x82, 0x82,
    /*  96 */ 0x82, 0x82, 0x83, 0x11, 0x11, 0x02, 0x01, 0x01, 0x02, 0x02, 0x04, 0x01, 0x52, 0x01, 0x01, 0x11,
    /* 112 */ 0x11, 0x02, 0x00, 0x41, 0x03, 0x03, 0x03, 0x03, 0x04, 0x04, 0x20, 0x11, 0x41, 0x81, 0x11, 0x82,
    /* 128 */ 0xC1, 0x04, 0x02, 0x20, 0x84, 0x82, 0x82, 0x81, 0x81, 0x02, 0x00, 0xA1, 0xA1, 0x01, 0x03, 0x82,
    /* 144 */ 0x02, 0x01, 0x01, 0x01, 0x04, 0x04, 0x04, 0x01, 0x01, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81,
    /* 160 */ 0x81, 0x03, 0x03, 0x03, 0x03, 0xA1, 0xA1, 0x01, 0x83, 0x83, 0x01, 0x01, 0x81, 0x81, 0x82, 0x01,
    /* 176 */ 0x01, 0x02, 0x01, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x84, 0x81, 0x02,
    /* 192 */ 0x02, 0x02, 0x02, 0x03, 0x83, 0x82, 0x81, 0x02, 0x82, 0x03, 0x81, 0x81, 0x01, 0x01, 0x01, 0x83,
    /* 208 */ 0x02, 0x82, 0x81, 0x81, 0x81, 0x81, 0x82, 0x02, 0x02, 0x82, 0x83, 0x81, 0x01, 0x82, 0x82, 0x83,
    /* 224 */ 0x84, 0x83, 0x81, 0x03, 0x83, 0x84, 0x82, 0x84, 0x84, 0x81, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    /* 240 */ 0x02, 0x82, 0x01, 0x82, 0xC1, 0x81, 0x82, 0x83, 0x01, 0x01, 0x01, 0x81, 0x81, 0x82, 0x82, 0x83,
    /* 256 */ 0x81, 0x01, 0x82, 0x01, 0x02, 0x01, 0x81, 0x04, 0x82, 0x02, 0x21, 0x83, 0x03, 0x51, 0x00, 0xD3,
    /* 272 */ 0xD4, 0x51, 0xC2, 0x41, 0x83, 0x84, 0x84, 0x01, 0x84, 0x01, 0xC1, 0x84, 0xC1, 0x82, 0x82, 0x82,
    /* 288 */ 0x81, 0x81, 0x82, 0x83, 0x02, 0x81, 0x83, 0x83, 0x03, 0x03, 0x83, 0x02, 0x03, 0x83, 0x81, 0x02,
    /* 304 */ 0x03, 0x02, 0x01, 0x03, 0x04, 0x02, 0x82, 0x01, 0x02, 0x02, 0x03, 0x03, 0x04, 0x01, 0x01, 0x81,
    /* 320 */ 0x01, 0x01, 0x01, 0x83, 0x01, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01, 0x81, 0x81, 0x01, 0x81,
    /* 336 */ 0x01, 0x01, 0x83, 0x02, 0x02, 0x03, 0x03, 0x01, 0x01, 0x04, 0x03, 0x03, 0x81, 0x03, 0x03, 0x02,
    /* 352 */ 0x02, 0x82, 0x04, 0x83, 0x83, 0x83, 0x83, 0x83, 0x83, 0x84, 0x84, 0x84, 0x85, 0x84, 0x03, 0x03,
    /* 368 */ 0x03, 0x82, 0x84, 0x85, 0x12, 0x92, 0x03, 0x02, 0x02, 0x42, 0x11, 0x11, 0x11, 0x92,
};
// clang-format on

TEST(DescriptorTest, AttributeBytesAreThePublishedTable)
{
    // This loop checks the byte worked out from each row; the next one checks the table that the
    // library holds, so a row and its table entry cannot drift apart unnoticed.
    for (const FMFunctionRow& row : kFMFunctionRows)
        EXPECT_EQ(FMAttributeByte(row), kPublishedAttributes[row.number]) << row.number << " " << row.name;
    // The used marks are set by compilations; the table starts without them.
    for (uint32_t n = 0; n < kFMOpInfoSize; ++n) {
        // The mark is masked only from the first function on; the entries below it must match
        // exactly as they stand.
        uint8_t byte = n >= kFMFirstFunction ? uint8_t(FMOpInfo[n] & ~kFMOpUsed) : FMOpInfo[n];
        EXPECT_EQ(byte, kPublishedAttributes[n]) << n;
    }
    // The exported pointer starts at the first function, not at entry 0, so an index into it is
    // the function number less kFMFirstFunction.
    uint16_t count = 0;
    EXPECT_EQ(FMOpInfoTable(&count), FMOpInfo + kFMFirstFunction);
    EXPECT_EQ(count, 351);
}

TEST(DescriptorTest, VolatileAreTheDatabaseFunctionsOfTheRunTable)
{
    // The loop asks about every entry, so a function wrongly volatile fails just as one that lost
    // its volatility.
    const std::set<uint32_t> published = {91, 92, 93, 94, 95, 96, 97, 127, 133, 134};
    for (uint32_t n = 0; n < kFMOpInfoSize; ++n) EXPECT_EQ(FMOpIsVolatile(n), published.count(n) == 1) << n;
}

TEST(DescriptorTest, WideningPairsAndAlternativeSpellings)
{
    // Comparing as sets leaves the order of the pairs in the tables free.
    std::set<std::array<uint32_t, 2>> widenings(kFMWidenings.begin(), kFMWidenings.end());
    EXPECT_EQ(widenings, (std::set<std::array<uint32_t, 2>>{{293, 62}, {290, 86}, {291, 227}}));
    std::set<std::array<uint32_t, 2>> spellings(kFMAlternativeSpellings.begin(),
                                                kFMAlternativeSpellings.end());
    EXPECT_EQ(spellings, (std::set<std::array<uint32_t, 2>>{{262, 31}, {259, 55}, {260, 196}}));
    // 80 is in none of the pairs and 382 lies past the last published entry, 381; both must answer
    // 0, meaning no widened form.
    EXPECT_EQ(FMWidenedForm(80), 0u);
    EXPECT_EQ(FMWidenedForm(382), 0u);
}

TEST(DescriptorTest, NamesAreUniqueAndCarryNoNumber)
{
    std::set<std::string> seen;
    for (const FMFunctionRow& row : kFMFunctionRows) {
        std::string name = row.name;
        // insert() reports false in second when the name is already there, which is how a
        // duplicate is found.
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_LE(name.size(), kFMFunctionNameMax) << name;
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
            return std::isupper(c) || std::isdigit(c);
        })) << name;
        // A name that ends in its own number is a placeholder or the mark of a clash.
        std::string number = std::to_string(row.number);
        // Only the row's own number counts: a row 200 named X200 would fail, while a name that
        // ends in some other digit passes.
        EXPECT_FALSE(name.size() >= number.size() && name.ends_with(number)) << name;
    }
}

// The text of an id in the English module that the build compiles (resources/en), or "<none>".
std::string ModuleText(uint32_t id)
{
    // A null text means that the module has no such id, and then there is nothing to release.
    // Otherwise the characters are copied into the string first, because the pointer must not be
    // used after the release.
    uint16_t length = 0xFFFF;
    const char* text = TKLoadString(id, &length);
    std::string s = text ? text : "<none>";
    if (text) TKResourceRelease(text);
    return s;
}

using DescriptorModuleTest = FormulaTest;

TEST_F(DescriptorModuleTest, NameRowsOfTheEnglishTextsAreTheRowsNames)
{
    // readlink() writes no NUL, so the buffer is zeroed and one byte is held back from the size
    // passed to it.
    char exe[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    std::string path = exe;
    // The module is looked for relative to the test's executable, not the working directory: two
    // levels above its directory, then resources/en. Moving the test binary in the build tree
    // breaks this path.
    path = path.substr(0, path.rfind('/')) + "/../../resources/en/tken.dll";
    TKResourceTerm();
    ASSERT_TRUE(W32AttachModuleResources(module_, path)) << path;
    for (const FMFunctionRow& row : kFMFunctionRows) {
        // Both runs of names use the same index, counted from the first function. For ABS, number
        // 33, the first run must hold "ABS" and the second "VYNABS" at 33 - kFMFirstFunction.
        uint32_t index = row.number - kFMFirstFunction;
        EXPECT_EQ(ModuleText(kStrFunctionNames + index), row.name) << kStrFunctionNames + index;
        EXPECT_EQ(ModuleText(kStrInterchangeNames + index), std::string("VYN") + row.name)
            << kStrInterchangeNames + index;
    }
    // Nothing more in either run of names.
    EXPECT_EQ(ModuleText(kStrFunctionNames + kFMFunctionNameCount), "<none>");
    // Indexes start at 0, so the count itself is the first id past the run.
    EXPECT_EQ(ModuleText(kStrInterchangeNames + kFMFunctionNameCount), "<none>");
}

// The letter of each of count arguments of a spec: a repeated letter fills what the others leave.
std::string Positions(const char* args, uint32_t count)
{
    // A '+' marks the letter before it as the repeated one; other characters that are not letters
    // are skipped. With count 4, "RN+" gives RN and then RNNN, and "N+R" gives NR and then NNNR,
    // so letters after the repeated one stay at the end.
    std::string letters;
    size_t repeated = std::string::npos;
    for (const char* p = args; *p; ++p) {
        // The letter was already added when its '+' is met, so it is the last one in letters.
        if (*p == '+') repeated = letters.size() - 1;
        if (std::isalpha(static_cast<unsigned char>(*p))) letters += *p;
    }
    // Without a repeated letter nothing is filled in, and the result may be shorter than count.
    while (repeated != std::string::npos && letters.size() < count)
        letters.insert(repeated, 1, letters[repeated]);
    // A spec with more letters than arguments is cut: "RN" with count 1 gives R.
    return letters.substr(0, count);
}

using DescriptorCompileTest = FormulaTest;

TEST_F(DescriptorCompileTest, ReferencePositionsKeepASingleCellAsAReference)
{
    for (const FMFunctionRow& row : kFMFunctionRows) {
        // Rows without an R have no position where a reference must survive, so they are not
        // compiled here.
        if (!std::strchr(row.args, 'R')) continue;
        int count = FMOpArgCount(row.number);
        // A negative count stands for a variable number of arguments. Its magnitude plus one is
        // used, so -2 gives three arguments and 3 also gives three; the extra one exercises the
        // repeated letter.
        uint32_t n = uint32_t(count < 0 ? -count + 1 : count);
        std::string text = std::string("@") + row.name;
        // The first argument brings the opening parenthesis and later ones a semicolon: three
        // arguments give "@NAME(A1;A1;A1)".
        for (uint32_t i = 0; i < n; ++i) text += (i ? ";" : "(") + std::string("A1");
        text += ")";
        Compiled c = Compile(text);
        ASSERT_EQ(c.result, 0u) << text;
        std::string expected = Positions(row.args, n), kept;
        const FMCode* p = c.code.data();
        // Operands come before the function in the code, and each A1 is a single element, so the
        // first n elements are the arguments in order. CMCodeElemLength() steps over an element
        // with its operand bytes; stepping by single bytes would take operand data for opcodes.
        for (uint32_t i = 0; i < n; p += CMCodeElemLength(p), ++i) kept += *p == kFMOpRef ? 'R' : '.';
        // Only the R positions matter for this comparison, so the other letters become dots as in
        // kept: RNN turns into "R..".
        for (char& letter : expected)
            if (letter != 'R') letter = '.';
        EXPECT_EQ(kept, expected) << text << " (" << row.args << ")";
    }
}

}  // namespace
