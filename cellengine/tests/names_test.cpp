// The range names of a document: defined, found, listed and deleted with their events (a
// listener may refuse), undone, made from labels and pasted as a table; names of another open
// document; the reserved names and the numbered items with their limits.
#include "cellengine/cedocops.h"
#include "cellengine/cenameidx.h"
#include "cellengine/cenames.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "testsupport/engine/folder_fixture.h"

#include <string>
#include <vector>

namespace {

// Drives the range names of a document through the CEName functions, the property dispatch and the
// name index, and with them the ranges kept under reserved names, numbered items and preset ids.
// The helpers turn extents, reference texts and name lists into vectors and strings that compare
// directly. An extent is six words counted from zero: column, row and sheet of the first cell,
// then of the last. Most work goes through folder_, while other_ and second_ stand for the second
// open document. Errors arrive as throws, which TKCatch turns into codes.
class NamesTest : public FolderTest {
protected:
    void Define(const char* text, std::initializer_list<uint16_t> words)
    {
        // The words are copied because an initializer_list gives only const access to its
        // elements, while the vector offers a plain pointer to them.
        std::vector<uint16_t> e(words);
        CENameDefineExtent(folder_, text, e.data());
    }
    std::string RefText(const char* text)
    {
        // There is no result to check here: an unknown name makes CENameText throw, and the throw
        // passes through this helper to the test.
        char out[kCERefTextRoom] = "";
        CENameText(folder_, text, out, sizeof out);
        return out;
    }
    std::vector<std::string> Names()
    {
        CENameList list;
        CEListRangeNames(folder_, &list);
        std::vector<std::string> out;
        // Each name becomes a string of its own, so the result stays valid after the list is gone.
        for (uint32_t i = 0; i < list.Count(); ++i) out.push_back(list.At(i));
        return out;
    }
    void Label(uint16_t column, uint16_t row, const char* text)
    {
        // The sheet is fixed at 0, so these labels land on sheet A.
        const uint16_t triple[3] = {column, row, 0};
        CESetLabel(doc_, triple, text, false, false);
    }
    static std::vector<uint16_t> Extent(RGcRange* r)
    {
        uint16_t e[6];
        r->Extent(e, kRGFlagNormalised);
        return std::vector<uint16_t>(e, e + 6);
    }
};

TEST_F(NamesTest, ANameIsDefinedFoundListedAndDeleted)
{
    // Column 1, row 1, sheet 0 is A:B2 and column 2, row 4, sheet 0 is A:C5. TOTAL below has equal
    // corners, so its text is the single address B:D1.
    Define("SALES", {1, 1, 0, 2, 4, 0});
    Define("TOTAL", {3, 0, 1, 3, 0, 1});
    EXPECT_EQ(RefText("SALES"), "A:B2..A:C5");
    EXPECT_EQ(RefText("TOTAL"), "B:D1");
    // The expected order is neither that of definition nor the alphabetical one. The name index
    // test counts positions in the same order.
    EXPECT_EQ(Names(), (std::vector<std::string>{"TOTAL", "SALES"})) << "in the name table's order";
    // The formula must be stored while SALES exists, so that the deletion meets a formula using
    // the name.
    Formula(0, 0, 2, "@SUM(SALES)");
    CENameDelete(folder_, "SALES");
    EXPECT_EQ(Names(), (std::vector<std::string>{"TOTAL"}));
    EXPECT_EQ(Text(0, 0, 2), "@SUM(A:B2..A:C5)") << "a formula keeps the name's range";
    TKCaught missing = TKCatch([&] { CENameDelete(folder_, "SALES"); });
    EXPECT_EQ(missing.code, kCEErrNoSuchName);
    EXPECT_EQ(TKCatch([&] { RefText("NONE"); }).code, kCEErrNoSuchName);
}

TEST_F(NamesTest, TheSelectedNameAndTheCountByIdThroughTheDispatch)
{
    Define("SALES", {1, 1, 0, 2, 4, 0});
    Define("TOTAL", {3, 0, 1, 3, 0, 1});
    TKValue v;
    // One value carries the reads and writes in turn, so it is cleared before it is filled again.
    TKValueInitRecord(&v);
    TKInvokeById(folder_, 0, kCEPropNameSelectedText, &v, 0);
    EXPECT_STREQ(TKValueText(&v), "") << "empty until a name is selected";
    TKValueClear(&v);
    TKValueSetString(&v, "SALES", 0);
    // Selecting takes the name; the selected text read afterwards is the reference of its range,
    // not the name.
    TKSetById(folder_, 0, kCEPropNameSelect, &v, 0);
    TKValueClear(&v);
    TKInvokeById(folder_, 0, kCEPropNameSelectedText, &v, 0);
    EXPECT_STREQ(TKValueText(&v), "A:B2..A:C5");
    TKValueClear(&v);
    TKInvokeById(folder_, 0, kCEPropNameCount, &v, 0);
    EXPECT_EQ(TKValueLong(&v), 2);
    TKValueClear(&v);
    TKValueSetString(&v, "", 0);
    TKSetById(folder_, 0, kCEPropNameSelect, &v, 0);
    TKValueClear(&v);
}

TEST_F(NamesTest, TheNameIndexFindsRangesByNameReferenceAndPosition)
{
    Define("SALES", {1, 1, 0, 2, 4, 0});
    Define("TOTAL", {3, 0, 1, 3, 0, 1});
    CLcRangeNameIDX* index = folder_->nameIndex;
    ASSERT_NE(index, nullptr);
    RGcRange* sales = Keep(RGRangeOf(index->Find("SALES")));
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(Extent(sales), (std::vector<uint16_t>{1, 1, 0, 2, 4, 0}));
    // Find also takes the text of a reference, for which no name has been defined.
    RGcRange* cells = Keep(RGRangeOf(index->Find("B:A1..B:B2")));
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(Extent(cells), (std::vector<uint16_t>{0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(index->Find("NOSUCH"), nullptr);
    EXPECT_EQ(index->Find(std::string(283, 'A').c_str()), nullptr) << "283 bytes name nothing";
    // The lookup by reference added no entry: the count is still that of the two defined names.
    EXPECT_EQ(index->names.Count(), 2u);
    TKEnumKey second{};
    // With kind 2 the key is a position counted from zero: 0 gives TOTAL, and 2 is already past a
    // list of two names.
    second.kind = 2;
    second.key = 0;
    RGcRange* total = Keep(RGRangeOf(index->names.FindItem(&second)));
    ASSERT_NE(total, nullptr) << "the first name of the name table's order";
    EXPECT_EQ(Extent(total), (std::vector<uint16_t>{3, 0, 1, 3, 0, 1}));
    second.key = 2;
    EXPECT_EQ(index->names.FindItem(&second), nullptr) << "past the list";
    // The iterator belongs to the caller, which deletes it at the end of the test.
    auto* walk = static_cast<CENameEnumerator*>(index->names.NewIterator());
    ASSERT_NE(walk, nullptr);
    uint32_t seen = 0;
    for (TKcObject* r = walk->First(); r; r = walk->Next()) ++seen;
    EXPECT_EQ(seen, 2u);
    EXPECT_NE(walk->Last(), nullptr);
    // Five places back is more than the two names allow, so the answer is null.
    EXPECT_EQ(walk->Back(5), nullptr);
    delete walk;
}

TEST_F(NamesTest, TheEventsGoAroundAndAListenerCanRefuse)
{
    Refuser listener;
    folder_->AddLink(&listener, 0, 0);
    Define("KEEP", {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(listener.heard, (std::vector<uint32_t>{kCEEventNameWithRange, kCEEventNameDefined}));
    // The refusal does not reach the caller as a throw: CENameDelete returns normally and the name
    // is still listed.
    listener.refused = kCEEventNameWithText;
    CENameDelete(folder_, "KEEP");
    EXPECT_EQ(Names(), (std::vector<std::string>{"KEEP"})) << "refused before the name went";
    // Deleting the whole list asks under an event of its own, and refusing that one keeps the
    // names.
    listener.refused = kCEEventAllNames;
    CENameDeleteAll(folder_);
    EXPECT_EQ(Names().size(), 1u);
    listener.refused = 0;
    CENameDeleteAll(folder_);
    EXPECT_TRUE(Names().empty());
    // The listener is a local object, so its link must go before it does.
    folder_->RemoveLinksTo(&listener, kTKAnyCode, 0);
}

TEST_F(NamesTest, UndoTakesADefinitionBack)
{
    // Defined outside the step, so this is the range that the undo has to bring back.
    Define("FIRST", {0, 0, 0, 0, 1, 0});
    TKUndoBeginStep(0, kTKStepUndoable, true);
    Define("FIRST", {4, 4, 0, 5, 5, 0});
    // The step holds a redefinition and a new name; one undo restores the old range of FIRST and
    // removes SECOND.
    Define("SECOND", {1, 1, 0, 1, 1, 0});
    TKUndoEndStep();
    EXPECT_EQ(RefText("FIRST"), "A:E5..A:F6");
    TKUndoPerform(nullptr);
    EXPECT_EQ(RefText("FIRST"), "A:A1..A:A2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"FIRST"}));
}

TEST_F(NamesTest, LabelsNameTheCellsBesideThem)
{
    Label(0, 0, "north");
    Label(0, 1, "south");
    RGcRange* labels = Make({0, 0, 0, 0, 1, 0});
    // Mode 0 names the cell to the right of each label, so north in A:A1 names A:B1. Names are
    // found whatever their case, as NORTH and south show.
    CENamesFromLabels(folder_, labels, 0);
    EXPECT_EQ(RefText("NORTH"), "A:B1");
    EXPECT_EQ(RefText("south"), "A:B2");
    // Mode 1 names the cell below, so north moves to A:A2, even though that cell holds a label
    // itself.
    CENamesFromLabels(folder_, labels, 1);
    EXPECT_EQ(RefText("north"), "A:A2") << "below, replacing the first";
}

TEST_F(NamesTest, TheTableOfNamesIsPastedDownFromTheFirstCell)
{
    Define("ALPHA", {0, 0, 0, 0, 0, 0});
    Define("BETA", {1, 1, 1, 2, 2, 1});
    // Two names fill rows 0 and 1, so this label lies directly under the table, where the erasing
    // shows.
    Label(4, 2, "stale");
    RGcRange* at = Make({4, 0, 0, 4, 0, 0});
    CENamePasteTable(folder_, at);
    // Names go into the first column and their references into the next, both as labels, hence the
    // leading apostrophe.
    EXPECT_EQ(Text(4, 0, 0), "'ALPHA");
    EXPECT_EQ(Text(5, 0, 0), "'A:A1");
    EXPECT_EQ(Text(4, 1, 0), "'BETA");
    EXPECT_EQ(Text(5, 1, 0), "'B:B2..B:C3");
    EXPECT_EQ(Text(4, 2, 0), "") << "the row below the table is erased";
    // The table is two columns wide, so starting in column 255 leaves no room for the references
    // and the paste throws.
    RGcRange* last = Make({255, 0, 0, 255, 0, 0});
    EXPECT_EQ(TKCatch([&] { CENamePasteTable(folder_, last); }).code, kCMRefErrUnusable);
}

TEST_F(NamesTest, ANameOfAnotherOpenDocumentIsDeletedThere)
{
    // The document needs a file name before a reference in double angle brackets can point to it.
    // The file name alone is enough, without the folder and in either case.
    ASSERT_EQ(CEDocSetFileName(second_, "Z:\\books\\OTHER.VYN"), 0u);
    uint16_t e[6] = {0, 0, 0, 0, 0, 0};
    CENameDefineExtent(other_, "THERE", e);
    CENameDeleteText(folder_, "<<other.vyn>>THERE");
    CMRefHandle gone = 0;
    // The deletion was asked through folder_, but the name is looked up in the file of other_; 0
    // means that it is not found there.
    EXPECT_EQ(CMLookupName("THERE", other_->fileId, &gone), 0u);
    EXPECT_EQ(TKCatch([&] { CENameDeleteText(folder_, "<<nobody>>THERE"); }).code, kCMRefErrNotLoaded);
}

TEST_F(NamesTest, AReservedNameHoldsARangeObject)
{
    const uint16_t extent[6] = {1, 1, 0, 3, 9, 0};
    // The test holds the range as the values do: by a counted reference.
    TKPtrCell held;
    TKPtrCellInit(&held);
    RGcRange* data = Range(extent);
    // Clearing the value gives up its hold on the range, yet data is still compared afterwards, so
    // held keeps it alive until the end.
    TKPtrSet(&held, data);
    TKValue v;
    TKValueInitRecord(&v);
    CEReservedNameProperty(folder_, &v, kCEReservedDataRange, kCEModeGet);
    EXPECT_EQ(v.type, kTKValNone) << "no range under the name yet";
    // The cast to TKcObject comes before the cast to an integer because the payload is later read
    // back as a TKcObject pointer, and a base may lie at another address than the whole object.
    TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(data)), kTKValObject);
    CEReservedNameProperty(folder_, &v, kCEReservedDataRange, kCEModeSet);
    TKValueClear(&v);
    CEReservedNameProperty(folder_, &v, kCEReservedDataRange, kCEModeGet);
    ASSERT_EQ(v.type, kTKValObject);
    RGcRange* back = RGRangeOf(reinterpret_cast<TKcObject*>(v.payload));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Extent(back), Extent(data));
    TKValueClear(&v);
    CEReservedNameProperty(folder_, &v, kCEReservedDataRange, kCEModeSet);  // no object: deleted
    CEReservedNameProperty(folder_, &v, kCEReservedDataRange, kCEModeGet);
    EXPECT_EQ(v.type, kTKValNone);
    TKPtrFree(&held, 0);
}

TEST_F(NamesTest, NumberedItemsKeepTheirCountAndFlags)
{
    RGcRange* a = Make({0, 0, 0, 0, 9, 0});
    RGcRange* b = Make({2, 0, 0, 2, 9, 0});
    EXPECT_EQ(folder_->words[5], 0u);
    // words[5] holds the count, one more than the highest item set: item 2 alone gives 3, although
    // items 0 and 1 were not set.
    CENumberedItemSet(folder_, 2, a, 1);
    EXPECT_EQ(folder_->words[5], 3u) << "item 2 with no items";
    CENumberedItemsClear(folder_);
    CENumberedItemSet(folder_, 0, a, 0);
    EXPECT_EQ(folder_->words[5], 1u);
    // Items 0 to 2 are accepted in this test and 3 is refused. The refusal leaves the count at 1,
    // and setting item 1 then makes it 2.
    EXPECT_EQ(TKCatch([&] { CENumberedItemSet(folder_, 3, b, 0); }).code, kCEErrItemNumber);
    CENumberedItemSet(folder_, 1, b, 1);
    EXPECT_EQ(folder_->words[5], 2u);
    // The start value 9 is neither flag used here, so the checks prove that the getter writes the
    // flag, even when it returns null.
    uint32_t flag = 9;
    RGcRange* second = Keep(CENumberedItemGet(folder_, 1, &flag));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(Extent(second), Extent(b));
    EXPECT_EQ(CENumberedItemGet(folder_, 2, &flag), nullptr);
    EXPECT_EQ(flag, 0u);
    CENumberedItemsClear(folder_);
    EXPECT_EQ(folder_->words[5], 0u);
    EXPECT_EQ(CENumberedItemGet(folder_, 0, &flag), nullptr);
}

}  // namespace

TEST_F(NamesTest, TheDataCommandsPresetsReadBackByTheirIds)
{
    // A range preset by id through the dispatch: set, read back as a range object of the same
    // cells, cleared by an empty value.
    const uint32_t presets[] = {0x01300225, 0x0130022E, 0x01300233, 0x0130023C, 0x01300240};
    const uint16_t extent[6] = {1, 1, 0, 3, 9, 0};
    TKPtrCell held;  // held as the values hold it, by a counted reference
    TKPtrCellInit(&held);
    RGcRange* data = Range(extent);
    TKPtrSet(&held, data);
    for (uint32_t id : presets) {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(data)), kTKValObject);
        TKSetById(folder_, 0, id, &v, 0);
        // Cleared first, so that what is read next can only come from the preset.
        TKValueClear(&v);
        TKInvokeById(folder_, 0, id, &v, 0);
        ASSERT_EQ(v.type, kTKValIdentity) << std::hex << id << ": an object seen as a range";
        RGcRange* back = RGRangeOf(reinterpret_cast<TKcObject*>(v.payload));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Extent(back), Extent(data)) << std::hex << id;
        TKValueClear(&v);
        // The value was just cleared, and setting a preset from an empty value removes its range.
        TKSetById(folder_, 0, id, &v, 0);
        TKInvokeById(folder_, 0, id, &v, 0);
        EXPECT_EQ(v.type, kTKValNone) << std::hex << id;
    }
    TKPtrFree(&held, 0);
    // Starts as true so that the false expected below shows that the lookup wrote it.
    bool command = true;
    EXPECT_EQ(TKIdByName("WhatIfTable1Output", folder_, &command), 0x01300225u);
    EXPECT_EQ(TKIdByName("BacksolveChangeCells", folder_, &command), 0x01300240u);
    EXPECT_FALSE(command);
    // The wanted value is a number: its fraction survives; the regression's and the what-if
    // tables' settings are words. Each by its own id and by the alias of its place.
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetReal(&v, 2.75);
    TKSetById(folder_, 0, 0x0130140F, &v, 0);
    TKValueClear(&v);
    TKInvokeById(folder_, 0, 0x0130140F, &v, 0);
    EXPECT_EQ(v.type, kTKValReal);
    EXPECT_EQ(TKValueReal(&v), 2.75);
    // The ids from 0x0130140C on follow the order of numbers: 0x0130140F is 3 further, so its
    // value is numbers[3].
    EXPECT_EQ(folder_->numbers[3], 2.75);
    TKValueClear(&v);
    TKInvokeById(folder_, 0, 0x0130140C, &v, 0);
    EXPECT_EQ(TKValueReal(&v), 0) << "the fill's start, number 0";
    TKValueClear(&v);
    TKInvokeById(folder_, 0, 0x0130140E, &v, 0);
    // The test has not set this number; 8192 is what the document starts with.
    EXPECT_EQ(TKValueReal(&v), 8192) << "the fill's stop, number 2";
    for (uint32_t id : {0x01301412u, 0x01301416u}) {
        TKValueClear(&v);
        TKValueSet(&v, 3, kTKValLong);
        TKSetById(folder_, 0, id, &v, 0);
        TKValueClear(&v);
        TKInvokeById(folder_, 0, id, &v, 0);
        EXPECT_EQ(v.type, kTKValLong);
        EXPECT_EQ(TKValueLong(&v), 3);
        // CEPropIndex turns the id into the place in words where the setting is stored.
        EXPECT_EQ(folder_->words[CEPropIndex(id)], 3u);
    }
    TKValueClear(&v);
}

TEST_F(NamesTest, ARangeIsReboundToTheDocumentOfTheCommand)
{
    RGcRange* mine = Make({1, 1, 0, 3, 4, 0});
    // The same pointer comes back, so no second range object is made when the document already
    // matches.
    EXPECT_EQ(CERebindRange(folder_, mine), mine) << "already the document's";
    const uint16_t extent[6] = {0, 0, 0, 2, 2, 1};
    RGcRange* there = Keep(Range(extent, other_));
    RGcRange* rebound = Keep(CERebindRange(folder_, there));
    ASSERT_NE(rebound, nullptr);
    EXPECT_NE(rebound, there) << "made through this document";
    // Rebinding changes the document that the range is made through, not its cells: the record is
    // still that of the second file.
    EXPECT_EQ(rebound->Record(), second_) << "for the same cells, of the other file";
    EXPECT_EQ(Extent(rebound), Extent(there));
    // Null is accepted and gives null.
    EXPECT_EQ(CERebindRange(folder_, nullptr), nullptr);
}

TEST_F(NamesTest, APresetReadBetweenAStepAndItsUndoLeavesTheUndoSound)
{
    // The range object a read makes for the name logs its zone; released at once, it must stay
    // for the log, which undoes the step past that record.
    const uint16_t extent[6] = {0, 0, 0, 1, 1, 0};
    TKPtrCell held;
    TKPtrCellInit(&held);
    RGcRange* range = Range(extent);
    TKPtrSet(&held, range);
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(range)), kTKValObject);
    // The step's name is passed as the address of a literal, which lasts as long as the program
    // and so outlives the step.
    TKUndoBeginStep(uintptr_t("preset"), kTKStepUndoable, true);
    TKSetById(folder_, 0, 0x01300235, &v, 0);
    TKUndoEndStep();
    TKValueClear(&v);
    // The step has ended by now, so whatever this read logs comes after the step's own records.
    TKInvokeById(folder_, 0, 0x01300235, &v, 0);
    EXPECT_EQ(v.type, kTKValIdentity);
    TKValueClear(&v);  // the range read goes with its last release
    TKUndoPerform(nullptr);
    TKInvokeById(folder_, 0, 0x01300235, &v, 0);
    EXPECT_EQ(v.type, kTKValNone) << "the preset undone";
    TKPtrFree(&held, 0);
}
