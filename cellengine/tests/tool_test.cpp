// The CELLENGINE tool: loaded through its entry, its factory by class id, the calculation
// object made first, the documents newest first, and the small id helpers.
#include "cellengine/cenameidx.h"
#include "framework/kernel/tktool.h"
#include "platform/win32/w32module.h"
#include "testsupport/engine/folder_fixture.h"

#include <iterator>

namespace {

// Loads the tool through a registered module entry, then checks which objects its factory makes,
// how documents are linked and looked up, and when the calculation settings fall back to their
// defaults. The first test loads and deletes a tool of its own; those about documents and settings
// work on the fixture's tool and its two documents.
TKcTool* EntryForTests(uint32_t module) { return CEToolCt(module); }
const W32ModuleEntry kEntries[] = {{"CELLENGINEToolCt", 0, reinterpret_cast<FARPROC>(EntryForTests)}};
// Registered during static initialization, so the module is known before a test loads the tool.
// The handle is kept to compare with the one the tool stores.
const uint32_t kModule = W32RegisterModule("CELLENG.DLL", kEntries, std::size(kEntries));

using ToolTest = FolderTest;

TEST_F(ToolTest, TheToolLoadsThroughItsEntryAndMakesEachClassById)
{
    char library[] = "CELLENG", name[] = "CELLENGINE";
    TKToolRegistry registry;
    TKToolEntry entry{kCEToolId, 0, library, name, nullptr, nullptr};
    registry.tools = &entry;
    registry.toolCount = registry.toolCapacity = 1;
    auto* tool = static_cast<CEcTool*>(TKLoadTool(&registry, &entry));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->module, kModule);
    EXPECT_EQ(tool->toolId, kCEToolId);
    // No calculation object exists yet; it appears with the first document.
    EXPECT_EQ(tool->Calc(), nullptr);

    // A document first makes the calculation object, so that it is made with one.
    auto* doc = static_cast<CLcFolder*>(tool->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(tool->Calc(), nullptr);
    EXPECT_EQ(doc->calc, tool->Calc());
    EXPECT_EQ(tool->Calc()->GetClassId(), kFPcCalcId);
    EXPECT_EQ(doc->GetClassId(), kCLcFolderId);
    TKcObject* range = tool->CreateObject(kRGcRangeId, doc, nullptr, 0);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->GetClassId(), kRGcRangeId);
    TKcObject* index = tool->CreateObject(kCLcRangeNameIDXId, doc, nullptr, 0);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetClassId(), kCLcRangeNameIDXId);
    EXPECT_EQ(index->GetOleClassTag(), 0x29130061u);
    // Any other id of the tool, a trait among them, makes nothing.
    for (TKClassId other :
         {TKMakeClassId(kCEToolGroup, 5), TKClassId(kCETraitCalcSettings), TKMakeClassId(13, 1)})
        EXPECT_EQ(tool->CreateObject(other, nullptr, nullptr, 0), nullptr) << std::hex << other;
    // The range and the index were created with the document as an argument, so they go before it,
    // and the tool that made them all goes last.
    delete index;
    delete range;
    delete doc;
    delete tool;
}

TEST_F(ToolTest, DocumentsAreFoundByFileNewestFirst)
{
    EXPECT_EQ(CEFindFolderByNumber(0), folder_);
    EXPECT_EQ(CEFindFolderByNumber(other_->fileId), other_);
    EXPECT_EQ(CEFindFolderByNumber(7), nullptr);
    EXPECT_EQ(tool_->firstDocument, other_);
    EXPECT_EQ(other_->nextDocument, folder_);
    EXPECT_EQ(CEFolderOf(doc_), folder_);
    CLcFolder* fresh = NewFolder();
    // A document just made carries file number -1, and the lookup matches that like any other
    // number, so -1 does not mean "no document" there.
    EXPECT_EQ(fresh->fileId, -1);
    EXPECT_EQ(tool_->firstDocument, fresh);
    EXPECT_EQ(CEFindFolderByNumber(-1), fresh);
    delete fresh;
    EXPECT_EQ(tool_->firstDocument, other_);
}

TEST_F(ToolTest, ClassIdsFromShortsAndResourceIndexes)
{
    // The id built from the short lacks bit 0x20000, so that bit is masked off the constant before
    // comparing.
    EXPECT_EQ(CEClassIdFromShort(0x0C01), kFPcCalcId & ~0x20000u);
    EXPECT_EQ(CEClassIdFromShort(0x0C05), kCETraitCalcSettings);
    // 0x01300224 gives index 0, and 0x01300247 lies 0x23 above it, which gives 35. 0x01300223
    // gives 35 too, so an index does not identify one id.
    EXPECT_EQ(CEIdToResIndex(0x01300224), 0u);
    EXPECT_EQ(CEIdToResIndex(0x01300223), 35u);
    EXPECT_EQ(CEIdToResIndex(0x01300247), 35u);
}

TEST_F(ToolTest, ClosingTheLastDocumentResetsTheCalculationSettings)
{
    FPcCalc* calc = tool_->Calc();
    // Each value differs from the one expected after the reset (1, 0 and 1), so a field the reset
    // missed would show.
    calc->mode = 0, calc->order = 2, calc->iterations = 5;
    delete other_;
    // Set to null so that the fixture keeps no pointer to a deleted document. The mode must still
    // be 0 here, because folder_ is open.
    other_ = nullptr;
    EXPECT_EQ(calc->mode, 0);
    delete folder_;
    folder_ = nullptr;
    EXPECT_EQ(calc->mode, 1);
    EXPECT_EQ(calc->order, 0);
    EXPECT_EQ(calc->iterations, 1);
}

}  // namespace
