// The decompiler on code built by hand: destroyed references, add-in calls, the annotation and
// the end pointer, cutting on a character boundary, names by flag and by callback, and code
// that the compiler never writes.
#include "core/formula/tests/decompile_fixture.h"

#include "core/system/cmpool.h"

#include <cstring>
#include <sstream>

namespace {

// Code from tokens: a hex byte, w:XXXXXXXX a 32-bit word, h:XXXX a 16-bit word, s:TEXT the
// text and its NUL.
std::vector<uint8_t> Code(const std::string& tokens)
{
    // Tokens are split at white space, so the text after s: can hold no blank. A token without a
    // prefix is one hexadecimal byte, usually an opcode or a count.
    std::vector<uint8_t> code;
    std::stringstream in(tokens);
    for (std::string t; in >> t;) {
        if (t.rfind("w:", 0) == 0) {
            uint32_t w = uint32_t(std::stoul(t.substr(2), nullptr, 16));
            // Words go in low byte first: w:00000040 becomes the bytes 40 00 00 00.
            for (int i = 0; i < 4; ++i) code.push_back(uint8_t(w >> (8 * i)));
        } else if (t.rfind("h:", 0) == 0) {
            uint32_t h = uint32_t(std::stoul(t.substr(2), nullptr, 16));
            code.push_back(uint8_t(h)), code.push_back(uint8_t(h >> 8));
        } else if (t.rfind("s:", 0) == 0) {
            code.insert(code.end(), t.begin() + 2, t.end());
            code.push_back(0);
        } else {
            code.push_back(uint8_t(std::stoul(t, nullptr, 16)));
        }
    }
    return code;
}

struct CodeCase {
    const char* id;
    const char* code;
    const char* text;
};

TEST_F(DecompileTest, CodeTheCompilerDoesNotWriteHasAText)
{
    const CodeCase cases[] = {
        {"destroyed_range", "09 w:00000000 03", "+@ERR"},
        {"destroyed_cell", "0A 07 w:00000000 03", "+@ERR"},
        {"reserved_operand", "05 w:00000040 0B w:0 w:0 0F 03", "1+@ERR"},
        {"freed_record", "02 w:7FFFFFFF 03", "+@ERR"},
        {"held_cell_writes_nothing", "0C w:00000000 03", ""},
        {"add_in_with_arguments", "05 w:00000040 05 w:00000080 7A 02 h:0007 s:@MYFN( 03", "@MYFN(1;2)"},
        {"add_in_without_arguments", "7A 00 h:0006 s:@MYFN 05 w:00000040 0F 03", "@MYFN+1"},
        {"nested_markers", "05 w:00000040 04 04 04 03", "(((1)))"},
        {"no_end_opcode", "05 w:00000040 05 w:00000080 0F", "1+2"},
        {"string_cut_by_the_length", "06 61 62", ""},
        {"extended_call_with_a_bad_number", "05 w:00000040 A6 02 03", ")"},
        {"number_not_finite", "00 w:00000000 w:7FF00000 03", "@ERR"},
        {"negative_zero", "00 w:00000000 w:80000000 03", "+0"},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Decompile(Code(c.code)), c.text);
    }
}

TEST_F(DecompileTest, MarkersPastThePendingStackOfTheCompilerAreWritten)
{
    std::vector<uint8_t> code = Code("05 w:00000040");
    code.insert(code.end(), 300, kFMOpParen);
    code.push_back(kFMOpEnd);
    EXPECT_EQ(Decompile(code), std::string(300, '(') + "1" + std::string(300, ')'));
}

TEST_F(DecompileTest, MoreThanTwentyFourAddInsOpenAtOnceAreRefused)
{
    for (uint32_t open : {24u, 25u}) {
        SCOPED_TRACE(open);
        std::vector<uint8_t> code = Code("05 w:00000040");
        // Each call takes one argument, which is everything built so far, so every round adds one
        // level of nesting around the 1.
        for (uint32_t i = 0; i < open; ++i) {
            auto call = Code("7A 01 h:0004 s:@F(");
            code.insert(code.end(), call.begin(), call.end());
        }
        code.push_back(kFMOpEnd);
        std::string out(4000, '\0');
        FMDecompileRequest request{out.data(), 3999,    code.data(), uint32_t(code.size()),
                                   nullptr,    nullptr, 0,           0};
        int32_t n = FMDecompileFormula(&request, kCell, 0);
        out.resize(size_t(n - 1));
        if (open == 24) {
            EXPECT_EQ(request.result, 0u);
            // Each level adds "@F(" and ")", four characters, around the single digit: 24 * 4 + 1
            // = 97.
            EXPECT_EQ(out.size(), 24 * 4 + 1u);
        } else {
            EXPECT_EQ(request.result, kFMErrTooComplex);
            EXPECT_EQ(out, "");
        }
    }
}

TEST_F(DecompileTest, AnnotationWrittenBackOrItsPositionReturned)
{
    std::vector<uint8_t> code = Compile("+A1;note").code;
    EXPECT_EQ(Decompile(code), "+A1;note");

    char out[32];
    const FMCode* end = nullptr;
    FMDecompileRequest request{out, 31, code.data(), uint32_t(code.size()), &end, nullptr, 0, 0};
    // The return value counts the NUL: three characters of "+A1" and one more.
    EXPECT_EQ(FMDecompileFormula(&request, kCell, 0), 4);
    EXPECT_STREQ(out, "+A1");
    EXPECT_EQ(end, code.data() + 7);
}

TEST_F(DecompileTest, LongTextIsCutOnACharacterBoundaryAndItsLengthReported)
{
    // "\x10\x88\xA0" is one character of three bytes in the text code page.
    std::vector<uint8_t> code = Code("06 61 62 10 88 A0 00 03");
    // The whole text takes eight bytes: plus, quote, a, b, the three-byte character, quote. Limit
    // 7 loses only the closing quote. Limits 6 and 5 have room for two bytes or one of the
    // character, so it is dropped whole and the text equals that of limit 4.
    struct {
        uint32_t limit;
        const char* text;
    } cuts[] = {{8, "+\"ab\x10\x88\xA0\""},
                {7, "+\"ab\x10\x88\xA0"},
                {6, "+\"ab"},
                {5, "+\"ab"},
                {4, "+\"ab"},
                {0, ""}};
    for (auto& cut : cuts) {
        SCOPED_TRACE(cut.limit);
        // The extra byte is for the NUL, which limit 0 still writes. The filling of 'x' makes a
        // missing NUL show up in the comparison below.
        std::string out(cut.limit + 1, 'x');
        FMDecompileRequest request{out.data(), cut.limit, code.data(), uint32_t(code.size()),
                                   nullptr,    nullptr,   0,           0};
        int32_t n = FMDecompileFormula(&request, kCell, 0);
        EXPECT_EQ(n, int32_t(std::strlen(cut.text) + 1));
        EXPECT_STREQ(out.c_str(), cut.text);
        // needed is the length of the uncut text without its NUL, the same for each limit, while n
        // follows what was really written.
        EXPECT_EQ(request.needed, 8u);
    }
}

TEST_F(DecompileTest, NamesForNonUniformReferencesOnlyWhenAskedFor)
{
    // Both references mix fixed and relative parts. They match the names Rate and Totals, but are
    // shown as names only under the flag.
    Compiled cell = Compile("$C3", false);
    Compiled range = Compile("$A1..B4", false);
    EXPECT_EQ(Decompile(cell.code), "+$C3");
    EXPECT_EQ(Decompile(cell.code, kFMDecompileAllNames), "+Rate");
    EXPECT_EQ(Decompile(range.code), "+$A1..B4");
    EXPECT_EQ(Decompile(range.code, kFMDecompileAllNames), "+Totals");

    // The database engine's form: all names, written by the caller.
    auto writer = [](char** cursor, size_t room, const char* name, int16_t, uint32_t flags) {
        int n = std::snprintf(*cursor, room, "[%s %u]", name, flags);
        *cursor += n;
    };
    char out[64];
    FMDecompileFormulaFor(out, 63, range.code.data(), uint32_t(range.code.size()), CMAddrMake(0, 0, 0),
                          writer, nullptr);
    EXPECT_STREQ(out, "+[Totals 258]");
    // The release call takes no length, so it gets a copy in a zeroed buffer of full size.
    FMCode copy[kFMCodeBuffer] = {};
    std::memcpy(copy, range.code.data(), range.code.size());
    FMFormulaReleaseRefs(kCell, copy);
}

TEST_F(DecompileTest, SheetPartsSeenFromTheFormulasSheet)
{
    ASSERT_EQ(CMReplaceSheetName(1, 0, TKStrDupIn(CMDataHeap(), 0, kTKCleanupNone, "Sales")), 0u);
    Compiled c = Compile("B:A1+C:$B$2+A:$B$2", false);
    ASSERT_EQ(c.result, 0u);
    // The renamed sheet shows its new name although the formula was typed with the letter B; the
    // sheets not renamed keep their letters.
    EXPECT_EQ(Decompile(c.code), "+Sales:A1+C:$B$2+A:$B$2");
    // From the second sheet the first is another sheet, and the second needs no part.
    FMCellPosition onB{CMAddrMake(0, 0, 1), 0};
    EXPECT_EQ(Decompile(c.code, 0, 2000, onB), "+A1+C:$B$2+A:$B$2");
    // After the renaming, both the name and the letter still lead to the same sheet and give
    // identical code.
    EXPECT_EQ(Compile("Sales:A1", true).code, Compile("B:A1").code);
}

TEST_F(DecompileTest, FormulasOfASecondFileShowItsOwnSheets)
{
    int32_t file = -1;
    ASSERT_EQ(CMFileAddSheets(3, 2, -1, 0, &file), 0u);
    FMCellPosition cell{CMAddrMake(0, 0, 0), int16_t(file)};
    for (const char* text : {"B:A1+A1..B2", "B:$C$3*2", "A1..B:B2", "$C$3"}) {
        SCOPED_TRACE(text);
        // The length is known only after compiling, so the buffer starts at full size and is then
        // cut to the code.
        std::vector<uint8_t> code(kFMCodeBuffer);
        uint32_t offset = 0, length = 0;
        FMFormulaFlags flags = 0;
        ASSERT_EQ(FMCompileFormula(text, cell, code.data(), &offset, &length, &flags, false), 0u);
        code.resize(length);
        EXPECT_EQ(Decompile(code, 0, 2000, cell), std::string("+") + text);
        // Back to full size, with end opcodes as filling, before the release call, which sees only
        // a pointer.
        code.resize(kFMCodeBuffer, kFMOpEnd);
        FMFormulaReleaseRefs(cell, code.data());
    }
}

TEST_F(DecompileTest, SeparatorAndDecimalCharacterFollowTheSettings)
{
    // The input may mix both separators, but the text uses the chosen one throughout. Setting 0
    // brings back the semicolon, as the @ROUND case shows.
    FMSetArgSeparator(',');
    EXPECT_EQ(Decompile(Compile("@IF(1;2,3)").code), "@IF(1,2,3)");
    FMSetArgSeparator(0);
    FMSetDecimalChar(',');
    EXPECT_EQ(Decompile(Compile("@ROUND(1,5;0)").code), "@ROUND(1,5;0)");
    FMSetDecimalChar(0);
}

TEST_F(DecompileTest, RegisteredValueParserDecidesTheLeadingPlus)
{
    // The parser accepts just "<1>/<2>" as a value and answers 0 for other texts. A formula whose
    // text would read as a value gets a leading plus, so 1/2 comes back as "+<1>/<2>", while "<5>"
    // is not accepted and stays bare.
    static const FMValueTextHooks hooks{
        .parseLength = [](const char* text,
                          uint32_t length) { return std::strcmp(text, "<1>/<2>") == 0 ? length : 0u; },
        .formatGeneral = [](char* out, double x) { return uint32_t(std::snprintf(out, 513, "<%g>", x)); }};
    FMSetValueTextHooks(&hooks);
    EXPECT_EQ(Decompile(Compile("1/2").code), "+<1>/<2>");
    EXPECT_EQ(Decompile(Compile("5").code), "<5>");
    FMSetValueTextHooks(nullptr);
    EXPECT_EQ(Decompile(Compile("1/2").code), "1/2");
}

TEST_F(DecompileTest, StoreHookRefusesTextThatDoesNotFit)
{
    // "@ABS(-1)" has eight characters and needs nine bytes with its NUL. Here the result is the
    // length without the NUL, and a buffer of eight gives an error code instead of a cut text.
    std::vector<uint8_t> code = Compile("@ABS(-1)").code;
    char out[16];
    EXPECT_EQ(FMDecompileCellText(code.data(), uint32_t(code.size()), 0, out, 9, 0), 8);
    EXPECT_STREQ(out, "@ABS(-1)");
    EXPECT_EQ(FMDecompileCellText(code.data(), uint32_t(code.size()), 0, out, 8, 0),
              int32_t(kCMErrFormulaTooLong));
}

}  // namespace
