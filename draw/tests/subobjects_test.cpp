// Script sub-objects of ranges: made once per member and kept, bound to the range's borders,
// designer-frame colour, font and background; a border or font set from another range's copies
// it; the sub-objects' own members by id reach the cells, undoably; the colours they hold; the
// border collections and the font of a range collection; a class no tool makes leaves the cell
// empty for the next request.
#include "draw/drsheetanchor.h"
#include "draw/drstartup.h"
#include "draw/drtool.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/kernel/tkviewiface.h"
#include "script/script.h"
#include "sheet/range/shrangestartup.h"
#include "shell/vrdmembers.h"
#include "testsupport/range/range_fixture.h"

#include <cstring>
#include <map>
#include <string>

namespace {

// Runs the range tests with a tool registry of one entry, the script sub-objects' tool, plus the
// member tables that lookups by id go through. The helpers reach a sub-object in two ways: by
// member id, as a script does, or by calling it directly.
class SubObjects : public RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        tool_ = SBOBJToolCt(0);
        entry_.tool = tool_;
        registry_.tools = &entry_;
        registry_.toolCount = registry_.toolCapacity = 1;
        // The registry in force is kept because registry_ is a member of the fixture: the
        // application must not go on pointing at it after the test, so TearDown puts the previous
        // one back.
        previous_ = TKAppToolRegistry();
        TKSetAppToolRegistry(&registry_);
        SHRangeStartup();  // the range's member tables
        SBStartup();  // the sub-objects' member tables and the ranges' sub-objects
        DRStartup();  // designer frames keep their anchors
        drawTool_ = DRAWToolCt(0);  // the factory of the worksheets' drawing models
        VRDRegisterMemberTables();
    }
    void TearDown() override
    {
        // The shutdowns at the end run in the reverse order of their startups in SetUp, and only
        // after RangeTest::TearDown has finished with the document. The tool is deleted only once
        // the registry no longer points at it.
        delete drawTool_;
        VRDWithdrawMemberTables();
        TKSetAppToolRegistry(previous_);
        delete tool_;
        RangeTest::TearDown();
        DRShutdown();
        SBShutdown();
        SHRangeShutdown();
    }
    static TKValue Fresh()
    {
        TKValue v;
        TKValueInitRecord(&v);
        return v;
    }
    // The sub-object of a member, asked for as a script reads it.
    SBcSubObject* Ask(TKcObject* owner, uint32_t member)
    {
        TKValue v = Fresh();
        // A raised error becomes a code here, so a failed request is reported with the member's id
        // in hex and Ask goes on to return null. Callers that use the result check it with
        // ASSERT_NE first.
        uint32_t code = TKCatch([&] { TKInvokeById(owner, 0, member, &v, 0); }).code;
        EXPECT_EQ(code, 0u) << std::hex << member;
        auto* object = reinterpret_cast<TKcObject*>(v.payload);
        SBcSubObject* sub = object ? static_cast<SBcSubObject*>(object->CastTo(kSBcSubObjectId)) : nullptr;
        // The sub-object is used after the value is cleared. That works because its owner keeps
        // it, so the pointer returned is good only as long as the owner is.
        TKValueClear(&v);
        return sub;
    }
    // Asks the sub-object itself, without going through the member tables as Get does. It
    // therefore shows the state the sub-object has loaded, which matters when the range was
    // changed by another route.
    int32_t Property(SBcSubObject* sub, uint32_t id)
    {
        TKValue v = Fresh();
        sub->GetProperty(id, &v);
        const int32_t n = TKValueLong(&v);
        TKValueClear(&v);
        return n;
    }

    // A member of an object by id, and set by id as one command (0, or the code raised).
    TKValue Get(TKcObject* object, uint32_t id)
    {
        TKValue v = Fresh();
        EXPECT_EQ(TKCatch([&] { TKInvokeById(object, 0, id, &v, 0); }).code, 0u) << std::hex << id;
        return v;
    }
    // For numbers and flags only: the value is cleared before returning, so a flag on it such as
    // kTKValMixed is lost. Tests that look at flags or text call Get and clear the value
    // themselves.
    int32_t GetLong(TKcObject* object, uint32_t id)
    {
        TKValue v = Get(object, id);
        const int32_t n = TKValueLong(&v);
        TKValueClear(&v);
        return n;
    }
    // What `payload` holds depends on `type`: the number itself for a long or a bool, the address
    // of the characters for text, and the address of a double for a real. The step handed back
    // through `step` lets a test undo the set.
    uint32_t Set(TKcObject* object, uint32_t id, uintptr_t payload, uint16_t type,
                 TKUndoStep** step = nullptr)
    {
        TKValue v = Fresh();
        if (type == kTKValText)
            TKValueSetString(&v, reinterpret_cast<const char*>(payload), 0);
        else
            TKValueSet(&v, payload, type);
        uint32_t code = 0;
        // The catch sits inside the command, so a raised error ends there, Command still returns
        // normally, and the code reaches the caller through `code`.
        TKUndoStep* s = Command([&] { code = TKCatch([&] { TKSetById(object, 0, id, &v, 0); }).code; });
        if (step) *step = s;
        TKValueClear(&v);
        return code;
    }
    // Reads the cell's style straight from the document's style layer, column before row, so a
    // check does not depend on the range or sub-object that made the change.
    intptr_t Element(uint16_t column, uint16_t row, uint16_t element)
    {
        return SHCellStyleElement(cadb_->styleLayer, 0, column, row, element);
    }
    std::string Face(uint16_t column, uint16_t row)
    {
        // The face element is a pointer to characters carried in an integer. A cell without one
        // gives an empty string, since building a std::string from null is undefined.
        const char* face = reinterpret_cast<const char*>(Element(column, row, kWsmFace));
        return face ? face : "";
    }

    TKcTool* tool_ = nullptr;
    TKToolRegistry registry_{};
    TKToolRegistry* previous_ = nullptr;
    char library_[8] = "SBOBJ", name_[8] = "SBOBJ";
    // The entry points at library_ and name_, so they are arrays of the fixture that last as long
    // as the entry does.
    TKToolEntry entry_{TKToolIdOfGroup(kSBToolGroup), kTKToolIdGiven, library_, name_, nullptr, nullptr};
    DRcDrawTool* drawTool_ = nullptr;
};

TEST_F(SubObjects, TheSameBorderTwiceIsOneObjectBoundToItsKind)
{
    // The six numbers are first column, first row, 0, last column, last row, 0, with both ends
    // included: here columns 1 to 3 and rows 1 to 3.
    SHcRange* r = Range({1, 1, 0, 3, 3, 0});
    // Border members are numbered from kSBTraitHasRngBorderObj, and offset 6 is the top border.
    SBcSubObject* top = Ask(r, kSBTraitHasRngBorderObj + 6);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetClassId(), kSBcRngbdrId);
    EXPECT_EQ(Ask(r, kSBTraitHasRngBorderObj + 6), top);
    EXPECT_NE(Ask(r, kSBTraitHasRngBorderObj + 7), top) << "each kind has a cell of its own";
    EXPECT_EQ(top->Owner(), static_cast<TKcObject*>(r));

    // The top border's line style is the range's TopBorderStyle, both ways.
    TKValue thin = Fresh();
    TKValueSet(&thin, kSHBorderThin, kTKValLong);
    Command([&] { top->SetProperty(kSBPropLineStyle, &thin); });
    uint32_t style = 0;
    SHGetRangeBorder(r, kSHPropTopBorderStyle, &style, true);
    EXPECT_EQ(style, kSHBorderThin);
    EXPECT_EQ(Property(top, kSBPropLineStyle), int32_t(kSHBorderThin));
    Command([&] { SHSetRangeBorder(r, kSHPropTopBorderStyle, kSHBorderNone); });
    // The line style was changed on the range behind the sub-object's back, so the sub-object is
    // refreshed before Property reads its state.
    top->Refresh(0);
    EXPECT_EQ(Property(top, kSBPropLineStyle), int32_t(kSHBorderNone));
    // The border at offset 7 was never set, so a style other than none would mean that two kinds
    // share one binding.
    EXPECT_EQ(Property(Ask(r, kSBTraitHasRngBorderObj + 7), kSBPropLineStyle), int32_t(kSHBorderNone));
}

TEST_F(SubObjects, SettingABorderFromAnotherRangesBorderCopiesIt)
{
    SHcRange* a = Range({0, 0, 0, 1, 1, 0});
    SHcRange* b = Range({4, 4, 0, 5, 6, 0});
    Command([&] {
        // Thin + 2 and colour 12 are not what an untouched range has, so finding them on b later
        // proves a copy and not a default.
        SHSetRangeBorder(a, kSHPropTopBorderStyle, kSHBorderThin + 2);
        SHSetRangeBorder(a, kSHPropTopBorderColor, 12);
    });
    SBcSubObject* topA = Ask(a, kSBTraitHasRngBorderObj + 6);
    ASSERT_NE(topA, nullptr);

    // Set b.BorderTop = a.BorderTop: a set of the member with the other object, before b
    // has made its own.
    TKValue given = Fresh();
    // The payload is an untyped integer that is read back as a TKcObject pointer. The cast to that
    // base comes first because a pointer to a derived class need not have the same address as its
    // base.
    TKValueSet(&given, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(topA)), kTKValReference);
    EXPECT_EQ(
        TKCatch([&] { Command([&] { TKSetById(b, 0, kSBTraitHasRngBorderObj + 6, &given, 0); }); }).code, 0u);
    TKValueClear(&given);
    uint32_t style = 0, colour = 0;
    EXPECT_EQ(SHGetRangeBorder(b, kSHPropTopBorderStyle, &style, true), 1u) << "over every top edge of b";
    EXPECT_EQ(style, kSHBorderThin + 2);
    SHGetRangeBorder(b, kSHPropTopBorderColor, &colour, false);
    EXPECT_EQ(colour, 12u);
    SBcSubObject* topB = Ask(b, kSBTraitHasRngBorderObj + 6);
    // The set copies the border's values and does not hand over the object: b still makes a
    // sub-object of its own, which then reads the copied style and colour.
    EXPECT_NE(topB, topA);
    EXPECT_EQ(Property(topB, kSBPropLineStyle), int32_t(kSHBorderThin + 2));
    EXPECT_EQ(Property(topB, kSBPropBorderColor), 12);
    uint32_t bottom = 0;
    SHGetRangeBorder(b, kSHPropBottomBorderStyle, &bottom, true);
    EXPECT_EQ(bottom, kSHBorderNone) << "only the top border is copied";
}

TEST_F(SubObjects, TheFrameColourIsTheDesignerFrameColour)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    SBcSubObject* frame = Ask(r, kSBTraitHasFrameColorObj);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetClassId(), kSBcColorId);
    EXPECT_EQ(Property(frame, kSBPropFrameColor), 239) << "no frame yet";
    TKValue colour = Fresh();
    TKValueSet(&colour, 12, kTKValLong);
    // The colour is written through FrameColor2 and read back through the range's own member and
    // through both ids of the sub-object, which shows that all of them reach one number.
    EXPECT_EQ(TKCatch([&] { Command([&] { frame->SetProperty(kSBPropFrameColor2, &colour); }); }).code, 0u);
    TKValue read = Fresh();
    TKInvokeById(r, 0, kSHPropDesignerFrameColor, &read, 0);
    EXPECT_EQ(TKValueLong(&read), 12);
    TKValueClear(&read);
    EXPECT_EQ(Property(frame, kSBPropFrameColor), 12);
    EXPECT_EQ(Property(frame, kSBPropFrameColor2), 12);
}

TEST_F(SubObjects, ACollectionMakesItsBorderCollectionsAndAMissingClassLeavesTheCellEmpty)
{
    SHcRange* a = Range({0, 0, 0, 0, 2, 0});
    TKcObject* set = TKViewIfaceOf(a)->NewViewSet(0);
    ASSERT_NE(set, nullptr);
    auto* counted = static_cast<TKcRefCountObj*>(set->CastTo(kTKcRefCountObjId));
    counted->AddRef(0);  // the test's hold: the collection goes with its last holder
    // Offsets 0 to 8 are the nine border members. On a collection each gives a colour collection
    // instead of a single range's border object, and asking twice gives the same one.
    for (uint32_t k = 0; k < 9; ++k) {
        SBcSubObject* border = Ask(set, kSBTraitHasRngBorderObj + k);
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->GetClassId(), kSBcHsColorCollId);
        EXPECT_EQ(border->Owner(), set);
        EXPECT_EQ(Ask(set, kSBTraitHasRngBorderObj + k), border);
    }
    counted->Release(0);

    // Without the tool the factory makes nothing: the request fails and the next one tries again.
    SHcRange* r = Range({1, 1, 0, 1, 1, 0});
    TKSetAppToolRegistry(nullptr);
    TKValue v = Fresh();
    EXPECT_EQ(TKCatch([&] { TKInvokeById(r, 0, kSBTraitHasRngBorderObj, &v, 0); }).code, kTKErrNotSupported);
    // The registry is back before the same member of the same range is asked again, so success now
    // shows that the failed request left nothing behind in the cell.
    TKSetAppToolRegistry(&registry_);
    SBcSubObject* outline = Ask(r, kSBTraitHasRngBorderObj);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->GetClassId(), kSBcRngbdrId);
}

TEST_F(SubObjects, TheFontReadsAndSetsTheCellsTextStyleByIdAndUndoPutsItBack)
{
    SHcRange* r = Range({1, 1, 0, 2, 3, 0});
    SBcSubObject* font = Ask(r, kSBTraitHasFontObj);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetClassId(), kSBcFontId);
    EXPECT_EQ(Ask(r, kSBTraitHasFontObj), font);

    TKValue bold = Get(font, kSBPropFontBold);
    EXPECT_EQ(TKValueLong(&bold), 0);
    TKValueClear(&bold);
    TKUndoStep* step = nullptr;
    ASSERT_EQ(Set(font, kSBPropFontBold, 1, kTKValBool, &step), 0u);
    // The font style element is a set of bits: 1 is bold and 2 is italic, so a cell with both
    // holds 3. The mask looks at bold alone.
    for (uint16_t row = 1; row <= 3; ++row) EXPECT_EQ(Element(2, row, kWsmFontStyle) & 1, 1) << row;
    EXPECT_EQ(Element(3, 1, kWsmFontStyle), 0) << "outside the range";
    // Undoing the one step takes the bold off the cells, so the bold is set again below before it
    // is read back through the font.
    TKUndoPerform(step);
    EXPECT_EQ(Element(2, 2, kWsmFontStyle), 0) << "undo takes the bold off again";
    ASSERT_EQ(Set(font, kSBPropFontBold, 1, kTKValBool), 0u);
    bold = Get(font, kSBPropFontBold);
    EXPECT_EQ(TKValueLong(&bold), -1) << "true reads -1";
    TKValueClear(&bold);

    // Size is a number; a set is rounded to the whole points the cells keep.
    TKValue size = Get(font, kSBPropFontSize);
    EXPECT_EQ(size.type, kTKValReal);
    EXPECT_EQ(TKValueReal(&size), 12.0) << "the default style's points";
    TKValueClear(&size);
    const double larger = 13.6;
    // A real is passed by address, so `larger` has to be a variable that outlives the call. The
    // cells keep whole points: 13.6 becomes 14, and the range's own font size member reads the
    // same 14.
    ASSERT_EQ(Set(font, kSBPropFontSize, reinterpret_cast<uintptr_t>(&larger), kTKValReal), 0u);
    EXPECT_EQ(Element(1, 1, kWsmPoints), 14);
    EXPECT_EQ(GetLong(r, kCEFontSize), 14);

    ASSERT_EQ(Set(font, kSBPropFontName, reinterpret_cast<uintptr_t>("DejaVu Serif"), kTKValText), 0u);
    EXPECT_EQ(Face(2, 3), "DejaVu Serif");
    TKValue name = Get(font, kSBPropFontName);
    EXPECT_STREQ(TKValueText(&name), "DejaVu Serif");
    TKValueClear(&name);
    ASSERT_EQ(Set(font, kSBPropFontColorVal, 129, kTKValLong), 0u);
    EXPECT_EQ(Element(1, 2, kWsmTextColor), 129);
    // Property reads the font's own state without a Refresh, so a set by id has to update that
    // state as well as the cells.
    EXPECT_EQ(Property(font, kSBPropFontColorVal), 129) << "the loaded state follows";

    // The members the cells have no room for read as the font says.
    EXPECT_EQ(GetLong(font, kSBPropTextTightness), 0);
    EXPECT_EQ(GetLong(font, kSBPropFontSmallCaps), 0);
}

TEST_F(SubObjects, SettingAFontFromAnotherRangesFontCopiesThatFont)
{
    SHcRange* a = Range({0, 0, 0, 0, 0, 0});
    SHcRange* b = Range({3, 3, 0, 4, 5, 0});
    // Each of the four attributes on a gets a value that differs from the defaults, so one left
    // out of the copy shows up in b.
    ASSERT_EQ(Set(a, kSHPropTextItalic, 1, kTKValBool), 0u);
    ASSERT_EQ(Set(a, kCEFontSize, 18, kTKValLong), 0u);
    ASSERT_EQ(Set(a, kCEFontName, reinterpret_cast<uintptr_t>("DejaVu Sans Mono"), kTKValText), 0u);
    ASSERT_EQ(Set(a, kSHPropTextFGColor, 52, kTKValLong), 0u);
    SBcSubObject* fontA = Ask(a, kSBTraitHasFontObj);
    ASSERT_NE(fontA, nullptr);

    // Set b.Font = a.Font, before b has made its own.
    TKValue given = Fresh();
    TKValueSet(&given, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(fontA)), kTKValReference);
    EXPECT_EQ(TKCatch([&] { Command([&] { TKSetById(b, 0, kSBTraitHasFontObj, &given, 0); }); }).code, 0u);
    TKValueClear(&given);
    // b covers columns 3 and 4 and rows 3 to 5. Each row is checked with two elements read in one
    // column and two in the other, so a copy that stopped at the first column or row would fail.
    for (uint16_t row = 3; row <= 5; ++row) {
        EXPECT_EQ(Element(4, row, kWsmFontStyle), 2) << "italic, not bold";
        EXPECT_EQ(Element(4, row, kWsmPoints), 18);
        EXPECT_EQ(Face(3, row), "DejaVu Sans Mono");
        EXPECT_EQ(Element(3, row, kWsmTextColor), 52);
    }
    EXPECT_EQ(Element(0, 0, kWsmFontStyle), 2) << "a's own font stays";
    SBcSubObject* fontB = Ask(b, kSBTraitHasFontObj);
    EXPECT_NE(fontB, fontA);
    // The font gives a true flag as -1, although the value set on a was 1.
    EXPECT_EQ(GetLong(fontB, kSBPropFontItalic), -1);
}

TEST_F(SubObjects, TheBackgroundReadsAndSetsTheFillAndCopiesAnotherRangesBackground)
{
    SHcRange* a = Range({0, 0, 0, 1, 1, 0});
    SHcRange* b = Range({5, 0, 0, 5, 2, 0});
    SBcSubObject* back = Ask(a, kSBTraitHasBackgrndObj);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetClassId(), kSBcBkgrndId);
    // Before anything is set, the background's colour has to agree with what the first cell's
    // style says, whatever the default fill is.
    EXPECT_EQ(GetLong(back, kSBPropBackColorVal), int32_t(Element(0, 0, kWsmFillColor)));

    ASSERT_EQ(Set(back, kSBPropPattern, 3, kTKValLong), 0u);
    ASSERT_EQ(Set(back, kSBPropBorderColor, 12, kTKValLong), 0u);  // ColorVal
    ASSERT_EQ(Set(back, kSBPropBackColorVal, 88, kTKValLong), 0u);
    EXPECT_EQ(Element(1, 1, kWsmFillPattern), 3);
    // The names cross here: the background's kSBPropBorderColor is the range's foreground fill
    // colour and lands in kWsmFillBack, while its back colour lands in kWsmFillColor. Swapping the
    // two would exchange 12 and 88.
    EXPECT_EQ(Element(1, 1, kWsmFillBack), 12) << "FillFGColor";
    EXPECT_EQ(Element(1, 1, kWsmFillColor), 88) << "FillBGColor";
    EXPECT_EQ(GetLong(a, kSHPropFillBGColor), 88);
    EXPECT_EQ(GetLong(back, kSBPropPattern), 3);

    TKValue given = Fresh();
    TKValueSet(&given, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(back)), kTKValReference);
    EXPECT_EQ(TKCatch([&] { Command([&] { TKSetById(b, 0, kSBTraitHasBackgrndObj, &given, 0); }); }).code,
              0u);
    TKValueClear(&given);
    // Column 5, row 2 is the last cell of b, so the copy has to reach the far end of the range.
    EXPECT_EQ(Element(5, 2, kWsmFillPattern), 3);
    EXPECT_EQ(Element(5, 2, kWsmFillBack), 12);
    EXPECT_EQ(Element(5, 2, kWsmFillColor), 88);
}

TEST_F(SubObjects, ACollectionsFontSetsEveryRangeAndReadsMixed)
{
    // The collection holds its ranges: they go with it.
    const uint16_t ea[6] = {0, 0, 0, 0, 1, 0}, eb[6] = {3, 5, 0, 3, 5, 0};
    SHcRange* a = SHRangeOver(doc_, ea, 0);
    SHcRange* b = SHRangeOver(doc_, eb, 0);
    TKcObject* set = TKViewIfaceOf(a)->NewViewSet(0);
    ASSERT_NE(set, nullptr);
    auto* members = static_cast<TKcViewSetMemberPart*>(set->CastTo(kTKTraitViewSetMembers));
    members->Add(a, 0);
    members->Add(b, 0);
    auto* counted = static_cast<TKcRefCountObj*>(set->CastTo(kTKcRefCountObjId));
    // The test takes its own hold and gives it up at the end. The font is used in between, so the
    // collection must not go earlier.
    counted->AddRef(0);
    SBcSubObject* font = Ask(set, kSBTraitHasFontObj);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetClassId(), kSBcHsFontClrCollId);

    ASSERT_EQ(Set(font, kSBPropFontBold, 1, kTKValBool), 0u);
    EXPECT_EQ(Element(0, 1, kWsmFontStyle), 1);
    EXPECT_EQ(Element(3, 5, kWsmFontStyle), 1);
    EXPECT_EQ(Element(1, 1, kWsmFontStyle), 0);
    // Only b changes, so the sizes are now 12 in a and 20 in b. A read then gives the first
    // range's 12 and marks the value as mixed.
    ASSERT_EQ(Set(b, kCEFontSize, 20, kTKValLong), 0u);
    TKValue size = Get(font, kSBPropFontSize);
    EXPECT_EQ(TKValueReal(&size), 12.0) << "the first range's";
    EXPECT_TRUE(size.flags & kTKValMixed) << "the ranges' sizes differ";
    TKValueClear(&size);
    counted->Release(0);
}

// The range's text-style part itself: a face bit set over cells of different faces keeps each
// cell's other bits; plain clears them; a property no element holds is refused.
TEST_F(SubObjects, AFaceBitOverMixedCellsKeepsTheirOtherBits)
{
    SHcRange* italic = Range({1, 0, 0, 1, 0, 0});
    // The block is columns 0 to 2 by rows 0 to 1, six cells, and only the one at column 1, row 0
    // is italic. Bold therefore reads as a plain 0, while italic reads as mixed.
    SHcRange* block = Range({0, 0, 0, 2, 1, 0});
    ASSERT_EQ(Set(italic, kSHPropTextItalic, 1, kTKValBool), 0u);
    TKValue read = Get(block, kSHPropTextBold);
    EXPECT_EQ(TKValueLong(&read), 0);
    TKValueClear(&read);
    read = Get(block, kSHPropTextItalic);
    EXPECT_TRUE(read.flags & kTKValMixed);
    TKValueClear(&read);

    ASSERT_EQ(Set(block, kSHPropTextBold, 1, kTKValBool), 0u);
    EXPECT_EQ(Element(0, 0, kWsmFontStyle), 1);
    // Setting bold adds bit 1 to what each cell has: 0 becomes 1, and the italic cell goes from 2
    // to 3. Writing one whole style to the block would lose the italic.
    EXPECT_EQ(Element(1, 0, kWsmFontStyle), 3) << "bold and still italic";
    EXPECT_EQ(Element(2, 1, kWsmFontStyle), 1);
    // The range's own member reads true as 1, unlike the font sub-object, which gives -1 for the
    // same cells.
    EXPECT_EQ(GetLong(block, kSHPropTextBold), 1);
    // Setting kCEFontOption to 1 means plain: both bits go, so the italic cell drops from 3 to 0,
    // and the member then reads 1 because no bit is left.
    ASSERT_EQ(Set(block, kCEFontOption, 1, kTKValBool), 0u);
    EXPECT_EQ(Element(1, 0, kWsmFontStyle), 0);
    EXPECT_EQ(GetLong(block, kCEFontOption), 1);
    EXPECT_EQ(Set(block, 0x01000A10, 1, kTKValBool), kTKErrBadProperty)
        << "TextDoubleUnder: no element holds it";
}

// The colour objects a background, border or font holds: one object per member, reading its
// palette entry from the owner and writing the nearest entry back.
TEST_F(SubObjects, HeldColoursReadThePaletteAndWriteTheOwnersColour)
{
    SHcRange* r = Range({0, 0, 0, 1, 0, 0});
    SBcSubObject* back = Ask(r, kSBTraitHasBackgrndObj);
    ASSERT_NE(back, nullptr);
    TKValue v = Get(back, kSBPropBackColor);
    auto* colour = reinterpret_cast<TKcObject*>(v.payload);
    // The pointer is kept after its value is cleared. The background holds the colour object,
    // which the second read below confirms by giving the same address.
    TKValueClear(&v);
    ASSERT_NE(colour, nullptr);
    v = Get(back, kSBPropBackColor);
    EXPECT_EQ(reinterpret_cast<TKcObject*>(v.payload), colour) << "the same object twice";
    TKValueClear(&v);

    ASSERT_EQ(Set(r, kSHPropFillBGColor, 52, kTKValLong), 0u);
    EXPECT_EQ(GetLong(colour, kSBPropRed), 65) << "entry 52 is 41FF32";
    // The ids after kSBPropRed are green and blue. 0x41FF32 splits into 0x41 = 65, 0xFF = 255 and
    // 0x32 = 50, and kSBPropRGB packs them with red in the high byte.
    EXPECT_EQ(GetLong(colour, kSBPropRed + 1), 255);
    EXPECT_EQ(GetLong(colour, kSBPropRed + 2), 50);
    EXPECT_EQ(GetLong(colour, kSBPropRGB), 0x41FF32);
    EXPECT_EQ(Set(colour, kSBPropRed, 7, kTKValLong), 0u) << "a part is not set, and nothing is raised";
    EXPECT_EQ(GetLong(colour, kSBPropRed), 65);

    // RGB values take the nearest entry: white is 0 (not 15), black 239, FE0000 is 129.
    for (auto [rgb, index] : {std::pair{0xFFFFFFu, 0}, {0u, 239}, {0xFE0000u, 129}}) {
        ASSERT_EQ(Set(colour, kSBPropRGB, rgb, kTKValLong), 0u);
        // Column 1 is the last cell of r, so the colour written through the held object has to
        // cover the range and not just its first cell.
        EXPECT_EQ(Element(1, 0, kWsmFillColor), index) << std::hex << rgb;
        EXPECT_EQ(GetLong(colour, kSBPropColorIndex), index);
    }

    // A border's colour set from another border's copies its index; the object stays.
    SHcRange* other = Range({4, 4, 0, 4, 4, 0});
    Command([&] { SHSetRangeBorder(other, kSHPropTopBorderColor, 88); });
    SBcSubObject* topA = Ask(r, kSBTraitHasRngBorderObj + 6);
    SBcSubObject* topB = Ask(other, kSBTraitHasRngBorderObj + 6);
    v = Get(topA, kSBPropColor);
    auto* colourA = reinterpret_cast<TKcObject*>(v.payload);
    TKValueClear(&v);
    TKValue given = Get(topB, kSBPropColor);
    // The value given is the other border's colour object, yet only its index 88 is taken over.
    // The border goes on holding its own colour object, as the comparison with `colourA` shows.
    EXPECT_EQ(TKCatch([&] { Command([&] { TKSetById(topA, 0, kSBPropColor, &given, 0); }); }).code, 0u);
    TKValueClear(&given);
    uint32_t line = 0;
    SHGetRangeBorder(r, kSHPropTopBorderColor, &line, false);
    EXPECT_EQ(line, 88u);
    v = Get(topA, kSBPropColor);
    EXPECT_EQ(reinterpret_cast<TKcObject*>(v.payload), colourA);
    TKValueClear(&v);

    // A font's FontColor and OldFontColor are one object, bound to the text colour.
    SBcSubObject* font = Ask(r, kSBTraitHasFontObj);
    v = Get(font, kSBPropFontColor);
    auto* fontColour = reinterpret_cast<TKcObject*>(v.payload);
    TKValueClear(&v);
    v = Get(font, kSBPropOldFontColor);
    EXPECT_EQ(reinterpret_cast<TKcObject*>(v.payload), fontColour);
    TKValueClear(&v);
    // The set goes through the colour object alone, yet the cell's text colour changes: the object
    // writes to the font's owner and keeps no separate colour.
    ASSERT_EQ(Set(fontColour, kSBPropColorIndex, 129, kTKValLong), 0u);
    EXPECT_EQ(Element(0, 0, kWsmTextColor), 129);

    // The frame-colour object reads its index by id.
    SBcSubObject* frame = Ask(r, kSBTraitHasFrameColorObj);
    EXPECT_EQ(GetLong(frame, kSBPropFrameColor), 239) << "no frame";
}

// An owner of a fill with the OLE class tag of a kind of drawn object, keeping what is set.
class FillOwner final : public TKcSafeObj {
public:
    explicit FillOwner(uint32_t tag) : tag_(tag) { TKConstructed(this, 0); }
    uint32_t GetOleClassTag() override { return tag_; }
    void* CastTo(TKClassId id) override
    {
        // The cast to TKcMemberIface comes before the result turns into void*, because the caller
        // casts back to that type and needs exactly that address.
        if (id == kTKIfaceObjects) return static_cast<TKcMemberIface*>(&part_);
        return TKcSafeObj::CastTo(id);
    }
    std::map<uint32_t, uintptr_t> fill;

private:
    class Part final : public TKcMemberIface {
    public:
        explicit Part(FillOwner* owner) : owner_(owner) {}
        // A set stores the raw payload whatever its type, and a get hands it back as a long. Calls
        // for any other reason do nothing.
        void Invoke(TKMemberCall& call) override
        {
            if (call.reason == kTKCallSet) owner_->fill[call.id] = call.value->payload;
            if (call.reason != kTKCallGet) return;
            TKValueClear(call.value);
            // Reading an id that was never set adds it to the map with 0, so such a read would
            // also show in a comparison of the whole map.
            TKValueSet(call.value, owner_->fill[call.id], kTKValLong);
        }

    private:
        FillOwner* owner_;
    };
    uint32_t tag_;
    Part part_{this};
};

TEST_F(SubObjects, ABackgroundRevertsADrawnShapesFillOnly)
{
    struct Case {
        const char* name;
        uint32_t tag;
        std::map<uint32_t, uintptr_t> after;
    };
    const std::map<uint32_t, uintptr_t> before = {
        {kSHPropFillPattern, 3}, {kSHPropFillFGColor, 12}, {kSHPropFillBGColor, 88}};
    // Reverting gives pattern 0, foreground 239 and background 0. All three differ from the 3, 12
    // and 88 set before, so a member that was skipped is noticed.
    const std::map<uint32_t, uintptr_t> reverted = {
        {kSHPropFillPattern, 0}, {kSHPropFillFGColor, 239}, {kSHPropFillBGColor, 0}};
    const Case cases[] = {
        {"a rectangle", 0x29130012, reverted},
        {"an ellipse", 0x29130014, reverted},
        {"another kind", 0x29130011, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* owner = new (kTKAllocUnmanaged, kTKGeneralPool) FillOwner(c.tag);
        owner->fill = before;
        // The background is made straight from the tool with the stand-alone owner, so no range or
        // cell takes part and the owner's class tag alone tells the cases apart.
        TKcObject* back = tool_->CreateObjectEx(kSBcBkgrndId, owner, nullptr, nullptr, kTKCreatePlain, 0);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(
            TKCatch([&] {
                Command([&] { TKExecuteCommand(back, nullptr, kSBCmdRevertToStyle, nullptr, 0, 0, 0); });
            }).code,
            0u);
        // The whole map is compared, so a member written beyond the three fill members would fail
        // too. For the third tag the command has to succeed and change nothing.
        EXPECT_EQ(owner->fill, c.after);
        // The background was created for this owner, so it is deleted first, while the owner still
        // exists.
        delete back;
        delete owner;
    }
}

}  // namespace
