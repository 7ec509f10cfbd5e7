// The display database of an engine document: made as the document's child by the tool that
// serves its class, with a one-sheet file for a document that has none, and freed with the
// document.
#include "cellengine/cefolder.h"
#include "cellengine/cetool.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/sheetmodel.h"
#include "testsupport/engine/engine_fixture.h"

namespace {

// The worksheet tool's factory as far as the display database goes.
class SheetTool final : public TKcTool {
public:
    SheetTool() : TKcTool(0, 0) {}
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attach, uint16_t mode) override
    {
        if (classId != kSHcCADBId) return nullptr;
        auto* root =
            owner ? static_cast<TKcNRoot*>(static_cast<TKcObject*>(owner->CastTo(kTKcNRootId))) : nullptr;
        auto* cadb = new (kTKAllocTracked, kTKGeneralPool) SHcCADB(0, root, mode);
        cadb->InitForOwner(attach);
        ++made;
        return cadb;
    }
    int made = 0;
};

class DocumentDisplay : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        TKUndoCreate();
        sheet_ = new (kTKAllocTracked, kTKGeneralPool) SheetTool;
        entry_.tool = sheet_;
        registry_.tools = &entry_;
        registry_.toolCount = registry_.toolCapacity = 1;
        TKSetAppToolRegistry(&registry_);
        tool_ = CEToolCt(0);
    }
    void TearDown() override
    {
        delete tool_;
        TKSetAppToolRegistry(nullptr);
        delete sheet_;
        TKUndoTerminate();
        EngineTest::TearDown();
    }
    CLcFolder* NewDocument()
    {
        return static_cast<CLcFolder*>(tool_->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
    }

    SheetTool* sheet_ = nullptr;
    char library_[8] = "SHEET", name_[8] = "SHEET";
    TKToolEntry entry_{TKToolIdOf(kSHcCADBId), kTKToolIdGiven, library_, name_, nullptr, nullptr};
    TKToolRegistry registry_;
    CEcTool* tool_ = nullptr;
};

TEST_F(DocumentDisplay, ADocumentMakesItsDisplayDatabaseOnceWithAOneSheetFile)
{
    CLcFolder* doc = NewDocument();
    ASSERT_EQ(doc->fileId, -1);
    TKcObject* made = doc->CreateDisplayDatabase();
    SHcCADB* cadb = SHCadbOf(made);
    ASSERT_NE(cadb, nullptr);
    EXPECT_GE(doc->fileId, 0);
    EXPECT_EQ(doc->SheetCount(), 1);
    ASSERT_NE(cadb->formatLayer, nullptr) << "the components are there";
    EXPECT_NE(cadb->rowList, nullptr);
    EXPECT_EQ(doc->CreateDisplayDatabase(), made) << "made once";
    EXPECT_EQ(sheet_->made, 1);
    // Formats set in it live until the document goes; the database goes with it (the leak
    // check of the run would see it otherwise).
    SHFormatChange change{0xFFFFFFFF, 0x02, 0x71, 0};
    cadb->formatLayer->SetBlock(0, 0, 0, 0, 3, 3, &change, false, false, false);
    EXPECT_EQ(SHCellFormatCode(cadb->formatLayer,
                               static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb->formatLayer, 0, 2, 2)), 0),
              0x02u);
    delete doc;
}

TEST_F(DocumentDisplay, ADocumentWithAFileKeepsItAndWithoutAToolThereIsNone)
{
    CEDocCloseAll();  // the document takes over the fixture's file of three sheets
    CLcFolder* doc = NewDocument();
    ASSERT_EQ(doc->AttachFile(0), 0u);
    ASSERT_NE(doc->CreateDisplayDatabase(), nullptr);
    EXPECT_EQ(doc->fileId, 0);
    EXPECT_EQ(doc->SheetCount(), 3);
    doc->Detach(0, true);
    delete doc;
    TKSetAppToolRegistry(nullptr);
    CLcFolder* bare = NewDocument();
    TKCaught caught = TKCatch([&] { bare->CreateDisplayDatabase(); });
    EXPECT_TRUE(caught.raised);
    EXPECT_EQ(caught.code, uint32_t(kTKErrNotSupported)) << "no tool serves the class";
    EXPECT_EQ(bare->displayDatabase, nullptr);
    delete bare;
}

}  // namespace
