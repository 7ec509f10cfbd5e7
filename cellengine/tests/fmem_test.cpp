// The FMEM object's operations over two open workbooks: file names in their forms, within the
// buffer or not at all; the change mark with undo; sheets, the next file, the current file and
// files found by name through the application's file index.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfmemobject.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"

#include "cellengine/cefolder.h"
#include "framework/kernel/tkreport.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Two workbooks, D:\BUDGET.WK4 with two sheets and D:\PLANS\PLAN.WK4 with three, are opened for
// each test and questioned through the interface of one FMEMcFMem. Book makes a document and its
// folder, joins them through streamObject, names the document and enters it in the application's
// file index. File goes the other way, from a document to the file number that the interface calls
// take. The tests then compare the interface's answers with the two documents' names, sheets and
// flags.
class FmemTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        previous = TKSetErrorReportHook(TKQuietReportHook);
        fmem = new (kTKAllocTracked, kTKGeneralPool) FMEMcFMem(nullptr, kTKAllocTracked);
        budget = Book("D:\\BUDGET.WK4", 2);
        plan = Book("D:\\PLANS\\PLAN.WK4", 3);
    }
    void TearDown() override
    {
        // Each document leaves the file index while it still exists, so the index is not asked to
        // drop one that has been deleted.
        for (VRDcCNVardle* d : {budget, plan}) {
            VRDRemoveFromFileIndex(app, d);
            delete d;
        }
        delete fmem;
        TKSetErrorReportHook(previous);
        AppTest::TearDown();
    }
    // A named document in the file index whose workbook has the sheets.
    VRDcCNVardle* Book(const char* name, uint16_t sheets)
    {
        auto* doc = static_cast<VRDcCNVardle*>(TKCreateByClassId(kVRDcCNVardleId, app, 0, nullptr, false));
        auto* folder = static_cast<CLcFolder*>(TKCreateByClassId(kCLcFolderId, doc, 0, nullptr, false));
        // An EXPECT, since Book returns a value and the ASSERT macros compile only in functions
        // that return void.
        EXPECT_EQ(folder->CreateFile(sheets), 0u);
        doc->streamObject = folder;
        VRDContainerSetFileName(doc, VRDNewFileName(name), false);
        VRDAddToFileIndex(app, doc, nullptr, true);
        return doc;
    }
    int16_t File(VRDcCNVardle* doc) { return dynamic_cast<CLcFolder*>(doc->streamObject)->fileId; }
    FMEMcFMem::Iface& Fmem() { return fmem->iface; }
    std::string Formatted(int16_t spec, uint32_t form, bool decorate, uint32_t size)
    {
        // Filled with x, so an empty result must come from a NUL that the call wrote and not from
        // a cleared buffer.
        std::vector<char> buffer(size + 1, 'x');
        const uint32_t length = Fmem().FormatFileName(spec, form, decorate, buffer.data(), size);
        EXPECT_EQ(length, std::strlen(buffer.data()));
        return buffer.data();
    }

    TKErrorReportHook previous = nullptr;
    FMEMcFMem* fmem = nullptr;
    VRDcCNVardle* budget = nullptr;
    VRDcCNVardle* plan = nullptr;
};

TEST_F(FmemTest, FileNamesInTheirFormsFitTheBufferOrAreLeftEmpty)
{
    char name[260];
    std::memset(name, 'x', sizeof name);
    Fmem().FileName(File(plan), name);
    EXPECT_STREQ(name, "D:\\PLANS\\PLAN.WK4");
    // The call gets no size and still writes the last of the 260 bytes, so a caller must give it a
    // buffer of that full length.
    EXPECT_EQ(name[259], '\0') << "padded with NULs";
    const int16_t f = File(budget);
    // Undecorated, form 0 is the full path, 1 the name with its extension, 2 the name without it,
    // and 3 gives nothing. Decoration adds two characters at each end: 13 + 4 + 1 for the NUL is
    // 18, so a size of 17 gives an empty text and not a cut one.
    const struct {
        uint32_t form;
        bool decorate;
        uint32_t size;
        const char* text;
    } cases[] = {
        {0, false, 14, "D:\\BUDGET.WK4"},  // 13 characters and the NUL
        {0, false, 13, ""},  // one byte short
        {1, false, 64, "BUDGET.WK4"},
        {2, false, 64, "BUDGET"},
        {3, false, 64, ""},
        {0, true, 18, "<<D:\\BUDGET.WK4>>"},
        {0, true, 17, ""},
        {1, true, 64, "<<BUDGET>>"},  // the decorated name kind 1: the name alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formatted(f, c.form, c.decorate, c.size), c.text) << c.form << c.decorate << c.size;
    EXPECT_EQ(Formatted(int16_t(99), 0, false, 64), "") << "no such file";
}

TEST_F(FmemTest, SheetsFilesAndNamesMapToEachOther)
{
    const int16_t a = File(budget), b = File(plan);
    EXPECT_EQ(Fmem().FileSheetCount(a), 2u);
    EXPECT_EQ(Fmem().FileSheetCount(b), 3u);
    // Sheets are numbered through all files, so the third sheet of the plan is its first sheet's
    // number plus 2.
    const int32_t first = Fmem().FileFirstSheet(b);
    EXPECT_EQ(Fmem().FileOfSheet(first + 2), b);
    EXPECT_EQ(Fmem().NextFile(a), b) << "the file after the last sheet";
    EXPECT_EQ(Fmem().FileCount(), 2u);
    // The 7 is a marker: a name that is found leaves it, a name that is not found returns file 0
    // and sets it to -1.
    int32_t out = 7;
    EXPECT_EQ(Fmem().FileOfName("D:\\PLANS\\PLAN.WK4", &out), b);
    EXPECT_EQ(out, 7) << "left alone when found";
    EXPECT_EQ(Fmem().FileOfName("D:\\NONE.WK4", &out), 0);
    EXPECT_EQ(out, -1);
    // The current file follows the pinned document; the pin is taken off again before TearDown
    // deletes that document.
    VRDPinDocument(app, plan);
    EXPECT_EQ(Fmem().CurrentFile(), b);
    VRDPinDocument(app, nullptr);
}

TEST_F(FmemTest, TheFileMarkIsTheDocumentsChangeBitWithUndo)
{
    // The whole flag word is kept, so the undo must bring back the other bits as well as the
    // change bit.
    const uint32_t before = budget->flags;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    Fmem().SetFileMark(File(budget), true);
    TKUndoEndStep();
    EXPECT_TRUE(budget->flags & kVRDDocFlagChanged);
    EXPECT_EQ(plan->flags & kVRDDocFlagChanged, 0u);
    TKUndoPerform(nullptr);
    EXPECT_EQ(budget->flags, before);
    Fmem().SetFileMark(File(budget), true);
    Fmem().ClearFileMark(File(budget));
    EXPECT_EQ(budget->flags & kVRDDocFlagChanged, 0u);
}

}  // namespace
