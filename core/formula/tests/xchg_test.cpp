// The interchange form: every compiled case through every format and mode and back, the number
// forms, the product-prefixed names of extended functions, add-in prefixes, text references,
// the room and length limits and malformed input.
#include "core/formula/fmstack.h"
#include "core/formula/fmxchg.h"
#include "core/formula/tests/decompile_fixture.h"
#include "testsupport/scratchfolder.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

class XchgTest : public DecompileTest {
protected:
    void SetUp() override
    {
        // Has to run first, since module_ is used further down.
        DecompileTest::SetUp();
        // The interchange names live beside the cell engine's other words.
        std::string root = VYN_SOURCE_ROOT;
        // AttachFormulaTexts takes a single path, so the two string files are joined into one
        // scratch file.
        std::string both = ScratchRoot() + "/xchg.strings";
        {
            // The inner block closes the stream, and so flushes it, before the file is attached
            // below.
            std::ofstream out(both);
            for (const char* file : {"/resources/en/formula.strings", "/resources/en/cellwords.strings"})
                out << std::ifstream(root + file).rdbuf() << "\n";
        }
        ASSERT_TRUE(AttachFormulaTexts(module_, both));
        std::remove(both.c_str());
        FMWordsReset();
    }

    struct Exported {
        uint32_t result;
        std::vector<uint8_t> bytes;
    };
    // Runs FMExportCode into a buffer of exactly the given capacity. The length goes in as the
    // room available and comes back as the bytes written, so a refused export that reports 0
    // yields an empty vector.
    static Exported Export(const std::vector<uint8_t>& code, uint32_t mode, uint32_t format,
                           FMFormulaFlags flags = 0, FMCellPosition cell = kCell, uint32_t capacity = 4000)
    {
        FMXchgSource source{code.data(), uint32_t(code.size()), flags};
        // One byte more than the exporter is told about, filled with 0xEE. If that last byte
        // changes, the export ran past its capacity.
        std::vector<uint8_t> out(capacity + 1, 0xEE);
        uint32_t length = capacity;
        uint32_t rc = FMExportCode(&source, out.data(), &length, cell, mode, format);
        EXPECT_EQ(out[capacity], 0xEE) << "written past the capacity";
        out.resize(length);
        return {rc, out};
    }
    struct Imported {
        uint32_t result;
        std::vector<uint8_t> code;
        FMFormulaFlags flags;
    };
    // Runs FMImportCode and copies out just the bytes it reports. The length starts at 0, so an
    // import that fails without setting it gives empty code. Code that holds references must go to
    // Release afterwards, or the live reference count stays raised.
    static Imported Import(const std::vector<uint8_t>& bytes, uint32_t mode, uint32_t format,
                           FMCellPosition cell = kCell, const FMImportFilterContext* filter = nullptr)
    {
        FMCode buffer[kFMCodeBuffer];
        FMXchgResult out{buffer, 0, 0};
        uint32_t rc = FMImportCode(bytes.data(), uint32_t(bytes.size()), &out, cell, mode, format, filter);
        return {rc, std::vector<uint8_t>(buffer, buffer + out.length), out.flags};
    }
    // Takes the code by value because it has to pad it: FMFormulaReleaseRefs gets a pointer and no
    // length, so the copy is filled up to a whole buffer with end opcodes. The caller's vector
    // keeps its exact size for comparisons.
    void Release(std::vector<uint8_t> code, FMCellPosition cell = kCell)
    {
        code.resize(kFMCodeBuffer, kFMOpEnd);
        FMFormulaReleaseRefs(cell, code.data());
    }
};

// Export and import modes that belong together.
struct ModePair {
    uint32_t exportMode, importMode;
};
constexpr ModePair kModes[] = {
    {0, 0}, {kFMXchgRelativeMarked, 0x02}, {kFMXchgAllRelative, kFMXchgAllRelative}};
constexpr uint32_t kFormats[] = {kFMFormat4096, kFMFormat4098, kFMFormat4099, kFMFormat4101};

TEST_F(XchgTest, EveryCompiledCaseTravelsThroughEveryFormatAndMode)
{
    // From a cell away from the grid's edges, so that distances are neither zero nor wrapping.
    FMCellPosition at{CMAddrMake(3, 20, 1), 0};
    for (const CasePair& c : ReadCasePairs("compile_cases.txt", "text", {"code"})) {
        const std::string& text = c.first;
        std::vector<uint8_t> code(kFMCodeBuffer);
        uint32_t offset = 0, length = 0;
        FMFormulaFlags flags = 0;
        ASSERT_EQ(FMCompileFormula(text.c_str(), at, code.data(), &offset, &length, &flags, false), 0u)
            << text;
        code.resize(length);
        // The text of the compiled code is the yardstick for each round trip. It is made from the
        // same cell the import uses, because relative addresses read differently from another
        // cell.
        std::string shown = Decompile(code, 0, 2000, at);
        for (const ModePair& m : kModes) {
            for (uint32_t format : kFormats) {
                SCOPED_TRACE(text + " mode " + std::to_string(m.exportMode) + " format " +
                             std::to_string(format));
                Exported e = Export(code, m.exportMode, format, flags, at);
                // The last row lies too far from the cell for the 13-bit row distances.
                bool far = text == "IV65536" && m.exportMode && format != kFMFormat4101;
                ASSERT_EQ(e.result, far ? uint32_t(kCMRefErrUnusable) : 0u);
                if (far) continue;
                Imported back = Import(e.bytes, m.importMode, format, at);
                ASSERT_EQ(back.result, 0u);
                EXPECT_EQ(Decompile(back.code, 0, 2000, at), shown);
                // Numbers change form only where the format has no 32-bit packed numbers.
                if (m.exportMode == 0 || format == kFMFormat4099 || format == kFMFormat4101) {
                    EXPECT_EQ(back.code, code);
                }
                // Each import takes references of its own, apart from those of the compiled code,
                // which are released once after all modes and formats.
                Release(back.code, at);
            }
        }
        Release(code, at);
    }
}

// The code is written by hand as bytes, each ending in the end opcode 3. The expected result has
// its own column because a held cell, opcode 12, comes back as an ordinary cell, opcode 1, with
// the same address. In the add-in call the length 5 covers the four characters of the name and its
// NUL.
TEST_F(XchgTest, ElementsTheCompilerDoesNotWriteTravelToo)
{
    struct {
        const char* id;
        std::vector<uint8_t> code, back;
    } cases[] = {
        {"destroyed_reference", {9, 1, 2, 3, 4, 3}, {9, 1, 2, 3, 4, 3}},
        {"destroyed_cell", {10, 7, 1, 2, 3, 4, 3}, {10, 7, 1, 2, 3, 4, 3}},
        {"reserved_operand", {11, 1, 2, 3, 4, 5, 6, 7, 8, 3}, {11, 1, 2, 3, 4, 5, 6, 7, 8, 3}},
        {"held_cell_as_a_cell", {12, 7, 0, 0, 0, 0, 3}, {1, 7, 0, 0, 0, 0, 3}},
        {"add_in_call",
         {5, 0x40, 0, 0, 0, 122, 1, 5, 0, '@', 'F', 'N', '(', 0, 3},
         {5, 0x40, 0, 0, 0, 122, 1, 5, 0, '@', 'F', 'N', '(', 0, 3}},
    };
    for (auto& c : cases) {
        for (const ModePair& m : kModes) {
            for (uint32_t format : kFormats) {
                SCOPED_TRACE(std::string(c.id) + " mode " + std::to_string(m.exportMode) + " format " +
                             std::to_string(format));
                Exported e = Export(c.code, m.exportMode, format, kFMFlagAttr5);
                ASSERT_EQ(e.result, 0u);
                Imported back = Import(e.bytes, m.importMode, format);
                ASSERT_EQ(back.result, 0u);
                EXPECT_EQ(back.code, c.back);
            }
        }
    }
}

TEST_F(XchgTest, ExtendedFunctionsTravelAsProductPrefixedNames)
{
    // In memory the function number is pushed as a last operand and counted with the arguments, so
    // this call has a count of 3. The interchange form replaces the number with a name and counts
    // 2.
    Compiled c = Compile("@SUMNONNEGATIVE(1;2)");
    ASSERT_EQ(c.result, 0u);
    for (uint32_t format : kFormats) {
        SCOPED_TRACE(format);
        Exported e = Export(c.code, kFMXchgRelativeMarked, format);
        ASSERT_EQ(e.result, 0u);
        std::string bytes(e.bytes.begin(), e.bytes.end());
        // 288 and 289 trade names in formats 4096 and 4098 only.
        bool swapped = format == kFMFormat4096 || format == kFMFormat4098;
        std::string name = std::string("@<<@Vyn>>") + (swapped ? "VYNSUMNONPOSITIVE(" : "VYNSUMNONNEGATIVE(");
        // The name is the anchor for the checks below. Before it lie six bytes: the opcode, the
        // argument count, a 16-bit length and a two-byte prefix.
        size_t at = bytes.find(name);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(uint8_t(bytes[at - 6]), kFMOpAddIn);
        EXPECT_EQ(uint8_t(bytes[at - 5]), 2);  // the function number no longer counts
        // The prefix bytes are present in every format, but only 4096 and 4098 count them in the
        // length. The name has 27 characters, so with its NUL the length is 28, or 30 in those two
        // formats.
        EXPECT_EQ(FMGet16(&e.bytes[at - 4]), name.size() + 1 + (swapped ? 2 : 0));
        EXPECT_EQ(bytes.substr(at - 2, 2), std::string("\x18\x01"));
        Imported back = Import(e.bytes, 0x02, format);
        ASSERT_EQ(back.result, 0u);
        EXPECT_EQ(back.code, c.code);

        char word[64];
        uint32_t length = sizeof word;
        // Turns the exported element back into its memory layout: the two prefix bytes at offsets
        // 4 and 5 go, and the length is rewritten without them. Leaving the old length would be
        // wrong for 4096 and 4098, where it counts the prefix.
        std::vector<uint8_t> element(e.bytes.begin() + long(at) - 6, e.bytes.end());
        element.erase(element.begin() + 4, element.begin() + 6);  // the element as memory code holds it
        FMPut16(&element[2], uint16_t(name.size() + 1));
        // The format has to be passed because the traded names depend on it: the POSITIVE name in
        // 4096 and the NEGATIVE name in 4099 both mean 288. The word comes back without the
        // product part and the opening parenthesis.
        EXPECT_EQ(FMAddInFunctionNumber(element.data(), word, &length, format), 288u);
        EXPECT_STREQ(word, swapped ? "VYNSUMNONPOSITIVE" : "VYNSUMNONNEGATIVE");
    }
    // An ordinary add-in name is no extended function: the answer is the add-in opcode itself, and
    // both the word and its length are cleared. The word starts as "x" so that the clearing shows.
    const uint8_t plain[] = {kFMOpAddIn, 0, 4, 0, '@', 'F', 'N', 0};
    char word[8] = "x";
    uint32_t length = sizeof word;
    EXPECT_EQ(FMAddInFunctionNumber(plain, word, &length, kFMFormat4099), uint32_t(kFMOpAddIn));
    EXPECT_EQ(length, 0u);
    EXPECT_STREQ(word, "");
}

TEST_F(XchgTest, EveryNamedExtendedFunctionComesBack)
{
    // Builds a packed operand of five bytes. The vector is filled with the opcode and the last
    // four bytes are then overwritten by the value, which leaves the opcode only in front.
    auto packed = [](double x) {
        FMPacked32 p = 0;
        EXPECT_TRUE(FMPackDouble(x, &p));
        std::vector<uint8_t> element(5, kFMOpPacked);
        FMPut32(&element[1], p);
        return element;
    };
    for (uint32_t number = 167; number <= kFMLastFunction; ++number) {
        // 214 is compiled as its own opcode, never as an extended call.
        if (number == 214 || !FMWordText(kFMWordsInterchange, number - kFMFirstFunction)) continue;
        SCOPED_TRACE(number);
        // The argument 1 comes first and the function number last, directly before the extended
        // opcode. One argument plus the number gives the count of 2.
        std::vector<uint8_t> code = packed(1), call = packed(number);
        code.insert(code.end(), call.begin(), call.end());
        code.insert(code.end(), {kFMOpExtended, 2, kFMOpEnd});  // the count takes in the number
        for (uint32_t format : kFormats) {
            Exported e = Export(code, kFMXchgRelativeMarked, format);
            ASSERT_EQ(e.result, 0u);
            Imported back = Import(e.bytes, 0x02, format);
            ASSERT_EQ(back.result, 0u);
            EXPECT_EQ(back.code, code);
        }
    }
}

// The prefix carries the formula's flags through the file. Attr5 writes none, Attr6 writes 24 and
// 1, and no flag writes 24 and 2. The import reads the flags back from that and strips the prefix,
// so the code itself returns unchanged in all three cases.
TEST_F(XchgTest, AddInPrefixFollowsTheFormulaFlags)
{
    std::vector<uint8_t> code = {5, 0x40, 0, 0, 0, 122, 1, 5, 0, '@', 'F', 'N', '(', 0, 3};
    struct {
        FMFormulaFlags flags;
        std::vector<uint8_t> prefix;
        FMFormulaFlags imported;
    } cases[] = {{kFMFlagAttr5, {}, kFMFlagAttr5}, {kFMFlagAttr6, {24, 1}, kFMFlagAttr6}, {0, {24, 2}, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Exported e = Export(code, kFMXchgRelativeMarked, kFMFormat4096, c.flags);
        // After the packed 1 in its 16-bit form.
        std::vector<uint8_t> head(e.bytes.begin() + 3, e.bytes.begin() + 7 + long(c.prefix.size()));
        // The length takes in the prefix in this format: "@FN(" with its NUL is 5, and 7 when the
        // two prefix bytes stand before it.
        std::vector<uint8_t> want = {122, 1, uint8_t(5 + c.prefix.size()), 0};
        want.insert(want.end(), c.prefix.begin(), c.prefix.end());
        EXPECT_EQ(head, want);
        Imported back = Import(e.bytes, 0x02, kFMFormat4096);
        EXPECT_EQ(back.code, code);
        EXPECT_EQ(back.flags, c.imported);
    }
}

// A number that does not pack follows opcode 0 as a real, ten bytes long in format 4098 and eight
// in 4101. An integer such as 7 stays packed, in two bytes in 4096 and four in 4099.
TEST_F(XchgTest, NumbersTakeTheFormsOfTheFormat)
{
    struct {
        const char* text;
        uint32_t format;
        std::vector<uint8_t> exported;
    } cases[] = {
        {"7", kFMFormat4096, {5, 14, 0, 3}},  // a 16-bit packed number
        {"7", kFMFormat4099, {5, 0xC0, 1, 0, 0, 3}},  // the 32-bit one
        {"0.123456",
         kFMFormat4098,
         {0, 0, 0xF8, 0xB5, 0xF5, 0xD3, 0x7F, 0xD6, 0xFC, 0xFB, 0x3F, 3}},  // no 16-bit form
        {"123456789", kFMFormat4101, {0, 0, 0, 0, 0x54, 0x34, 0x6F, 0x9D, 0x41, 3}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.format));
        Compiled code = Compile(c.text);
        Exported e = Export(code.code, kFMXchgRelativeMarked, c.format);
        EXPECT_EQ(e.bytes, c.exported);
        Imported back = Import(e.bytes, 0x02, c.format);
        // Compared as text and not as bytes, because a number may return in another encoding than
        // it left in.
        EXPECT_EQ(Decompile(back.code), Decompile(code.code));
    }
}

// The patterns take in both zeros, the largest finite double, subnormals, infinity and NaNs with a
// payload. They are compared as bits, because a NaN never equals itself and -0.0 equals 0.0, so
// comparing doubles would miss a lost payload or sign.
TEST_F(XchgTest, ExtendedRealsKeepValuesAndErrorPatterns)
{
    const uint64_t patterns[] = {
        0, 0x8000000000000000ull, 0x3FF0000000000000ull, 0xC004000000000000ull, 0x7FEFFFFFFFFFFFFFull,
        1, 0x000FFFFFFFFFFFFFull, 0x7FF0000000000000ull, 0xFFF8010000000002ull, 0xFFF8000000000001ull};
    for (uint64_t bits : patterns) {
        SCOPED_TRACE(bits);
        double x;
        std::memcpy(&x, &bits, sizeof x);
        uint8_t real[10];
        FMDoubleToExtended(x, real);
        double y = FMExtendedValue(real);
        uint64_t back;
        std::memcpy(&back, &y, sizeof back);
        EXPECT_EQ(back, bits);
        // Converts in place: the first eight of the ten bytes become the double. It therefore
        // comes after FMExtendedValue, which still needs all ten.
        FMExtendedToDouble(real);
        EXPECT_EQ(std::memcmp(real, &bits, 8), 0);
    }
    uint8_t one[10];
    FMDoubleToExtended(1.0, one);
    // The ten-byte form stores the leading 1 of the mantissa explicitly, which is the 0x80 in the
    // eighth byte. The biased exponent 0x3FFF follows, low byte first.
    const uint8_t expected[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(std::memcmp(one, expected, 10), 0);
}

TEST_F(XchgTest, SmallConversionsOfTheFileForms)
{
    uint8_t real[10];
    FMDoubleToExtended(-2.5, real);
    FMNStackInit();
    FMPushExtended(real);
    double x = 0;
    FMNStackPopDouble(&x);
    EXPECT_EQ(x, -2.5);

    // A cell on the second sheet of a file whose first sheet is global sheet 3.
    int32_t file = -1;
    ASSERT_EQ(CMFileAddSheets(3, 2, -1, 0, &file), 0u);
    // The address starts after the opcode and the flag byte: row 4 in two bytes, global sheet 4,
    // column 2. The file begins at global sheet 3, so its own sheet number is 4 - 3 = 1.
    const FMCode cell[] = {kFMOpCell, 7, 4, 0, 4, 2};
    CMCellAddr inFile = 0;
    EXPECT_EQ(FMInlineCellToFile(cell + 1, &inFile, int16_t(file)), 0u);
    EXPECT_EQ(inFile, CMAddrMake(2, 4, 1));

    struct {
        // The fraction is cut toward zero, not rounded down: -2.5 gives -2 and 0.5 gives 0.
        double value;
        int32_t expected;
    } packed[] = {{7, 7}, {-2.5, -2}, {1e9, 1000000000}, {0.5, 0}};
    for (auto& c : packed) {
        SCOPED_TRACE(c.value);
        FMPacked32 w = 0;
        ASSERT_TRUE(FMPackDouble(c.value, &w));
        FMCode bytes[4];
        FMPut32(bytes, w);
        EXPECT_EQ(FMPackedToInt(bytes), c.expected);
    }
}

// In memory and in this format a cell takes six bytes: opcode, flags and a four-byte address.
// Operators follow their operands, so the addresses lie at 2 and 8, and after the first plus at 12
// the third lies at 15.
TEST_F(XchgTest, AddressesBecomeDistancesFromTheCell)
{
    FMCellPosition at{CMAddrMake(3, 20, 1), 0};
    std::vector<uint8_t> code(kFMCodeBuffer);
    uint32_t offset = 0, length = 0;
    FMFormulaFlags flags = 0;
    ASSERT_EQ(FMCompileFormula("B5+$A$1+C:$B7", at, code.data(), &offset, &length, &flags, false), 0u);
    code.resize(length);
    Exported e = Export(code, kFMXchgRelativeMarked, kFMFormat4101, 0, at);
    // B5 from D21 on sheet B: two columns left (wrapping), 16 rows up, the same sheet.
    EXPECT_EQ(FMGet32(&e.bytes[2]), CMAddrMake(0xFE, 0xFFF0, 0));
    EXPECT_EQ(FMGet32(&e.bytes[8]), CMAddrMake(0, 0, 1));  // an absolute sheet counts from the file's first
    // C:$B7 mixes both kinds. Column B is absolute and stays 1, row 7 is 6 - 20 = -14 in 16 bits,
    // and sheet C is one past the cell's sheet B.
    EXPECT_EQ(FMGet32(&e.bytes[15]), CMAddrMake(1, 0xFFFF & uint32_t(6 - 20), 1));
    Exported all = Export(code, kFMXchgAllRelative, kFMFormat4101, 0, at);
    // With everything relative, $A$1 turns into distances as well: column 0 - 3 is 0xFD, row 0 -
    // 20 is 0xFFEC, and the sheet is 0 because it is the cell's own.
    EXPECT_EQ(FMGet32(&all.bytes[8]), CMAddrMake(0xFD, 0xFFEC, 0));
}

TEST_F(XchgTest, AbsoluteSheetsCountFromTheFilesFirstSheet)
{
    int32_t file = -1;
    ASSERT_EQ(CMFileAddSheets(3, 2, -1, 0, &file), 0u);
    // The cell sits on the second sheet of a file that starts at global sheet 3. The expected
    // numbers are all small, so a global sheet number slipping into the export would show.
    FMCellPosition at{CMAddrMake(0, 0, 1), int16_t(file)};
    std::vector<uint8_t> code(kFMCodeBuffer);
    uint32_t offset = 0, length = 0;
    FMFormulaFlags flags = 0;
    ASSERT_EQ(FMCompileFormula("$A:$B$2+A1..A:B2", at, code.data(), &offset, &length, &flags, false), 0u);
    code.resize(length);
    Exported e = Export(code, kFMXchgRelativeMarked, kFMFormat4101, 0, at);
    // The first cell fills bytes 0 to 5. The range then has its opcode at 6, its flags at 7 and
    // its two corners at 8 and 12.
    EXPECT_EQ(FMGet32(&e.bytes[2]), CMAddrMake(1, 1, 0));  // the file's first sheet
    // The range's corners in order: A1 one sheet back from the cell's, B2 on the cell's sheet.
    EXPECT_EQ(FMGet32(&e.bytes[8]), CMAddrMake(0, 0, 0xFF));
    EXPECT_EQ(FMGet32(&e.bytes[12]), CMAddrMake(1, 1, 0));
    Imported back = Import(e.bytes, 0x02, kFMFormat4101, at);
    EXPECT_EQ(back.code, code);
    Release(back.code, at);
    Release(code, at);
}

// A signed 13-bit distance runs from -4096 to 4095. A1 seen from row index 4096 is -4096 and just
// fits, while 4097 is refused. Format 4101 takes even 9000.
TEST_F(XchgTest, RowDistancesPastThirteenBitsAreRefused)
{
    struct {
        uint32_t row, format, result;
    } cases[] = {{9000, kFMFormat4096, kCMRefErrUnusable},
                 {9000, kFMFormat4101, 0},
                 {4097, kFMFormat4099, kCMRefErrUnusable},
                 {4096, kFMFormat4099, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        FMCellPosition at{CMAddrMake(0, c.row, 0), 0};
        std::vector<uint8_t> code = {kFMOpCell, 7, 0, 0, 0, 0, kFMOpEnd};  // A1, relative
        Exported e = Export(code, kFMXchgRelativeMarked, c.format, 0, at);
        EXPECT_EQ(e.result, c.result);
        if (c.result) continue;
        Imported back = Import(e.bytes, 0x02, c.format, at);
        EXPECT_EQ(back.code, code);
    }
}

TEST_F(XchgTest, NamedReferencesGoAsTheirNames)
{
    Compiled c = Compile("A1..B4+$C$3+Totals", false);
    Exported e = Export(c.code, kFMXchgRelativeMarked | kFMXchgNames, kFMFormat4096);
    std::string bytes(e.bytes.begin(), e.bytes.end());
    // The length 25 is given because the bytes hold NULs, at which a plain literal would end. The
    // range A1..B4 leaves as Totals although it was typed as an address, and the absolute $C$3
    // leaves as Rate under opcode 8 in place of 7.
    EXPECT_EQ(bytes, std::string("\x07Totals\0\x08Rate\0\x0F\x07Totals\0\x0F\x03", 25));
    std::vector<CMCellAddr> cells;
    FMImportFilterContext filter{kFMFormat4096, &cells};
    Imported back = Import(e.bytes, 0x02, kFMFormat4096, kCell, &filter);
    ASSERT_EQ(back.result, 0u);
    EXPECT_EQ(Decompile(back.code), "+Totals+$Rate+Totals");
    // The formula has three names, yet its cell is listed once.
    EXPECT_EQ(cells, std::vector<CMCellAddr>{CMAddrMake(0, 0, 0)});  // once per formula
    Release(back.code);
    // The formats without names write the range.
    Exported plain = Export(c.code, kFMXchgRelativeMarked | kFMXchgNames, kFMFormat4099);
    EXPECT_EQ(plain.bytes[0], kFMOpRef);
    Release(c.code);
}

// The exporter asks for the code's size plus 11 bytes up front, whatever the result will really
// take. Size plus 10 is refused with nothing written, and size plus 11 passes.
TEST_F(XchgTest, SmallDestinationIsRefusedBeforeAnythingIsWritten)
{
    Compiled c = Compile("A1..B2", false);
    for (uint32_t capacity : {uint32_t(c.code.size() - 1), uint32_t(c.code.size() + 10)}) {
        SCOPED_TRACE(capacity);
        Exported e = Export(c.code, 0, kFMFormat4099, 0, kCell, capacity);
        EXPECT_EQ(e.result, kFMErrXchgRoom);
        EXPECT_TRUE(e.bytes.empty());
    }
    EXPECT_EQ(Export(c.code, 0, kFMFormat4099, 0, kCell, uint32_t(c.code.size() + 11)).result, 0u);
    Release(c.code);
}

// The range comes before the long string, so its reference can already be held when the limit is
// met. A failed import has to give it back itself, while a successful one leaves that to the
// Release below.
TEST_F(XchgTest, ImportsReachingTheLimitFailAndHoldNoReference)
{
    uint32_t live = CMRefLiveCount();
    for (uint32_t text : {1270u, 1300u, 5000u}) {
        SCOPED_TRACE(text);
        // Ten bytes of range, the string opcode, its NUL, the concatenation and the end make 14
        // bytes around the text. 1270 characters thus give 1284 bytes, which pass, and 1300 give
        // 1314, which do not.
        std::vector<uint8_t> bytes = {kFMOpRef, 0xFF, 0, 0, 0, 0, 1, 0, 0, 1, kFMOpString};
        bytes.insert(bytes.end(), text, 'a');
        bytes.insert(bytes.end(), {0, kFMOpConcat, kFMOpEnd});
        Imported back = Import(bytes, 0x02, kFMFormat4099);
        EXPECT_EQ(back.result, text == 1270 ? 0u : uint32_t(kFMErrTooComplex));
        if (back.result == 0) Release(back.code);
        EXPECT_EQ(CMRefLiveCount(), live);
    }
}

// Broken structure gives kCMErrBadRecord: a missing end, an element cut short, too few operands or
// more than one value left over. The last two cases are well formed as bytes, but their text is
// not exactly one reference, so they report kCMRefErrUnusable.
TEST_F(XchgTest, MalformedInputIsRefused)
{
    struct {
        const char* id;
        std::vector<uint8_t> bytes;
        uint32_t result;
    } cases[] = {
        {"empty", {}, kCMErrBadRecord},
        {"no_end", {5, 14, 0}, kCMErrBadRecord},
        {"cut_number", {0, 1, 2, 3}, kCMErrBadRecord},
        {"string_without_nul", {6, 'a', 'b'}, kCMErrBadRecord},
        {"operator_without_operands", {15, 3}, kCMErrBadRecord},
        {"two_values", {5, 14, 0, 5, 14, 0, 3}, kCMErrBadRecord},
        {"hidden_operand", {13, 0, 0, 0, 0, 3}, kCMErrBadRecord},
        // Operands the database functions make while they evaluate never travel.
        {"field_operand", {215, 3}, kCMErrBadRecord},
        {"database_range", {216, 1, 0, 0, 0, 3}, kCMErrBadRecord},
        {"criterion_number", {218, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 3}, kCMErrBadRecord},
        {"criterion_compare", {5, 14, 0, 5, 14, 0, 217, 3}, kCMErrBadRecord},
        {"add_in_longer_than_the_input", {122, 0, 0x40, 0, '@', 0, 3}, kCMErrBadRecord},
        {"text_reference_not_a_name", {7, 'N', 'o', 'p', 'e', 0, 3}, kCMRefErrUnusable},
        {"text_reference_with_more", {7, 'A', '1', '+', '1', 0, 3}, kCMRefErrUnusable},
    };
    uint32_t live = CMRefLiveCount();
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        Imported back = Import(c.bytes, 0x02, kFMFormat4096);
        EXPECT_EQ(back.result, c.result);
        // A refusal hands out no code and holds no reference, so the caller has nothing to
        // release.
        EXPECT_TRUE(back.code.empty());
        EXPECT_EQ(CMRefLiveCount(), live);
    }
}

TEST_F(XchgTest, RestoredFunctionMarksTheFlagsWord)
{
    Compiled c = Compile("@OLELINK(1;2;3)");
    ASSERT_EQ(c.result, 0u);
    Exported e = Export(c.code, kFMXchgRelativeMarked, kFMFormat4099);
    Imported back = Import(e.bytes, 0x02, kFMFormat4099);
    EXPECT_EQ(back.code, c.code);
    EXPECT_TRUE(back.flags & kFMFlagRestored);
    // The same bytes are read again with a filter context whose format is 4096. The code was
    // already compared above, so only the mark is checked, and it must stay off.
    FMImportFilterContext other{kFMFormat4096, nullptr};
    back = Import(e.bytes, 0x02, kFMFormat4099, kCell, &other);
    EXPECT_FALSE(back.flags & kFMFlagRestored);
}

TEST_F(XchgTest, StoreLoadHookImportsTheFileForm)
{
    Compiled c = Compile("B2*2+@SUMNONNEGATIVE(1;2)");
    Exported e = Export(c.code, kFMXchgRelativeMarked, kFMFormat4099);
    uint8_t out[kFMCodeBuffer];
    uint32_t length = 0;
    // Starts at 0xFF, so that the 0 expected below proves the flags were written.
    uint8_t flags = 0xFF;
    EXPECT_EQ(
        FMImportFileCode(e.bytes.data(), uint32_t(e.bytes.size()), kFMFormat4099, 0, out, &length, &flags),
        0u);
    // The hook must give the very code the compiler made, with the relative B2 restored from its
    // distance and the extended function's name turned back into its number.
    EXPECT_EQ(std::vector<uint8_t>(out, out + length), c.code);
    EXPECT_EQ(flags, 0);
}

}  // namespace
