// A workbook saved into its container file and opened again through the shell's container files:
// cells of every kind, formulas with every operand form over several sheets, names, sheet names,
// settings and document information come back equal, cell by cell and by formula bytes; a save
// that fails at any allocation leaves the previous file whole; a damaged file is refused and leaves
// no workbook behind; the store reads the file's cells itself through its worksheet stream.
#include "cellengine/cedocops.h"
#include "cellengine/cenames.h"
#include "cellengine/tests/saved_fixture.h"
#include "core/cellmgr/cmformula.h"
#include "core/filter/cmfilestream.h"
#include "core/formula/fmsheetname.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktool.h"
#include "platform/services/svcmemory.h"
#include "platform/win32/w32path.h"
#include "shell/vrdarchive.h"
#include "shell/vrdcontainerfile.h"
#include "testsupport/scratchfolder.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

class WorkbookFileTest : public SavedFolderTest {
protected:
    void SetUp() override
    {
        SavedFolderTest::SetUp();
        root_ = scratch_.Path();
        // Drive D stands for the scratch folder, so D:\BOOK.VYN and root_ + "/BOOK.VYN" are the
        // same file, reached through the engine and directly by the tests.
        W32SetDrive('D', root_);
        name_.SetPath("D:\\BOOK.VYN");
        // Nothing relies on automatic recalculation: Build and the failing-save test call
        // CMRecalcOnDemand after their changes.
        RecalcByHand(folder_);
    }
    void TearDown() override
    {
        // A failed assertion can leave a test with an injection still armed, which would then hit
        // the allocations made during cleanup.
        SvcFailAllocation(0);
        delete loaded_;
        loaded_ = nullptr;
        // Unmapped only after the loaded document is gone.
        W32SetDrive('D', {});
        SavedFolderTest::TearDown();
    }

    // Saves the document with the information; the raised code, or 0.
    uint32_t Save(CLcFolder* doc, const VRDDocInfo& info)
    {
        // The save takes a pointer it may write through, so it gets a copy and the caller's
        // information stays as it was.
        VRDDocInfo copy = info;
        VRDContainerSave save{kCMFileTypeNative, 3, 0, nullptr, &copy};
        return TKCatch([&] {
                   VRDContainerWriteFile(
                       &name_, save, [&](VRDcStreamArchive* archive) { VRDWriteObjectDeep(archive, doc); });
               })
            .code;
    }
    // Opens the file into a new document (kept in loaded_); the raised code, or 0.
    uint32_t Load(VRDDocInfo* info)
    {
        // The document of an earlier load goes first. After a failed load the new one stays in
        // loaded_, perhaps partly filled, until the next load, the test or TearDown deletes it.
        delete loaded_;
        loaded_ = NewFolder();
        VRDContainerOpen open{kCMFileTypeNative, nullptr, {}, info};
        return TKCatch([&] {
                   VRDContainerReadFile(&name_, &open, [&](VRDcStreamArchive* archive) {
                       VRDReadObjectDeep(archive, loaded_);
                   });
               })
            .code;
    }

    // Every cell of the document's file, one line each: file-relative address, kind byte, value
    // and for formulas the code with its references written as their file-relative records.
    static std::string Cells(CLcFolder* doc)
    {
        std::ostringstream out;
        const int16_t file = doc->fileId;
        // Two documents open together occupy different sheets of the store, so sheets and
        // addresses are written relative to this first sheet. Otherwise equal workbooks would give
        // different texts.
        const uint32_t first = uint32_t(CMFileFirstSheet(uint32_t(file)));
        const uint32_t sheets = uint32_t(doc->SheetCount());
        const CMFormulaHooks* h = CMFormulaGetHooks();
        for (uint32_t sheet = first; sheet < first + sheets; ++sheet)
            for (uint32_t column = 0; column < 256; ++column)
                for (uint32_t row = 0; row < 64; ++row) {
                    // Only rows 0 to 63 are visited, in all 256 columns; a test cell placed
                    // further down would be missed without any failure.
                    const CMCellAddr a = CMAddrMake(column, row, sheet);
                    const uint8_t type = CMCellTypeByte(a);
                    if (!type) continue;
                    out << sheet - first << ':' << column << ':' << row << " t" << int(type);
                    CECellValue v{};
                    // This call takes the row before the column, the reverse of CMAddrMake.
                    CEGetCellValue(doc->record, uint16_t(row), uint16_t(column), uint16_t(sheet - first), &v);
                    out << " k" << int(v.kind);
                    // Only the low four bits name the kind here, so bits set above them do not
                    // hide a number or a text.
                    if ((v.kind & 0x0F) == kCEValueNumber) out << " n" << v.payload.number;
                    if ((v.kind & 0x0F) == kCEValueString) out << " s" << v.payload.text;
                    if (CMFormulaRecord* r = CMCellFormula(a)) {
                        const uint8_t* code = CMFormulaCode(r);
                        out << " code";
                        for (uint32_t at = 0; code[at] != kCMOpEnd;) {
                            // The length covers the whole element, opcode included, so adding it
                            // to the position reaches the next opcode.
                            const uint32_t n = h->elementLength(code + at);
                            // The operand is a handle into the store's reference table, which may
                            // differ after loading, so the record behind it is written instead of
                            // the handle's bytes.
                            if (code[at] == kCMOpRef) {
                                CMRefHandle handle;
                                // Copied out, because an operand within the code bytes need not be
                                // aligned.
                                std::memcpy(&handle, code + at + 1, sizeof handle);
                                const CMRefRecord* ref = CMRefGet(handle);
                                out << " ref" << int(ref->kind) << '/' << int(ref->flags) << '/'
                                    << ref->first - CMAddrMake(0, 0, first) << '/'
                                    << ref->last - CMAddrMake(0, 0, first);
                            } else if (code[at] == kCMOpCell) {
                                // A single cell is held as an absolute address after the opcode
                                // and one more byte, and is made relative in the same way.
                                CMCellAddr c;
                                std::memcpy(&c, code + at + 2, sizeof c);
                                out << " cell" << int(code[at + 1]) << '/' << c - CMAddrMake(0, 0, first);
                            } else {
                                // All other elements are written byte for byte, so constants,
                                // operators and function numbers must come back identical.
                                for (uint32_t i = 0; i < n; ++i) out << ' ' << int(code[at + i]);
                            }
                            at += n;
                        }
                    }
                    out << '\n';
                }
        return out.str();
    }

    // A workbook of three sheets with every kind of cell and every operand form.
    void Build()
    {
        Number(0, 0, 0, 2.5);
        Number(1, 0, 0, 40000);
        Number(2, 0, 0, -0.125);
        const uint16_t label[3] = {3, 0, 0};
        CESetLabel(doc_, label, "^pear", true, false);
        CECellValue v{};
        v.kind = kCEValueErr;
        CESetCellValue(doc_, &v, 4, 0, 0);
        v.kind = kCEValueNA;
        CESetCellValue(doc_, &v, 5, 0, 0);
        Number(0, 1, 1, 7);
        Number(1, 1, 1, 8);
        // Column, row and sheet of the first corner, then of the last, counted from 0: B:A2..B:B2,
        // the cells holding 7 and 8.
        const uint16_t sales[6] = {0, 1, 1, 1, 1, 1};
        CENameDefineExtent(folder_, "SALES", sales);
        // Relative, absolute and other-sheet references in one formula: 2.5 * 2 + 40000 - 7 =
        // 39998.
        Formula(0, 2, 0, "+A1*2+$B$1-B:A2");
        // A range across three sheets beside a named one: only A:A1 is filled in the first, so the
        // sum is 2.5 + 7 + 8 = 17.5.
        Formula(1, 2, 0, "@SUM(A:A1..C:A1;SALES)");
        Formula(2, 2, 0, "+\"ab\"&\"cd\"");
        // A1 is 2.5, so the condition holds and the cell's value is ERR, which has to survive as a
        // formula result too.
        Formula(3, 2, 0, "@IF(A1>1;@ERR;@NA)");
        Formula(4, 2, 0, "@AVG(A1..B1)/(3+4)");
        Formula(5, 2, 0, "+A1=2.5#AND#C:A1<>1");
        Formula(0, 3, 2, "@COUNT(A:A1..A:F1)");
        // A failed assertion leaves Build only; the calling test carries on with an unfinished
        // workbook.
        ASSERT_EQ(CMSetSheetName("Revenue", 1, 0, uint16_t(folder_->fileId)), 0u);
        ASSERT_EQ(CMSetSheetName("Notes", 2, 0, uint16_t(folder_->fileId)), 0u);
        // The formulas get their values before any test writes the cells out or saves them.
        CMRecalcOnDemand();
        TKValue s;
        TKValueInitRecord(&s);
        // A count of 4 is set so that the loaded document can be checked for it.
        TKValueSet(&s, 4, kTKValShort);
        TKSetById(folder_, 0, kCEPropIterations, &s, 0);
        TKValueClear(&s);
    }
    static VRDDocInfo Info(const char* title)
    {
        VRDDocInfo info;
        info.texts[0] = title;
        info.texts[1] = "Ann Author";
        info.revision = 3;
        info.editingMinutes = 42;
        return info;
    }
    std::string Contents()
    {
        std::ifstream in(root_ + "/BOOK.VYN", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ScratchFolder scratch_{"workbook"};
    std::string root_;
    TKPathRecord name_;
};

TEST_F(WorkbookFileTest, AWorkbookComesBackEqualThroughItsContainerFile)
{
    Build();
    const std::string saved = Cells(folder_);
    // Two empty texts would compare equal and prove nothing.
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(Save(folder_, Info("Budget")), 0u);
    VRDDocInfo info;
    ASSERT_EQ(Load(&info), 0u);
    // Checked first, since Cells visits only as many sheets as its own document has.
    ASSERT_EQ(loaded_->SheetCount(), folder_->SheetCount());
    EXPECT_EQ(Cells(loaded_), saved);
    EXPECT_STREQ(CMSheetName(1, uint32_t(loaded_->fileId)), "Revenue");
    EXPECT_STREQ(CMSheetName(2, uint32_t(loaded_->fileId)), "Notes");
    char text[kCERefTextRoom] = "";
    CENameText(loaded_, "SALES", text, sizeof text);
    // The extent is shown with sheet letters counted within the loaded file, although folder_ is
    // still open beside it.
    EXPECT_STREQ(text, "B:A2..B:B2");
    EXPECT_EQ(loaded_->iterations, 4);
    EXPECT_EQ(loaded_->mode, folder_->mode);
    EXPECT_EQ(info.texts[0], "Budget");
    EXPECT_EQ(info.texts[1], "Ann Author");
    EXPECT_EQ(info.editingMinutes, 42u);
}

// Every allocation of a second save fails in turn: each failure leaves the first save's file.
TEST_F(WorkbookFileTest, ASaveThatFailsPartWayLeavesThePreviousFileWhole)
{
    Build();
    const std::string first = Cells(folder_);
    ASSERT_EQ(Save(folder_, Info("First")), 0u);
    const std::string bytes = Contents();
    // From here the document differs from the file, so a load shows which of the two saves it came
    // from.
    Number(0, 0, 0, 99);
    CMRecalcOnDemand();
    uint32_t failures = 0;
    bool saved = false;
    // The step grows with nth, giving 1, 2, 3, 5, 7, 10, 14, 19: early allocations are tried
    // closely and later ones sampled, which keeps the number of saves small.
    for (uint32_t nth = 1; nth < 100000 && !saved; nth += 1 + nth / 3) {
        // The first file is put back each round, because a save that managed without its
        // allocation has replaced it. The temporary stream closes at the end of the statement,
        // before the save begins.
        std::ofstream(root_ + "/BOOK.VYN", std::ios::binary | std::ios::trunc) << bytes;
        SvcFailAllocation(nth);
        const uint32_t rc = Save(folder_, Info("Second"));
        // Without an injected failure the save made fewer than nth allocations and was a complete
        // one, which ends the loop.
        saved = SvcFailuresInjected() == 0;
        SvcFailAllocation(0);
        if (saved || !rc) continue;  // went through, or did without the allocation
        ++failures;
        VRDDocInfo info;
        ASSERT_EQ(Load(&info), 0u) << "allocation " << nth;
        EXPECT_EQ(info.texts[0], "First") << "allocation " << nth;
        EXPECT_EQ(Cells(loaded_), first) << "allocation " << nth;
    }
    // The loop can also end at its upper bound, without any undisturbed save.
    EXPECT_TRUE(saved);
    EXPECT_GT(failures, 3u);
    VRDDocInfo info;
    ASSERT_EQ(Load(&info), 0u);
    EXPECT_EQ(info.texts[0], "Second") << "the save that went through is kept";
    // Compared with the changed document, whose first cell is now 99, and not with the text taken
    // at the start.
    EXPECT_EQ(Cells(loaded_), Cells(folder_));
}

TEST_F(WorkbookFileTest, ADamagedFileIsRefusedAndLeavesNoWorkbook)
{
    Build();
    ASSERT_EQ(Save(folder_, Info("Budget")), 0u);
    const std::string bytes = Contents();
    // Taken before anything is loaded, as the count to which each refused load must return.
    const uint32_t files = CMSheetsUsed();
    // Cut to half, to 100 bytes and to nothing, so that reading breaks off at different depths.
    for (size_t cut : {bytes.size() / 2, size_t(100), size_t(0)}) {
        std::ofstream(root_ + "/BOOK.VYN", std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
        VRDDocInfo info;
        EXPECT_NE(Load(&info), 0u) << cut;
        // Even a refused load leaves its new document in loaded_; once that is deleted, no sheet
        // it claimed may remain in use.
        delete loaded_;
        loaded_ = nullptr;
        EXPECT_EQ(CMSheetsUsed(), files) << cut;
    }
}

// The store reads the saved file's cells by itself, as a link refresh does.
TEST_F(WorkbookFileTest, TheStoreReadsTheSavedCellsThroughTheWorksheetStream)
{
    Build();
    ASSERT_EQ(Save(folder_, Info("Budget")), 0u);
    TKcArchive* archive = nullptr;
    ASSERT_EQ(CMFileOpenStream("D:\\BOOK.VYN", &archive), 0u);
    uint8_t header[kCMFileHeaderSize];
    // The header is checked before the records are read from the same stream.
    ASSERT_EQ(CMFileCheckKind(archive, 1, header), 0u);
    CMLoadContext context{};
    context.mode = kCMLoadNameSearch;
    // Lower case on purpose: the name was defined as SALES and is still found.
    context.wantedName = "sales";
    CMLoadSetMode(&context);
    EXPECT_EQ(CMFileStreamReadRecords(archive, &context), 0);
    EXPECT_EQ(context.nameFound, 1u);
    // The start of SALES, column 0 and row 1 of sheet 1, with the sheet counted from the start of
    // the file.
    EXPECT_EQ(context.sourceFirst, CMAddrMake(0, 1, 1));
    CMFileCloseStream(&archive);
}

}  // namespace
