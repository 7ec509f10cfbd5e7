// The panel's item lists through the list-request object: a list made by the panel, items
// appended, inserted, counted, chosen, read and found by id, a menu's walk over them; the
// request blocks as they reach the procedure (arguments widened, item records addressed, the
// context procedure preferred) and a delete that sends nothing.
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwqcomponent_internal.h"
#include "framework/windows/tkwqlist.h"
#include "platform/win32/w32module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The component must be registered first, because GetModuleHandleA finds only modules that are
// already present. The entry is then looked up by its ordinal, 50.
TKQandelEntry PanelEntry()
{
    TKDialogComponentRegister();
    return reinterpret_cast<TKQandelEntry>(TKGetProcByOrdinal(nullptr, GetModuleHandleA("VEDNAB8.DLL"), 50));
}

// The recording procedures are plain functions without an object, so what they see has to go into
// globals. SetUp clears both before each test.
std::vector<TKQListBlock> gSeen;
std::vector<uintptr_t> gContexts;

uintptr_t Record(uint32_t code, void* block)
{
    EXPECT_EQ(code, kTKQListRequest);
    // The block is copied because it may end with the request. The item text inside it stays a
    // pointer to the caller's string.
    gSeen.push_back(*static_cast<TKQListBlock*>(block));
    // An unusual answer, so the test can tell that it was passed back unchanged.
    return 7;
}

// Hands on to Record, so requests made through a context turn up in gSeen as well.
uintptr_t RecordWithContext(uintptr_t context, uint32_t code, void* block)
{
    gContexts.push_back(context);
    return Record(code, block);
}

class QandelList : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        entry = PanelEntry();
        ASSERT_NE(entry, nullptr);
        gSeen.clear();
        gContexts.clear();
    }
    // The lists are ended while the memory manager still runs. The manager is closed last.
    void TearDown() override
    {
        TKQListsEnd();
        TKMMTerm();
    }
    std::string Text(TKQandelList* list)
    {
        char buffer[513] = "?";
        // Passed by address with the buffer's full size, closing zero included. An answer other
        // than 0 means there is no current item, and the text is not read.
        uint32_t size = sizeof buffer;
        if (TKQandelListCurrentText(list, buffer, &size) != 0) return "(none)";
        return buffer;
    }

    TKQandelEntry entry = nullptr;
};

TEST_F(QandelList, ItemsAreAppendedInsertedChosenAndFound)
{
    TKQandelList list;
    TKQandelListCreate(&list, entry, kTKQListNewKind);
    ASSERT_NE(TKQandelListHandle(&list), 0u);
    EXPECT_EQ(TKQandelListCount(&list), 0u);
    EXPECT_EQ(TKQandelListAppend(&list, "Bold", 11, 0x401), 0u);
    EXPECT_EQ(TKQandelListAppend(&list, "Italic", 12, 0x481), 0u);
    // Inserting at 1 gives Bold, Plain, Italic. Italic moves from position 1 to 2, which the
    // search for id 12 confirms.
    EXPECT_EQ(TKQandelListInsert(&list, 1, "Plain", 10, 0x409), 0u);
    ASSERT_EQ(TKQandelListCount(&list), 3u);
    uint32_t position = 99, id = 0;
    ASSERT_EQ(TKQandelListFindId(&list, 12, &position), 0u);
    EXPECT_EQ(position, 2u);
    EXPECT_NE(TKQandelListFindId(&list, 13, &position), 0u) << "no item with that id";
    ASSERT_EQ(TKQandelListSelect(&list, 1), 0u);
    EXPECT_EQ(Text(&list), "Plain");
    ASSERT_EQ(TKQandelListCurrentId(&list, &id), 0u);
    EXPECT_EQ(id, 10u);
    // Positions run from 0 to 2 with three items, so 3 is refused.
    EXPECT_NE(TKQandelListSelect(&list, 3), 0u) << "past the last item";
    // A text longer than the buffer is cut to it.
    char small[4] = {};
    // A size of 4 leaves room for three characters and the zero: Plain becomes Pla, and the call
    // still answers 0.
    uint32_t size = sizeof small;
    ASSERT_EQ(TKQandelListCurrentText(&list, small, &size), 0u);
    EXPECT_STREQ(small, "Pla");

    // Two lists keep their own items.
    TKQandelList other;
    TKQandelListCreate(&other, entry, kTKQListNewKind);
    EXPECT_NE(TKQandelListHandle(&other), TKQandelListHandle(&list));
    EXPECT_EQ(TKQandelListCount(&other), 0u);
    TKQandelList unknown;
    // Init only takes the handle it is given, and no list was made for 4711. Counting then gives
    // 0, and choosing an item fails.
    TKQandelListInit(&unknown, entry, 4711);
    EXPECT_EQ(TKQandelListCount(&unknown), 0u);
    EXPECT_NE(TKQandelListSelect(&unknown, 0), 0u);
}

TEST_F(QandelList, AMenuIsReadFromTheListAsTheWindowFrameworkReadsIt)
{
    TKQandelList list;
    TKQandelListCreate(&list, entry, kTKQListNewKind);
    TKQandelListAppend(&list, "Cut", 1, 0x401);
    TKQandelListAppend(&list, "Grid", 2, 0x489);
    TKQandelListAppend(&list, "Ruler", 3, 0x481);
    TKQandelListAppend(&list, "Greyed", 4, 0x001);
    std::vector<std::string> menu;
    const uint32_t count = TKQandelListCount(&list);
    for (uint16_t i = 0; i < count; ++i) {
        // The id, the flag and the text are read from the current item, so each position has to be
        // chosen before they are asked for.
        ASSERT_EQ(TKQandelListSelect(&list, i), 0u);
        uint32_t id = 0;
        ASSERT_EQ(TKQandelListCurrentId(&list, &id), 0u);
        uint32_t flags = 1;
        // Builds the menu flags from three questions. Grid answers both of these and gets 2049,
        // Ruler only the first and gets 257, Cut neither and keeps 1. Greyed also keeps 1 here and
        // gains 4 from the current flag, which makes 5.
        if (TKQandelListRequest33(&list, i)) flags = TKQandelListRequest35(&list, i) ? 2049 : 257;
        if (TKQandelListCurrentFlag(&list)) flags |= 4;
        menu.push_back(Text(&list) + ":" + std::to_string(id) + ":" + std::to_string(flags));
    }
    EXPECT_EQ(menu, (std::vector<std::string>{"Cut:1:1", "Grid:2:2049", "Ruler:3:257", "Greyed:4:5"}));
}

TEST_F(QandelList, RequestBlocksCarryWidenedArgumentsAndTheItemRecord)
{
    TKQandelList list;
    // Setting up the object sends no request: the four blocks counted below come from the four
    // calls that follow.
    TKQandelListInit(&list, Record, 0x1234);
    TKQandelListSelect(&list, 0xFFFF);
    TKQandelListRequest19(&list, -1);
    EXPECT_EQ(TKQandelListRequest4(&list, -2), 7u) << "the procedure's own answer";
    TKQandelListAppend(&list, "Item", 5, 0x409);
    ASSERT_EQ(gSeen.size(), 4u);
    EXPECT_EQ(gSeen[0].code, 3u);
    EXPECT_EQ(gSeen[0].handle, 0x1234u);
    EXPECT_EQ(gSeen[0].argument, 0xFFFFu) << "zero-extended";
    EXPECT_EQ(gSeen[1].argument, ~uintptr_t(0)) << "sign-extended";
    // -2 widened with its sign is all ones but the last bit, which is ~1.
    EXPECT_EQ(gSeen[2].argument, ~uintptr_t(1));
    EXPECT_EQ(gSeen[3].code, 26u);
    EXPECT_STREQ(gSeen[3].item.text, "Item");
    EXPECT_EQ(gSeen[3].item.id, 5u);
    EXPECT_EQ(gSeen[3].item.flags, 0x409);
    EXPECT_EQ(gSeen[3].item.zeroWord, 0u);

    // Set afterwards, the context procedure takes every request; a delete sends none.
    list.contextProcedure = RecordWithContext;
    // Both requests below must arrive with this context, though Init had already set the plain
    // procedure.
    list.context = 77;
    TKQandelListCount(&list);
    TKQandelListRequest1(&list);
    EXPECT_EQ(gContexts, (std::vector<uintptr_t>{77, 77}));
    // This list is taken from the general pool and not from the stack, because it is handed to a
    // delete with 1.
    auto* owned = static_cast<TKQandelList*>(TKMemAlloc(kTKGeneralPool, sizeof(TKQandelList), 0, 0));
    TKQandelListInit(owned, Record, 1);
    // Counted after Init, so that only a request sent by the delete itself could change the
    // number.
    const size_t before = gSeen.size();
    TKQandelListDelete(owned, 1);
    EXPECT_EQ(gSeen.size(), before);
}

}  // namespace
