// Named styles from a range: a style takes the first cell's text style, format code and edges
// (the right one from the neighbour's left edge) and other ranges take it by name; names are
// checked and refused with their codes and the argument marked; a redefinition is undone and
// the style's cells drawn again; the definer of the file filters allows duplicates; a range's
// own formatting thrown away.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32module.h"
#include "resources/sheetstringids.h"
#include "sheet/range/shrangenamedstyle.h"
#include "testsupport/formula/english_texts.h"
#include "testsupport/range/format_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Hears the style layer's notices.
struct Listener final : TKcListenIface {
    TKcObject* GetNamedObject() override { return nullptr; }
    // Every code is kept in the order it arrives, repeats included, and the reply of 0 is the same
    // for all of them. The sender and the payload are dropped, so a test can ask which notices
    // came but not what they carried.
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t) override
    {
        codes.push_back(code);
        return 0;
    }
    std::vector<uint32_t> codes;
};

// Each test starts with the English texts attached and with B2 already formatted, so B2 is the
// cell that styles are defined from, while cells further out serve as plain ones.
class NamedStyle : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        // The main module is shared state outside the fixture. It is remembered before being
        // replaced so that TearDown can put the same one back.
        previousMain_ = TKGetMainModule();
        TKSetMainModule(texts_);
        // B2: background 95, a currency format, lines above and left; C2 a line on its left.
        SetElement(SHBlock(0, 1, 1, 0, 1, 1), kWsmFillColor, 95);
        Command([&] { SetFormat(1, 1, 0xFFFF007F, 0x22); });
        // One boxed cell is enough to fill all four edges of a style: its right line is read from
        // C2's left edge and its bottom line from B3's top edge.
        Box(1, 1, 1, 1);
    }
    void TearDown() override
    {
        TKSetMainModule(previousMain_);
        FormatTest::TearDown();
    }
    // Runs a method of text arguments: 0 or the code; the arguments' flags into flags.
    template <typename F>
    uint32_t Call(F&& method, std::initializer_list<const char*> texts, uint8_t* flags = nullptr)
    {
        // Sized once before the loop, so the records do not move while strings are put into them
        // and the method gets one contiguous array.
        std::vector<TKValue> args(texts.size());
        size_t i = 0;
        for (const char* t : texts) {
            TKValueInitRecord(&args[i]);
            TKValueSetString(&args[i++], t, 0);
        }
        // The method runs on first_, so a test must point first_ at a range before it uses Call.
        // Try turns a raised code into the return value, with 0 for success.
        uint32_t code = Try([&] { method(first_, args.data(), uint32_t(args.size())); });
        for (size_t k = 0; k < args.size(); ++k) {
            // The flags are copied out before the record is cleared, because the mark on a refused
            // argument lives in the record itself. The caller's buffer needs a place for each
            // text, two for a rename.
            if (flags) flags[k] = args[k].flags;
            TKValueClear(&args[k]);
        }
        return code;
    }
    SHNamedStyle* Entry(const char* name)
    {
        // An index of 0 or below counts as not found, so callers can test for a missing style with
        // nullptr.
        int32_t index = cadb_->namedStyles->FindByName(name);
        return index > 0 ? cadb_->namedStyles->Entry(uint32_t(index)) : nullptr;
    }

    uint32_t texts_ = 0, previousMain_ = 0;
    SHcRange* first_ = nullptr;
};

TEST_F(NamedStyle, AStyleTakesTheFirstCellsLookAndOtherRangesTakeItByName)
{
    // Corners are given as column, row and sheet, so this is B2:D4. B2 alone has the look checked
    // below, which shows that the first cell decides.
    first_ = Range({1, 1, 0, 3, 3, 0});
    ASSERT_EQ(Call(SHRangeDefineNamedStyle, {"Total"}), 0u);
    SHNamedStyle* e = Entry("Total");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(WSMElemQuery(cadb_->namedStyles->manager, e->styleId, kWsmFillColor), 95);
    // The masks differ on purpose in bit 0x800: the left one keeps it and the right one drops it.
    // The two sides can therefore be equal only if the stored code has that bit clear, whatever
    // the cell holds.
    EXPECT_EQ(e->formatCode & 0xFFFF0FFF, FormatAt(1, 1) & 0xFFFF07FF);
    EXPECT_EQ(e->border[0], 0x1EFu) << "top: thin, colour 239";
    EXPECT_EQ(e->border[1], 0x1EFu) << "left";
    EXPECT_EQ(e->border[3], 0x1EFu) << "right, from C2's left edge";
    EXPECT_EQ(e->border[2], 0x1EFu) << "bottom, from B3's top edge";
    // A cell without lines gives edges of no line in the default colour.
    first_ = Range({5, 5, 0, 5, 5, 0});
    ASSERT_EQ(Call(SHRangeDefineNamedStyle, {"Plain"}), 0u);
    EXPECT_EQ(Entry("Plain")->border[0], 0xEFu);

    TKValue name;
    TKValueInitRecord(&name);
    TKValueSetString(&name, "Total", 0);
    SHcRange* other = Range({4, 0, 0, 4, 0, 0});
    ASSERT_EQ(Try([&] { SHRangeDimSetProperty(other, &name, kSHPropStyleName, kSHModeSet); }), 0u);
    TKValueClear(&name);
    // E1 was never formatted directly, so agreement under the mask that SetUp wrote B2 with can
    // come only from the style.
    EXPECT_EQ(FormatAt(4, 0) & 0xFFFF007F, FormatAt(1, 1) & 0xFFFF007F);
}

TEST_F(NamedStyle, TheChoicesOfAStyleNameAreTheNamedStyles)
{
    first_ = Range({1, 1, 0, 1, 1, 0});
    ASSERT_EQ(Call(SHRangeDefineNamedStyle, {"Total"}), 0u);
    auto names = [&](uint32_t id) {
        TKValue v;
        TKValueInitRecord(&v);
        SHRangeDimSetProperty(first_, &v, id, kSHModeList);
        std::string out;
        // In list mode the payload points to a collection. A null one gives an empty text, and the
        // names are copied into out before the value is cleared.
        auto* list = reinterpret_cast<TKCollection*>(v.payload);
        for (uint32_t i = 0; list && i < list->Count(); ++i)
            out += std::string(list->Item(int32_t(i))->name) + ";";
        TKValueClear(&v);
        return out;
    };
    EXPECT_EQ(names(kSHPropStyleName), "Default;Total;") << "the default style's name among them";
    EXPECT_EQ(names(kSHPropStyleNameNamed), "Total;");
}

TEST_F(NamedStyle, NamesAreCheckedAndRefused)
{
    first_ = Range({1, 1, 0, 1, 1, 0});
    ASSERT_EQ(Call(SHRangeDefineNamedStyle, {"Total"}), 0u);
    // These two lengths sit on either side of the limit: 64 characters are accepted and 65 are
    // refused with the same code as an empty name.
    const std::string n64(64, 'n'), n65(65, 'n');
    uint8_t flags[2] = {};
    EXPECT_EQ(Call(SHRangeDefineNamedStyle, {"Total"}, flags), uint32_t(kSHErrStyleExists));
    // Bit 0x10 is the mark on the refused argument. Call builds new records each time, so a mark
    // cannot carry over from an earlier call.
    EXPECT_EQ(flags[0] & 0x10, 0x10);
    EXPECT_EQ(Call(SHRangeDefineNamedStyle, {"Default"}), uint32_t(kSHErrStyleExists));
    EXPECT_EQ(Call(SHRangeDefineNamedStyle, {""}), uint32_t(kSHErrStyleName));
    EXPECT_EQ(Call(SHRangeDefineNamedStyle, {n65.c_str()}, flags), uint32_t(kSHErrStyleName));
    EXPECT_EQ(flags[0] & 0x10, 0x10);
    EXPECT_EQ(Call(SHRangeDefineNamedStyle, {n64.c_str()}), 0u);
    EXPECT_EQ(Call(SHRangeModifyNamedStyle, {"Nothing"}), uint32_t(kSHErrNoSuchStyle));
    // The default style's name counts as taken when a style is defined, yet here it is answered as
    // no such style, because it cannot be modified by name.
    EXPECT_EQ(Call(SHRangeModifyNamedStyle, {"Default"}), uint32_t(kSHErrNoSuchStyle));
    EXPECT_EQ(Call(SHRangeRenameNamedStyle, {"Default", "Free"}, flags), uint32_t(kSHErrNoSuchStyle));
    // For a rename the mark is looked for on the second argument, which is why flags has two
    // places.
    EXPECT_EQ(flags[1] & 0x10, 0x10);
    // A new name equal to the style's own current name is refused as well; there is no exception
    // for renaming a style to itself.
    EXPECT_EQ(Call(SHRangeRenameNamedStyle, {"Total", "Total"}), uint32_t(kSHErrStyleExists));
    EXPECT_EQ(Call(SHRangeRenameNamedStyle, {"Total", "Sum"}), 0u);
    EXPECT_EQ(Entry("Total"), nullptr);
    EXPECT_NE(Entry("Sum"), nullptr);
    // Bit 0x100 of the book's flags locks the layout. The checks under it are EXPECTs, which do
    // not leave the test, so the line that clears the bit is reached.
    book_->flags |= 0x100;
    EXPECT_EQ(Call(SHRangeDefineNamedStyle, {"Locked"}), uint32_t(kSHErrReadOnly));
    EXPECT_EQ(Try([&] { SHRangeRevertToNamedStyle(first_); }), uint32_t(kSHErrReadOnly));
    book_->flags &= ~0x100u;
}

TEST_F(NamedStyle, ARedefinitionIsUndone)
{
    first_ = Range({1, 1, 0, 1, 1, 0});
    ASSERT_EQ(Call(SHRangeDefineNamedStyle, {"Total"}), 0u);
    // This pointer is read again after the redefinition and after the undo, so the test also
    // relies on the entry being changed in place.
    SHNamedStyle* e = Entry("Total");
    const WSMID before = e->styleId;
    const uint32_t format = e->formatCode;
    first_ = Range({6, 6, 0, 6, 6, 0});
    TKUndoStep* step = nullptr;
    uint32_t code = Try(
        [&] {
            TKValue arg;
            TKValueInitRecord(&arg);
            TKValueSetString(&arg, "Total", 0);
            // Called directly and not through Call, because Call has no way to hand out the undo
            // step.
            SHRangeModifyNamedStyle(first_, &arg, 1);
            TKValueClear(&arg);
        },
        &step);
    ASSERT_EQ(code, 0u);
    EXPECT_NE(e->formatCode, format);
    EXPECT_EQ(e->border[0], 0xEFu);
    // Undo also redraws the cells that follow the style.
    Listener drawn;
    // Linked only after the redefinition, so the notices collected come from the undo alone. The
    // link is removed right after it, since the listener is a local object.
    cadb_->styleLayer->AddLink(&drawn, 0, 0);
    TKUndoPerform(step);
    cadb_->styleLayer->RemoveLinksTo(&drawn, kTKAnyCode, 0);
    EXPECT_EQ(e->styleId, before);
    EXPECT_EQ(e->formatCode, format);
    EXPECT_EQ(e->border[0], 0x1EFu);
    EXPECT_NE(std::find(drawn.codes.begin(), drawn.codes.end(), uint32_t(kSHNoticeBlock)), drawn.codes.end());
}

TEST_F(NamedStyle, TheTraitsMethodsByIdDefineAndDeleteAStyle)
{
    SHRangeRegisterMembers();
    // A destructor does the unregistering because a failed ASSERT returns from the test at once
    // and would skip a plain call at the end.
    struct Unregister {
        ~Unregister() { SHRangeUnregisterMembers(); }
    } unregister;
    first_ = Range({1, 1, 0, 1, 1, 0});
    // Wraps the dispatcher in the shape Call expects, so that calls by id get the same argument
    // records and code capture as direct ones.
    auto byId = [&](uint32_t id, std::initializer_list<const char*> texts) {
        return Call([&](SHcRange* r, TKValue* args,
                        uint32_t count) { TKExecuteCommand(r, nullptr, id, args, count, 0, 0); },
                    texts);
    };
    ASSERT_EQ(byId(kSHMethodDefineNamedStyleX, {"Total"}), 0u);
    ASSERT_NE(Entry("Total"), nullptr);
    ASSERT_EQ(byId(kSHMethodRenameNamedStyleX, {"Total", "Sum"}), 0u);
    ASSERT_NE(Entry("Sum"), nullptr);
    uint16_t length = 0;
    const char* standard = TKLoadString(kStrDefaultStyleName, &length);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(byId(kSHMethodDeleteNamedStyleX, {standard}), uint32_t(kSHErrNoSuchStyle))
        << "the default style";
    // The loaded text is released only after its last use as an argument.
    TKResourceRelease(standard);
    EXPECT_EQ(byId(kSHMethodDeleteNamedStyleX, {"Nothing"}), uint32_t(kSHErrNoSuchStyle));
    book_->flags |= 0x100;
    EXPECT_EQ(byId(kSHMethodDeleteNamedStyleX, {"Sum"}), uint32_t(kSHErrReadOnly));
    book_->flags &= ~0x100u;
    ASSERT_NE(Entry("Sum"), nullptr);
    TKUndoStep* step = nullptr;
    ASSERT_EQ(Try(
                  [&] {
                      TKValue arg;
                      TKValueInitRecord(&arg);
                      TKValueSetString(&arg, "Sum", 0);
                      TKExecuteCommand(first_, nullptr, kSHMethodDeleteNamedStyleX, &arg, 1, 0, 0);
                      TKValueClear(&arg);
                  },
                  &step),
              0u);
    EXPECT_EQ(Entry("Sum"), nullptr);
    TKUndoPerform(step);
    EXPECT_NE(Entry("Sum"), nullptr) << "undone";
}

TEST_F(NamedStyle, TheFilterDefinerAllowsDuplicates)
{
    first_ = Range({0, 0, 0, 0, 0, 0});
    const uint32_t edges[4] = {0x2A0, 0, 0x3A0, 0};  // top, left, right, bottom
    uint32_t a = 0, b = 0;
    Command([&] {
        a = SHDefineNamedStyle(first_, "Twin", WSM_DEFAULT, 0x822, edges);
        // No edges are passed this time, and the name is already taken by the first call, which
        // the by-name method would refuse.
        b = SHDefineNamedStyle(first_, "Twin", WSM_DEFAULT, 0x22, nullptr);
    });
    EXPECT_NE(a, b);
    // Both entries have the same name, so only the returned index can tell them apart; a search by
    // name would not say which was found.
    SHNamedStyle* e = cadb_->namedStyles->Entry(a);
    // Defined with 0x822 and stored as 0x22: bit 0x800 is dropped on the way in.
    EXPECT_EQ(e->formatCode, 0x22u);
    EXPECT_EQ(e->border[0], 0x2A0u);
    // The input lists right before bottom, the entry bottom before right, so 0x3A0 moves from
    // index 2 to index 3.
    EXPECT_EQ(e->border[3], 0x3A0u) << "the record's third edge is the right one";
}

TEST_F(NamedStyle, OwnFormattingIsThrownAway)
{
    first_ = Range({1, 1, 0, 1, 1, 0});
    ASSERT_EQ(Call(SHRangeDefineNamedStyle, {"Total"}), 0u);
    SHcRange* block = Range({3, 3, 0, 4, 4, 0});
    TKValue name;
    TKValueInitRecord(&name);
    TKValueSetString(&name, "Total", 0);
    ASSERT_EQ(Try([&] { SHRangeDimSetProperty(block, &name, kSHPropStyleName, kSHModeSet); }), 0u);
    TKValueClear(&name);
    // Own background, format bit and box are laid over the style only after it is applied, so the
    // revert has something to remove from each.
    SetElement(SHBlock(0, 3, 3, 0, 4, 4), kWsmFillColor, 36);
    Command([&] { SetFormat(4, 4, 0x200, 0x200); });
    Box(3, 3, 4, 4);
    ASSERT_EQ(Try([&] { SHRangeRevertToNamedStyle(block); }), 0u);
    EXPECT_NE(Element(4, 4, kWsmFillColor), 36) << "the own background goes";
    EXPECT_EQ(FormatAt(4, 4) & 0xFFFF007F, FormatAt(1, 1) & 0xFFFF007F) << "the named style's format";
    // A right edge is held as the left edge of the next column, so the right side of D4:E5 is read
    // at column 5, in F. The 1 is the line part of the style's 0x1EF.
    EXPECT_EQ(Line('L', 5, 3), 1u) << "the named style's right edge";

    SetElement(SHBlock(0, 3, 3, 0, 4, 4), kWsmFillColor, 36);
    Box(3, 3, 4, 4);
    ASSERT_EQ(Try([&] { SHRangeStyleFontReset(block); }), 0u);
    EXPECT_NE(Element(3, 3, kWsmFillColor), 36);
    EXPECT_EQ(Line('L', 5, 3), 0u) << "the line right of the range goes too";
    EXPECT_EQ(Line('T', 4, 5), 0u);
}

}  // namespace
