// The records of a WK1 save over the formula engine: numbers as integer or number records, cut
// labels with the warning, formulas translated into WK1 code (functions of a variable count in
// the add-in form, references to other sheets refused), string results, range names and add-in
// names; and the records read back through the WK1 handlers into another file, the workbook's
// own records with its names read back into another file while it is open, the 8-byte values of
// a foreign format's save events; every WK1 opcode read back written again as the same bytes, and
// the forms of the @functions WK1 has no opcode of its own for.
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmload.h"
#include "core/cellmgr/cmnames.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/cellmgr/cmsave.h"
#include "core/filter/cmfilestream.h"
#include "core/filter/cmfilewk1forms.h"
#include "core/filter/cmfilewk1write.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/fmwords.h"
#include "core/formula/formula.h"
#include "framework/kernel/tkresource.h"
#include "testsupport/formula/english_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Written {
    uint16_t type;
    std::string body;
};
std::vector<Written> gWritten;

uint32_t Capture(uint16_t type, const uint8_t* record, uint16_t length)
{
    gWritten.push_back({type, std::string(reinterpret_cast<const char*>(record), length)});
    return 0;
}

const CMSaveHooks kCapture = {.event = Capture};

uint16_t Word(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }
uint64_t Bits(const std::string& s, size_t at)
{
    uint64_t v;
    std::memcpy(&v, s.data() + at, 8);
    return v;
}

// The store and the formula engine with its English texts; one file of three sheets.
class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartFormulaEngine(VYN_SOURCE_ROOT));
        FMEngineStartup();
        previous_ = CMSaveGetHooks();
        CMSaveSetHooks(&kCapture);
        gWritten.clear();
        ASSERT_EQ(CMSaveRangeBegin(kCMSaveWholeFile, 0, 1, nullptr), 0u);
    }
    void TearDown() override
    {
        CMSaveSetHooks(previous_);
        for (int32_t f = 255; f >= 0; --f)
            if (CMFileSheetCount(uint32_t(f)) > 0) {
                EXPECT_EQ(CMRemoveFile(int16_t(f)), 0u);
            }
        CMNamesReset();
        FMEngineShutdown();
        CMRefTableTerm();
        FMWordsReset();
        TKResourceTerm();
        const uint32_t texts = TKGetMainModule();
        TKSetMainModule(0);
        W32UnregisterModule(texts);
        CMStoreShutdown();
        TKMMTerm();
    }
    static void Store(CMCellAddr a, const std::string& text)
    {
        FMCode code[kFMCodeBuffer];
        uint32_t offset = 0, length = 0;
        FMFormulaFlags flags = 0;
        ASSERT_EQ(FMCompileFormula(text.c_str(), {a, 0}, code, &offset, &length, &flags, false), 0u) << text;
        ASSERT_EQ(CMFormulaStore(a, 0, code, length, 0, nullptr, 0), 0u) << text;
    }
    // Writes sheet 0's cells A1..Z100.
    static uint32_t WriteSheet(uint32_t formulas = 1)
    {
        CMRecalcNow(0);
        CMRefRecord range;
        CMRefMakeRange(&range, CMAddrMake(0, 0, 0), CMAddrMake(25, 99, 0));
        return CMWriteRange(&range, formulas);
    }
    static const Written* At(uint16_t column, uint16_t row, uint16_t type)
    {
        for (const Written& w : gWritten)
            if (w.type == type && w.body.size() >= 5 && Word(w.body, 1) == column && Word(w.body, 3) == row)
                return &w;
        return nullptr;
    }

    const CMSaveHooks* previous_ = nullptr;
};

TEST_F(FileWriteTest, NumbersAndLabelsTakeTheirRecords)
{
    const double values[] = {32767, -32768, 2.5, -32767};
    for (uint32_t i = 0; i < 4; ++i) ASSERT_EQ(CMPutNumber(CMAddrMake(0, i, 0), &values[i]), 0u);
    const std::string longText(300, 'x');
    ASSERT_EQ(CMPutLabel(CMAddrMake(1, 0, 0), longText.c_str(), '\''), 0u);
    ASSERT_EQ(CMPutError(CMAddrMake(2, 0, 0), kCMValueNA), 0u);
    EXPECT_EQ(WriteSheet(), uint32_t(kCMFileWarnCut)) << "the long label was cut";
    ASSERT_NE(At(0, 0, 13), nullptr);
    EXPECT_EQ(Word(At(0, 0, 13)->body, 5), 32767);
    EXPECT_NE(At(0, 1, 14), nullptr) << "-32768 is a number record";
    EXPECT_NE(At(0, 2, 14), nullptr);
    EXPECT_NE(At(0, 3, 13), nullptr);
    const Written* label = At(1, 0, 15);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->body.size(), 5u + 240 + 1);
    ASSERT_NE(At(2, 0, 14), nullptr);
    EXPECT_EQ(Bits(At(2, 0, 14)->body, 5), 0xFFF0000000000000ull);
}

TEST_F(FileWriteTest, FormulasAreWrittenAsWk1Code)
{
    const double one = 1;
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 0), &one), 0u);
    Store(CMAddrMake(1, 1, 0), "+A1+1");
    Store(CMAddrMake(2, 1, 0), "@IF(A1;2;3)");
    Store(CMAddrMake(3, 1, 0), "+\"ab\"&\"c\"");
    EXPECT_EQ(WriteSheet(), 0u);
    const Written* f = At(1, 1, 16);
    ASSERT_NE(f, nullptr);
    // Relative reference one column left and one row up, then integer 1 and the WK1 "+".
    const std::string code = f->body.substr(15, Word(f->body, 13));
    EXPECT_EQ(code, std::string("\x01\xFF\x80\xFF\x9F\x05\x01\x00\x09\x03", 10));
    EXPECT_EQ(Bits(f->body, 5), Bits(std::string(reinterpret_cast<const char*>(&(const double&)2.0), 8), 0));
    const Written* s = At(3, 1, 16);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Bits(s->body, 5), 0x7FF0000000099FFAull) << "a string result";
    ASSERT_NE(At(3, 1, 51), nullptr);
    EXPECT_EQ(At(3, 1, 51)->body.substr(5), std::string("abc\0", 4));
    // Without formulas the string result is a label with an apostrophe.
    gWritten.clear();
    EXPECT_EQ(WriteSheet(0), 0u);
    ASSERT_NE(At(3, 1, 15), nullptr);
    EXPECT_EQ(At(3, 1, 15)->body.substr(5), std::string("'abc\0", 5));
    EXPECT_EQ(At(1, 1, 16), nullptr);
}

TEST_F(FileWriteTest, WhatWk1CannotExpressIsRefusedOrWrittenAsAnAddin)
{
    Store(CMAddrMake(0, 0, 0), "+B:A1");
    EXPECT_EQ(WriteSheet(), uint32_t(kCMFileErrNoRange)) << "a formula referring to another sheet";
    CMCellErase(CMAddrMake(0, 0, 0), 1);
    // @DSUM (91) takes three arguments in WK1: with 3 it keeps its number, with 2 it is add-in 197.
    Store(CMAddrMake(0, 1, 0), "@DSUM(A10..B12;1;C10..C11)");
    Store(CMAddrMake(0, 2, 0), "@DSUM(A10..B12;1)");
    const uint32_t rc = WriteSheet();
    ASSERT_TRUE(rc == 0 || rc == kCMFileWarnCut) << rc;
    const Written* three = At(0, 1, 16);
    ASSERT_NE(three, nullptr);
    const std::string c3 = three->body.substr(15, Word(three->body, 13));
    EXPECT_EQ(uint8_t(c3[c3.size() - 2]), 91);
    const Written* two = At(0, 2, 16);
    ASSERT_NE(two, nullptr);
    const std::string c2 = two->body.substr(15, Word(two->body, 13));
    EXPECT_EQ(uint8_t(c2[c2.size() - 3]), 197);
    EXPECT_EQ(uint8_t(c2[c2.size() - 2]), 2);
    EXPECT_EQ(rc, uint32_t(kCMFileWarnCut));
}

TEST_F(FileWriteTest, RangeNamesAndAddinNames)
{
    CMRefHandle name = 0;
    ASSERT_EQ(CMNameCreateForRange("TOTAL", CMAddrMake(1, 2, 0), CMAddrMake(3, 4, 0), 0x40, &name), 0u);
    EXPECT_EQ(CMWriteRangeNames(0), 0u);
    ASSERT_EQ(gWritten.size(), 1u);
    EXPECT_EQ(gWritten[0].type, 71);
    EXPECT_EQ(gWritten[0].body.substr(0, 6), std::string("TOTAL\0", 6));
    EXPECT_EQ(Word(gWritten[0].body, 16), 1);
    EXPECT_EQ(Word(gWritten[0].body, 22), 4);
    EXPECT_EQ(gWritten[0].body[24], 1);
    gWritten.clear();
    EXPECT_EQ(CMWriteAddinNames(), 0u);
    for (const Written& w : gWritten) EXPECT_NE(uint8_t(w.body[0]), 197) << "no formula used @DSUM";
    ASSERT_GE(gWritten.size(), 2u);
    EXPECT_EQ(uint8_t(gWritten[1].body[0]), 207);
}

// What the writer writes, the WK1 handlers read back into the second sheet.
TEST_F(FileWriteTest, WrittenRecordsReadBackThroughTheWk1Handlers)
{
    const double values[] = {7, 123.5};
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 0), &values[0]), 0u);
    ASSERT_EQ(CMPutNumber(CMAddrMake(1, 0, 0), &values[1]), 0u);
    ASSERT_EQ(CMPutLabel(CMAddrMake(2, 0, 0), "pear", '^'), 0u);
    Store(CMAddrMake(0, 1, 0), "+A1*2+B1");
    Store(CMAddrMake(1, 1, 0), "@SUM(A1..B1)");
    ASSERT_EQ(WriteSheet(), 0u);
    CMLoadContext context{};
    context.sheetCount = 1;
    context.sheetBase = 1;
    for (const Written& w : gWritten) {
        std::string record = std::string(1, char(w.type)) + char(w.type >> 8) + char(w.body.size()) +
                             char(w.body.size() >> 8) + w.body;
        const auto* r = reinterpret_cast<const uint8_t*>(record.data());
        const uint32_t n = uint32_t(record.size());
        int32_t rc = w.type == 13   ? CMFileIntegerRecord(r, n, &context)
                     : w.type == 14 ? CMFileNumberRecord(r, n, &context)
                     : w.type == 15 ? CMFileLabelRecord(r, n, &context)
                                    : CMFileFormulaRecord(r, n, &context);
        EXPECT_EQ(rc, 0) << w.type;
    }
    CMRecalcNow(0);
    EXPECT_EQ(CMCellNumber(CMAddrMake(1, 0, 1)), 123.5);
    EXPECT_STREQ(CMLabelText(CMAddrMake(2, 0, 1)), "^pear");
    for (uint32_t c = 0; c < 2; ++c) {
        CMFormulaRecord* a = CMCellFormula(CMAddrMake(c, 1, 0));
        CMFormulaRecord* b = CMCellFormula(CMAddrMake(c, 1, 1));
        ASSERT_NE(b, nullptr) << c;
        EXPECT_EQ(CMValueNumber(b->value), CMValueNumber(a->value)) << c;
    }
}

}  // namespace

namespace {

// A call by name goes out as its name and the marker add-in, and comes back as the same call.
TEST_F(FileWriteTest, ACallByNameComesBackThroughTheMarkerAddin)
{
    const double one = 1;
    std::string code(1, char(kCMOpNumber));
    code.append(reinterpret_cast<const char*>(&one), sizeof one);
    code += std::string(1, char(kCMOpAddIn)) + '\x01' + '\x09' + '\x00' + std::string("@MYFUNC(\0", 9);
    code += char(kCMOpEnd);
    ASSERT_EQ(CMFormulaStore(CMAddrMake(0, 0, 0), 0, reinterpret_cast<const uint8_t*>(code.data()),
                             uint32_t(code.size()), 0, nullptr, 0),
              0u);
    ASSERT_EQ(CMWriteAddinNames(), 0u);
    EXPECT_EQ(WriteSheet(), uint32_t(kCMFileWarnCut)) << "a call by name is not WK1's own";
    CMLoadContext context{};
    context.sheetCount = 1;
    context.sheetBase = 1;
    CMFileAddinReset();
    for (const Written& w : gWritten) {
        std::string record = std::string(1, char(w.type)) + char(w.type >> 8) + char(w.body.size()) +
                             char(w.body.size() >> 8) + w.body;
        const auto* r = reinterpret_cast<const uint8_t*>(record.data());
        const uint32_t n = uint32_t(record.size());
        if (w.type == 104) {
            EXPECT_EQ(CMFileAddinNameRecord(r, n, &context), 0);
        } else if (w.type == 16) {
            EXPECT_EQ(CMFileFormulaRecord(r, n, &context), 0);
        }
    }
    CMFormulaRecord* back = CMCellFormula(CMAddrMake(0, 0, 1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(CMFormulaCode(back)), code.size()), code);
}

}  // namespace

namespace {

// A range of a linked file is written as its text, looked up again by the WK1 @function 115.
TEST_F(FileWriteTest, ALinkedRangeIsWrittenAsItsText)
{
    Store(CMAddrMake(0, 0, 0), "@SUM(<<BUDGET.WK1>>A1..B2)");
    EXPECT_EQ(WriteSheet(), uint32_t(kCMFileWarnCut));
    const Written* f = At(0, 0, 16);
    ASSERT_NE(f, nullptr);
    const std::string code = f->body.substr(15, Word(f->body, 13));
    ASSERT_EQ(code[0], '\x06');
    EXPECT_NE(code.find("BUDGET.WK1"), std::string::npos) << code;
    EXPECT_NE(code.find(std::string("\0\x73", 2)), std::string::npos) << "115 after the text";
}

}  // namespace

namespace {

std::string FormulaText(CMCellAddr a)
{
    char text[256] = {};
    return CMFormulaDecompile(a, text, sizeof text) > 0 ? text : "";
}

// A workbook's own records read back into a second file while the workbook is still open: its
// range names are made as the engine's name reader makes them, and its formulas show them.
TEST_F(FileWriteTest, ANameOfAWorkbookReadBackWhileItIsOpenShowsInItsFormulas)
{
    CMRefHandle name = 0;
    ASSERT_EQ(CMNameCreateForRange("TOTAL", CMAddrMake(0, 0, 0), CMAddrMake(0, 1, 0), 0x41, &name), 0u);
    Store(CMAddrMake(2, 0, 0), "@SUM(TOTAL)");
    ASSERT_EQ(FormulaText(CMAddrMake(2, 0, 0)), "@SUM(TOTAL)");
    gWritten.clear();
    const uint32_t sheets = uint32_t(CMFileSheetCount(0));
    ASSERT_EQ(CMSaveRangeBegin(kCMSaveWholeFile, 0, sheets, nullptr), 0u);
    ASSERT_EQ(CMSaveNames(), 0u);
    CMRefRecord range;
    ASSERT_EQ(CMSaveCells(CMRefMakeRange(&range, CMAddrMake(0, 0, 0), CMAddrMake(25, 99, 0)), 1, 4099), 0u);

    int32_t second = -1;
    ASSERT_EQ(CMFileAddSheets(sheets, 1, -1, 0, &second), 0u);
    CMLoadContext context{};
    context.sheetCount = 1;
    context.sheetBase = sheets;
    context.fileNumber = uint16_t(second);
    for (const Written& w : gWritten) {
        if (w.type == kCMSaveRangeName) {
            CMCellAddr first, last;
            ASSERT_EQ(w.body.size(), 26u);
            std::memcpy(&first, w.body.data() + 18, sizeof first);
            std::memcpy(&last, w.body.data() + 22, sizeof last);
            CMRefMakeRange(&range, first, last)->fileId = int16_t(second);
            ASSERT_EQ(CMNameCreate(w.body.data() + 2, &range, &name, 1), 0u);
            continue;
        }
        std::string record = std::string(1, char(w.type)) + char(w.type >> 8) + char(w.body.size()) +
                             char(w.body.size() >> 8) + w.body;
        EXPECT_EQ(CMFileCellRecord(reinterpret_cast<const uint8_t*>(record.data()), uint32_t(record.size()),
                                   &context),
                  0)
            << w.type;
    }
    EXPECT_EQ(FormulaText(CMAddrMake(2, 0, sheets)), "@SUM(TOTAL)");
    EXPECT_EQ(FormulaText(CMAddrMake(2, 0, 0)), "@SUM(TOTAL)");
}

}  // namespace

namespace {

// The cell engine's save events carry a foreign format's numbers and cached values as 8-byte
// doubles, as the engine's filters take them; the 10-byte reals of a file's records are the
// filter's to write.
TEST_F(FileWriteTest, SaveEventsOfAForeignFormatCarryEightByteValues)
{
    const double x = 2.5;
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 0), &x), 0u);
    Store(CMAddrMake(1, 0, 0), "+A1*2");
    CMRecalcNow(0);
    gWritten.clear();
    ASSERT_EQ(CMSaveRangeBegin(kCMSaveWholeFile, 0, uint32_t(CMFileSheetCount(0)), nullptr), 0u);
    CMRefRecord range;
    ASSERT_EQ(CMSaveCells(CMRefMakeRange(&range, CMAddrMake(0, 0, 0), CMAddrMake(1, 0, 0)), 1, 4098), 0u);
    ASSERT_EQ(gWritten.size(), 2u);
    EXPECT_EQ(gWritten[0].type, kCMSaveForeignNumber);
    EXPECT_EQ(gWritten[0].body.size(), 12u);
    EXPECT_EQ(Bits(gWritten[0].body, 4), Bits(std::string(reinterpret_cast<const char*>(&x), 8), 0));
    const double five = 5;
    EXPECT_EQ(gWritten[1].type, kCMSaveForeignFormula);
    ASSERT_GT(gWritten[1].body.size(), 12u);
    EXPECT_EQ(Bits(gWritten[1].body, 4), Bits(std::string(reinterpret_cast<const char*>(&five), 8), 0));
    EXPECT_EQ(uint8_t(gWritten[1].body.back()), kCMOpEnd) << "the code follows the value";
}

}  // namespace

namespace {

// WK1 code of count arguments of 1.5 (the writer writes them back as doubles), then tail and the
// end opcode.
std::string Wk1Call(int count, const std::string& tail)
{
    const double x = 1.5;
    std::string code;
    for (int i = 0; i < count; ++i) code += '\0' + std::string(reinterpret_cast<const char*>(&x), sizeof x);
    return code + tail + '\x03';
}

// Every WK1 operator and @function that reads back as compiled code is written again as the same
// bytes: both directions come from one table.
TEST_F(FileWriteTest, EveryWk1OpcodeReadBackIsWrittenAgainAsTheSameBytes)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    const CMCellAddr cell = CMAddrMake(5, 6, 0);
    uint32_t checked = 0;
    for (uint32_t wk1 = 0; wk1 < kCMWk1Read.size(); ++wk1) {
        const uint8_t op = kCMWk1Read[wk1];
        if (!op) continue;
        const CMWk1Form form = kCMWk1Forms[op].form;
        const int fixed = op < kCMFirstFunction ? kCMOpShapes[op].taken : h->argumentCount(op);
        const int count = form == CMWk1Form::Three ? 3 : fixed < 0 ? 2 : fixed;
        std::string tail(1, char(wk1));
        if (form == CMWk1Form::Counted) tail += char(count);
        const std::string code = Wk1Call(count, tail);
        std::string body = std::string("\xFF\x05\x00\x06\x00", 5) + std::string(8, '\0') + char(code.size()) +
                           char(code.size() >> 8) + code;
        const std::string record =
            std::string("\x10\x00", 2) + char(body.size()) + char(body.size() >> 8) + body;
        CMLoadContext context{};
        context.sheetCount = 1;
        ASSERT_EQ(CMFileFormulaRecord(reinterpret_cast<const uint8_t*>(record.data()),
                                      uint32_t(record.size()), &context),
                  0)
            << wk1;
        const CMFormulaRecord* formula = CMCellFormula(cell);
        ASSERT_NE(formula, nullptr) << "WK1 opcode " << wk1 << " read as a value";
        uint8_t out[kCMFileBodyRoom];
        uint32_t length = 0;
        ASSERT_EQ(CMWriteFormulaCode(cell, formula, out, &length), 0u) << wk1;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), length), code) << "WK1 opcode " << wk1;
        CMCellErase(cell, 1);
        ++checked;
    }
    EXPECT_EQ(checked, 17u + 91u) << "the operators and @functions 31 to 121";
}

// What WK1 has no opcode of its own for is written in the form its row gives: an add-in with the
// argument count and the warning, or TODAY as the integer of NOW.
TEST_F(FileWriteTest, FunctionsWithoutAWk1OpcodeOfTheirOwnTakeTheFormOfTheirRow)
{
    struct Case {
        uint8_t op;
        int count;
        std::string tail;
        uint32_t rc;
    };
    const Case cases[] = {
        {123, 1, "\x9d\x01", kCMFileWarnCut},  // SHEETS as add-in 157
        {130, 2, "\x82\x02", kCMFileWarnCut},  // IDENTICAL under its number, read back only as a value
        {131, 0, "\x37\x22", 0},  // TODAY as @INT(@NOW)
        {164, 3, "\xc4\x03", kCMFileWarnCut},  // NPER as add-in 196
        {165, 2, "\xce\x02", kCMFileWarnCut},  // the reserved list as add-in 206, without a name
    };
    const double x = 1.5;
    const CMCellAddr cell = CMAddrMake(0, 0, 0);
    for (const Case& c : cases) {
        std::string code;
        for (int i = 0; i < c.count; ++i)
            code += char(kCMOpNumber) + std::string(reinterpret_cast<const char*>(&x), sizeof x);
        code += char(c.op);
        if (CMFormulaGetHooks()->argumentCount(c.op) < 0) code += char(c.count);
        code += char(kCMOpEnd);
        ASSERT_EQ(CMFormulaStore(cell, 0, reinterpret_cast<const uint8_t*>(code.data()),
                                 uint32_t(code.size()), 0, nullptr, 0),
                  0u)
            << int(c.op);
        uint8_t out[kCMFileBodyRoom];
        uint32_t length = 0;
        CMRefRecord range;
        EXPECT_EQ(CMWriteRange(CMRefMakeRange(&range, cell, cell), 1), c.rc) << int(c.op);
        ASSERT_EQ(CMWriteFormulaCode(cell, CMCellFormula(cell), out, &length), 0u) << int(c.op);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), length), Wk1Call(c.count, c.tail))
            << int(c.op);
        CMCellErase(cell, 1);
    }
}

}  // namespace
