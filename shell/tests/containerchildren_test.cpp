// A document container's children: its document made from the stored class on first use, the
// walk over the document, its children and the collection's items by filter, the search by
// name and the type name.
#include "testsupport/shell/app_fixture.h"
#include "testsupport/shell/page_fixture.h"

#include "shell/vrddirtbag.h"
#include "shell/vrddocclose.h"
#include "shell/vrddocprops.h"
#include "shell/vrdtoolreg.h"

#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class ContainerChildrenTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        book.reset(new (kTKAllocUnmanaged, kTKGeneralPool) Book);
    }
    void TearDown() override
    {
        book.reset();
        AppTest::TearDown();
    }
    static TKcListDSet* NewSet(TKcNRoot* owner, const char* name)
    {
        auto* set = new (kTKAllocUnmanaged, kTKGeneralPool) TKcListDSet(0, owner, 0);
        if (name) set->SetName(name);
        return set;
    }
    // The document (unnamed unless told) with a page and the set "Alpha"; the collection with a
    // page and the set "Beta".
    void Fill(const char* documentName = nullptr)
    {
        document = NewSet(book.get(), documentName);
        book->streamObject = document;
        pages[0] = new (kTKAllocUnmanaged, kTKGeneralPool) Page(document);
        document->AddChild(pages[0], 0);
        alpha = NewSet(document, "Alpha");
        document->AddChild(alpha, 0);
        pages[1] = new (kTKAllocUnmanaged, kTKGeneralPool) Page(book.get());
        TKCollectionIfaceAdd(&book->collection, pages[1], 0x01990000, 0);
        beta = NewSet(book.get(), "Beta");
        TKCollectionIfaceAdd(&book->collection, beta, 0x01990200, 0);
    }
    std::vector<TKcObject*> Walk(uint16_t filter)
    {
        std::vector<TKcObject*> seen;
        TKcDSetChildIter* walk = book->NewChildIterator(filter);
        for (TKcObject* o = walk->Next(); o; o = walk->Next()) seen.push_back(o);
        delete walk;
        return seen;
    }

    struct Deleter {
        void operator()(Book* b) const { delete b; }
    };
    std::unique_ptr<Book, Deleter> book;
    TKcListDSet* document = nullptr;
    TKcListDSet* alpha = nullptr;
    TKcListDSet* beta = nullptr;
    Page* pages[2] = {};
};

TEST_F(ContainerChildrenTest, TheWalkAnswersTheDocumentItsChildrenAndTheCollectionByFilter)
{
    Fill();
    const struct {
        uint16_t filter;
        std::vector<TKcObject*> expected;
    } cases[] = {
        {kTKIterDSets, {document, beta}},
        {kTKIterDSets | kTKIterDescend, {document, alpha, beta}},
        {kTKIterLeaves | kTKIterDescend, {pages[0], pages[1]}},
        {kTKIterLeaves | kTKIterDSets | kTKIterDescend | kTKIterNamedOnly, {alpha, beta}},
        {kTKIterDSets | kTKIterDescendUnnamed, {document, alpha, beta}},
        {kTKIterLeaves, {}},  // neither the document nor its children
        {0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Walk(c.filter), c.expected) << c.filter;
    // Started again, the walk answers the same.
    TKcDSetChildIter* walk = book->NewChildIterator(kTKIterDSets);
    EXPECT_EQ(walk->Next(), document);
    EXPECT_EQ(walk->Next(), beta);
    EXPECT_EQ(walk->First(), document);
    delete walk;
}

TEST_F(ContainerChildrenTest, ANamedDocumentIsNotDescendedIntoUnlessAskedFor)
{
    Fill("Doc");
    EXPECT_EQ(Walk(kTKIterDSets | kTKIterDescendUnnamed), (std::vector<TKcObject*>{document, beta}));
    EXPECT_EQ(Walk(kTKIterDSets | kTKIterDescend), (std::vector<TKcObject*>{document, alpha, beta}));
    // Named, the document answers its own name, and its children are not searched.
    EXPECT_EQ(book->FindChildByName("Doc"), document);
    EXPECT_EQ(book->FindChildByName("Alpha"), nullptr);
    EXPECT_EQ(book->FindChildByName("Beta"), beta);
}

TEST_F(ContainerChildrenTest, AChildIsFoundInAnUnnamedDocumentThenInTheCollection)
{
    Fill();
    EXPECT_EQ(book->FindChildByName("Alpha"), alpha);
    EXPECT_EQ(book->FindChildByName("Beta"), beta);
    EXPECT_EQ(book->FindChildByName("Gamma"), nullptr);
    char type[16] = {};
    book->GetTypeName(type, sizeof type);
    EXPECT_STREQ(type, "FILE");
}

TEST_F(ContainerChildrenTest, TheDocumentOfTheStoredClassIsMadeWhenFirstAskedFor)
{
    VRDContainerSetDocClass(book.get(), kPageId);
    EXPECT_EQ(book->made, 0);
    TKcObject* made = book->GetDocument();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(book->made, 1);
    EXPECT_EQ(book->streamObject, made);
    EXPECT_EQ(book->GetDocument(), made);  // made once
    EXPECT_EQ(book->documentClass, 0u);

    // 0 stores the tool registry's class of new files (its DEFFILE object's; the workbook's
    // class is not named in this program, so the test names one), and 0 where it names none.
    VRDToolRegistry& registry = app->registry;
    const VRDViewKindRecord* files = nullptr;
    for (uint16_t i = 0; i < registry.viewKindCount && !files; ++i)
        if (registry.viewKinds[i].kind == kVRDViewDefFile) files = &registry.viewKinds[i];
    ASSERT_NE(files, nullptr);
    TKClassMapRecord& object = registry.tools.classMap[files->objectIndex];
    const TKClassId named = object.id;
    object.id = kPageId;
    VRDContainerSetDocClass(book.get(), 0);
    EXPECT_EQ(book->documentClass, kPageId);
    object.id = named;
    const uint16_t kinds = app->registry.viewKindCount;
    app->registry.viewKindCount = 0;
    VRDContainerSetDocClass(book.get(), 0);
    EXPECT_EQ(book->documentClass, 0u);
    app->registry.viewKindCount = kinds;
}

}  // namespace

namespace {

uint32_t Lock(VRDcCNVardle* doc, uint32_t value)
{
    TKValue arg;
    TKValueInitRecord(&arg);
    TKValueSet(&arg, value, kTKValLong);
    const TKCaught caught = TKCatch([&] { TKExecuteCommand(doc, nullptr, kVRDCmdDocLock, &arg, 1, 0, 0); });
    return caught ? caught.code : 0;
}

TEST_F(ContainerChildrenTest, LockProtectsTheDataAndUndoLetsItGo)
{
    // With a window, whose own Lock comes back to the document and ends there.
    VRDcCNVDS* view = static_cast<VRDcCNVDS*>(TKDSetNewView(book.get(), book.get(), 0, true));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(VRDContainerCurrentView(book.get()), view);
    ASSERT_EQ(Lock(book.get(), 1), 0u);
    EXPECT_NE(book->flags & kVRDDocFlagDataProtected, 0u);
    ASSERT_EQ(Lock(book.get(), 0), 0u);
    EXPECT_EQ(book->flags & kVRDDocFlagDataProtected, 0u);
    ASSERT_EQ(Lock(book.get(), 1), 0u);
    TKUndoPerform(nullptr);
    EXPECT_EQ(book->flags & kVRDDocFlagDataProtected, 0u);
    // An auxiliary window is not the current one.
    view->flags |= kVRDViewAuxiliary;
    EXPECT_EQ(VRDContainerCurrentView(book.get()), nullptr);
}

TEST_F(ContainerChildrenTest, TheProtectionAFilterLeftLocksTheData)
{
    ASSERT_NE(TKDSetNewView(book.get(), book.get(), 0, true), nullptr);
    EXPECT_EQ(VRDDocProtectData(book.get()), nullptr) << "no record bag";
    auto* bag = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcDirtBagManager(book.get(), kTKAllocUnmanaged);
    TKCollectionIfaceAdd(&book->collection, bag, kVRDcDirtBagManagerId, 0);
    const char password[] = {'o', 'p', 'e', 'n'};  // the filter's block ends in no zero byte
    VRDDirtBagAddRecord(bag, nullptr, kVRDDirtBagWindowClass, 0, password, sizeof password);
    EXPECT_EQ(VRDDocProtectData(book.get()), nullptr) << "no protection record";
    EXPECT_EQ(book->flags & kVRDDocFlagDataProtected, 0u);
    VRDDirtBagAddRecord(bag, nullptr, kVRDDirtBagProtectionClass, 0, password, sizeof password);
    VRDcCNVardle* protectedDoc = nullptr;
    EXPECT_EQ(TKCatch([&] { protectedDoc = VRDDocProtectData(book.get()); }).code, 0u);
    EXPECT_EQ(protectedDoc, book.get());
    EXPECT_NE(book->flags & kVRDDocFlagDataProtected, 0u);
}

}  // namespace
