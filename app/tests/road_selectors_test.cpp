// The edit line's lists as a person meets them: the @function list offers every @function with
// its arguments, the favourites stay in the preferences as function numbers, and the names and
// functions buttons drop their popups whose choice lands in the entry.
#include "road_dialog_steps.h"
#include "road_fixture.h"

#include "core/formula/fmfunctions.h"
#include "dialogs/dialogs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32listbox.h"
#include "sheet/views/sheditconsole.h"
#include "sheet/views/shtool.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every @function a person can call: the rows with a body but those the interpreter's dispatch
// handles itself, and the conditional, which the interpreter runs.
std::set<uint32_t> CallableNumbers()
{
    // One table row cut down to what the set needs. The flag is false where the table gives
    // AtUnassigned as the function's body.
    struct Row {
        uint32_t number;
        bool body;
    };
// The body argument is only turned into text, never called or named as code, so the functions in
// the table need no declaration here. The same macro shapes both included tables, which is why it
// is undefined only after the second.
#define FM_FUNCTION(number, name, args, traits, widened, body, ...) \
    {number, std::string_view(#body) != "AtUnassigned"},
    static constexpr Row rows[] = {
#include "core/formula/fmfunctions.def"
    };
    static constexpr Row dispatched[] = {
#include "core/formula/functions/dispatch.def"
    };
#undef FM_FUNCTION
    // The conditional is put in by hand and skipped by the erasing loop below, so it stays in the
    // set whatever its own rows say.
    std::set<uint32_t> numbers{kFMOpIf};
    // Inserting comes before erasing: a number that has a body and is also in the dispatch table
    // has to end up outside the set.
    for (const Row& r : rows)
        if (r.body) numbers.insert(r.number);
    for (const Row& r : dispatched)
        if (r.number != kFMOpIf) numbers.erase(r.number);
    return numbers;
}

// Copies a list into name and value pairs in list order, so that tests can compare it whole. A
// null list gives an empty vector, because the loop condition tests the pointer first.
std::vector<std::pair<std::string, int32_t>> Entries(const TKCollection* list)
{
    std::vector<std::pair<std::string, int32_t>> entries;
    for (int32_t i = 0; list && i < int32_t(list->Count()); ++i)
        entries.emplace_back(TKCollectionGetName(list, i), TKCollectionGetValue(list, i));
    return entries;
}

class RoadSelectors : public RoadTest {
protected:
    // The favourites as the preference holds them: the stored numbers.
    std::vector<int32_t> StoredFavourites()
    {
        // The preference's payload is read as a pointer to a collection. The numbers are copied
        // out before the value is cleared, so the result does not depend on how long that
        // collection lives.
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(app, 0, kVRDFavourites, &value);
        std::vector<int32_t> codes;
        for (const auto& e : Entries(reinterpret_cast<const TKCollection*>(value.payload)))
            codes.push_back(e.second);
        TKValueClear(&value);
        return codes;
    }
    // The list box of the popup on the screen, or 0.
    static HWND PopupList()
    {
        // The desktop's children come in Z order, topmost first, so with several visible popup
        // hosts the front one is taken. Its first child is taken to be the list box.
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char name[32] = {};
            GetClassNameA(w, name, sizeof name);
            if (std::string(name) == "TKQPopupHost" && IsWindowVisible(w)) return GetWindow(w, GW_CHILD);
        }
        return 0;
    }
    // A click on the entry of the popup's list that reads the text.
    bool PickInPopup(const std::string& text)
    {
        HWND list = PopupList();
        // LB_FINDSTRING started at -1 searches from the top and matches a beginning without regard
        // to case, so "SUM" also finds an entry reading "SUM(list;...)". A text not found gives
        // LB_ERR, which is -1, the same value used here for no popup, and both end in false.
        const LRESULT at = list ? SendMessageA(list, LB_FINDSTRING, WPARAM(-1), LPARAM(text.c_str())) : -1;
        if (at < 0) return false;
        RECT r{};
        SendMessageA(list, LB_GETITEMRECT, WPARAM(at), LPARAM(&r));
        Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Turn();
        return true;
    }
    // Edit > Range Names... names B2..D4 in the active workbook.
    void NameTheRange(const char* name = "Sales")
    {
        // The steps are queued before Alt+E because they are played while the menu and the dialog
        // have control. Their order is the order of use: the menu letter, the name, the range,
        // then the button with id 1, which is IDOK.
        W32QueueModalAction([](HWND) { W32InputText("n"); });
        for (const Step& s :
             {TypeInto(kDLGRangeNameText, name), TypeInto(kDLGRangeNameRange, "B2..D4"), Press(1)})
            W32QueueModalAction(s);
        Stroke('E', true);
        Turn();
    }
    // The texts of the go-to-document dialog's documents, taken while it is open.
    static Step ListDocuments(std::vector<std::string>& listed)
    {
        // The step keeps a reference to the caller's vector and fills it when the dialog runs, so
        // the vector has to outlive the queued step and is empty until then.
        return [&listed](HWND dialog) {
            HWND documents = GetDlgItem(dialog, kDLGGoToDocumentList);
            const LRESULT count = SendMessageA(documents, LB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                char text[256] = {};
                SendMessageA(documents, LB_GETTEXT, WPARAM(i), LPARAM(text));
                listed.emplace_back(text);
            }
        };
    }
    // The text of the entry being typed, "(none)" without one.
    std::string EntryText()
    {
        // No tool, no edit target and a target that is not a TKcWindow all give "(none)", since
        // dynamic_cast of a null pointer is null as well.
        SheetToolBase* tool = SHGetSheetTool();
        auto* field = tool ? dynamic_cast<TKcWindow*>(tool->editTarget) : nullptr;
        return field ? WindowText(field) : "(none)";
    }
    void PressConsoleButton(uint32_t button)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the lines after
        // the call still run.
        SHcEditConsole* console = EditConsole();
        ASSERT_NE(console, nullptr);
        const TKLayoutRect& r = console->buttonRects[button];
        Click(console->nativeWindow, r.x + r.width / 2, r.y + r.height / 2);
    }
};

TEST_F(RoadSelectors, TheListOffersEveryCallableFunctionOnceWithItsArguments)
{
    ASSERT_TRUE(Start());
    // Category 0 is the full list; the categories from 1 up divide the same functions among
    // themselves.
    const std::span<const uint32_t> all = DLGFunctionCategory(0);
    std::set<uint32_t> numbers;
    for (uint32_t entry : all) {
        const uint32_t number = DLGFunctionNumber(entry);
        EXPECT_TRUE(numbers.insert(number).second) << number << " twice";
        const FMFunctionRow* row = FMFunctionRowOf(number);
        ASSERT_NE(row, nullptr) << number;
        EXPECT_EQ(DLGFunctionText(entry, false), row->name + DLGFunctionTemplate(number));
        EXPECT_EQ(DLGFunctionText(entry, true), "@" + DLGFunctionText(entry, false));
    }
    std::vector<uint32_t> missing, extra;
    const std::set<uint32_t> callable = CallableNumbers();
    // set_difference needs sorted input, which std::set provides. Taking the difference both ways
    // shows which numbers are wrong, where a plain comparison would only say that the sets differ.
    std::set_difference(callable.begin(), callable.end(), numbers.begin(), numbers.end(),
                        std::back_inserter(missing));
    std::set_difference(numbers.begin(), numbers.end(), callable.begin(), callable.end(),
                        std::back_inserter(extra));
    EXPECT_EQ(missing, std::vector<uint32_t>{}) << "not offered";
    EXPECT_EQ(extra, std::vector<uint32_t>{}) << "offered but not callable";
    // Each @function stands in exactly one of the other categories.
    size_t inCategories = 0;
    for (uint32_t c = 1; c < kDLGFunctionCategories; ++c) {
        EXPECT_FALSE(DLGFunctionCategory(c).empty()) << c;
        inCategories += DLGFunctionCategory(c).size();
    }
    EXPECT_EQ(inCategories, all.size());
    // The index one past the last category is answered with an empty span.
    EXPECT_TRUE(DLGFunctionCategory(kDLGFunctionCategories).empty());
    EXPECT_EQ(DLGPasteFunctions().size(), 31u);
}

// Optional arguments stand in brackets together with the separator before them, so FILEISOPEN
// reads "(text[;number])". A function without arguments gets no parentheses at all. The test works
// on the function tables alone and starts no application.
TEST_F(RoadSelectors, TheArgumentTemplateFollowsTheArgumentSpec)
{
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"PI", ""},  // no arguments
        {"PMT", "(number;number;number)"},
        {"SUM", "(list;...)"},
        {"FILEISOPEN", "(text[;number])"},
        {"CELL", "(text;reference)"},
        {"MATCH", "(value;range[;number])"},
    };
    for (const auto& c : cases) {
        // Zero stands for "not found", so a name missing from the table stops the test at the
        // assertion and never reaches the template.
        uint32_t number = 0;
        for (const FMFunctionRow& row : kFMFunctionRows)
            if (std::string_view(row.name) == c.name) number = row.number;
        ASSERT_NE(number, 0u) << c.name;
        EXPECT_EQ(DLGFunctionTemplate(number), c.text) << c.name;
    }
}

TEST_F(RoadSelectors, ALongDescriptionBreaksAfterItsSeparators)
{
    ASSERT_TRUE(Start());
    uint32_t longer = 0, shorter = 0;
    for (uint32_t entry : DLGFunctionCategory(0)) {
        // The measured text includes the leading "@". Exactly 34 characters still counts as short;
        // 35 is the first length whose description has a space after its separators.
        const size_t size = DLGFunctionText(entry, true).size();
        if (size > 34 && !longer) longer = entry;
        // The short sample must contain a separator. Without one, an unchanged description would
        // not show that breaking was left out on account of the length.
        if (size <= 34 && DLGFunctionText(entry, true).find(';') != std::string::npos && !shorter)
            shorter = entry;
    }
    ASSERT_TRUE(longer && shorter);
    EXPECT_NE(DLGFunctionDescription(longer).find("; "), std::string::npos) << DLGFunctionDescription(longer);
    EXPECT_EQ(DLGFunctionDescription(shorter), DLGFunctionText(shorter, true));
}

TEST_F(RoadSelectors, FavouritesAreEditedAroundTheMarkedEntry)
{
    ASSERT_TRUE(Start());
    const uint32_t a = DLGFunctionEntry(80), b = DLGFunctionEntry(81), c = DLGFunctionEntry(82);
    // Starting at 5 makes the counter visible in the result: the separator carries 5 in its value
    // and the counter moves on to 6.
    uint32_t counter = 5;
    TKCollection list(kTKListValuesAsGiven, 0);
    const auto values = [&] {
        std::vector<int32_t> v;
        for (const auto& e : Entries(&list)) v.push_back(e.second);
        return v;
    };
    // Gives the index of the first marked entry, or -1 when none is marked, as in an empty list.
    const auto marked = [&] {
        for (int32_t i = 0; i < int32_t(list.Count()); ++i)
            if (list.Item(i)->itemFlags & kTKItemSelected) return i;
        return -1;
    };
    DLGFavouriteAddEntry(&list, a);
    DLGFavouriteAddEntry(&list, b);  // after the marked one
    EXPECT_EQ(values(), (std::vector<int32_t>{int32_t(a), int32_t(b)}));
    EXPECT_EQ(marked(), 1);
    // The separator goes in after b but does not take the mark. The next entry, c, is therefore
    // added after b and ahead of the separator, giving a, b, c, separator.
    DLGFavouriteAddSeparator(&list, &counter);
    DLGFavouriteAddEntry(&list, c);
    EXPECT_EQ(values(),
              (std::vector<int32_t>{int32_t(a), int32_t(b), int32_t(c), kDLGFavouriteSeparator | 5}));
    EXPECT_EQ(counter, 6u);
    // The mark is moved by hand from c at index 2 to the separator at index 3, so that the removal
    // meets the last entry and has to mark the one before it.
    list.Item(3)->itemFlags |= kTKItemSelected;
    list.Item(2)->itemFlags &= ~kTKItemSelected;
    DLGFavouriteRemoveMarked(&list);  // the last one: the one before it is marked
    EXPECT_EQ(values(), (std::vector<int32_t>{int32_t(a), int32_t(b), int32_t(c)}));
    EXPECT_EQ(marked(), 2);
    EXPECT_TRUE(DLGIsFavourite(&list, b));
    // Three removals in a row empty the list, because each one leaves a neighbour marked for the
    // next to take.
    DLGFavouriteRemoveMarked(&list);
    DLGFavouriteRemoveMarked(&list);
    DLGFavouriteRemoveMarked(&list);
    EXPECT_EQ(list.Count(), 0u);
    DLGFavouriteRemoveMarked(&list);  // nothing marked: nothing happens
    EXPECT_EQ(marked(), -1);
}

TEST_F(RoadSelectors, FavouritesRoundTripThroughThePreferenceAsFunctionNumbers)
{
    ASSERT_TRUE(Start());
    TKCollection list(kTKListValuesAsGiven, 0);
    // The list holds entry codes while the preference holds function numbers: the entry for
    // function 31 is 787200 here and is stored as 31. Separators are stored with their value
    // unchanged.
    TKCollectionAdd(&list, "NA", int32_t(DLGFunctionEntry(31)), 0, 0);
    TKCollectionAdd(&list, "", kDLGFavouriteSeparator | 9, kDLGSeparatorFlags, 0);
    TKCollectionAdd(&list, "SUM", int32_t(DLGFunctionEntry(80)), 0, 0);
    DLGWriteFavourites(&list);
    EXPECT_EQ(StoredFavourites(), (std::vector<int32_t>{31, kDLGFavouriteSeparator | 9, 80}));
    EXPECT_EQ(DLGFunctionEntry(31), 787200u);
    uint32_t counter = 0;
    // Reading numbers the separators afresh from the counter passed in, so the one stored with 9
    // comes back with 0 and the counter ends at 1. The collection returned belongs to the caller,
    // which deletes it below.
    TKCollection* read = DLGReadFavourites(&counter, kDLGSeparatorFlags);
    EXPECT_EQ(Entries(read),
              (std::vector<std::pair<std::string, int32_t>>{
                  {"NA", 787200}, {"", kDLGFavouriteSeparator | 0}, {"SUM", int32_t(DLGFunctionEntry(80))}}));
    EXPECT_EQ(read->Item(1)->itemFlags, kDLGSeparatorFlags);
    EXPECT_EQ(counter, 1u);
    delete read;
}

TEST_F(RoadSelectors, TheFunctionPopupShowsTheFavouritesASeparatorAndTheEntryForAll)
{
    ASSERT_TRUE(Start());
    const int32_t rect[4] = {10, 10, 50, 30};
    // This lambda calls the function Entries and so has to stand before the alias of the same
    // name, which hides the function for the rest of the test.
    const auto shown = [&] {
        UIMScPopup* popup =
            DLGCreatePopup(nullptr, kSHPopupFunctions, SHGetSheetTool(), rect, kTKPopupBelow, nullptr);
        // The entries are copied before ShowOrDelete, and the popup is not touched after that
        // call.
        auto entries = Entries(static_cast<DLGcFunctionPopup*>(popup)->List());
        popup->ShowOrDelete(0);
        return entries;
    };
    using Entries = std::vector<std::pair<std::string, int32_t>>;
    // With no favourites there is nothing to set apart, so the popup has the entry for all alone
    // and no separator.
    TKCollection none(kTKListValuesAsGiven, 0);
    DLGWriteFavourites(&none);
    EXPECT_EQ(shown(), (Entries{{"List All...", int32_t(kDLGListAllEntry)}}));
    TKCollection list(kTKListValuesAsGiven, 0);
    TKCollectionAdd(&list, "SUM", int32_t(DLGFunctionEntry(80)), 0, 0);
    DLGWriteFavourites(&list);
    EXPECT_EQ(shown(), (Entries{{"SUM", int32_t(DLGFunctionEntry(80))},
                                {"", kDLGFavouriteSeparator | 0},
                                {"List All...", int32_t(kDLGListAllEntry)}}));
}

TEST_F(RoadSelectors, ANamePickedFromTheNamesButtonLandsInTheEntry)
{
    ASSERT_TRUE(Start());
    NameTheRange();
    Type("+");
    ASSERT_EQ(EntryText(), "+");
    PressConsoleButton(kSHButtonNames);
    ASSERT_NE(PopupList(), HWND(0)) << "the names popup is shown";
    ASSERT_TRUE(PickInPopup("Sales"));
    EXPECT_EQ(EntryText(), "+Sales");
    EXPECT_EQ(PopupList(), HWND(0)) << "the popup went with the choice";
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

TEST_F(RoadSelectors, ANameTypedInTheGoToDocumentDialogFromF3LandsInTheEntry)
{
    ASSERT_TRUE(Start());
    NameTheRange();
    Type("+");
    std::vector<std::string> listed;
    // The listing step is queued ahead of the one that presses the button, since the document list
    // can be read only while the dialog is open.
    W32QueueModalAction(ListDocuments(listed));
    for (const Step& s : {TypeInto(kDLGGoToDocumentField, "Sales"), Press(1)}) W32QueueModalAction(s);
    Stroke(VK_F3, false);
    Turn();
    EXPECT_EQ(listed.size(), 1u) << "the open document is listed";
    EXPECT_EQ(EntryText(), "+Sales");
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

// F3 on a range name typed whole opens the dialog over it: the name chosen takes its place.
TEST_F(RoadSelectors, ANameChosenFromF3OnARangeNameReplacesIt)
{
    ASSERT_TRUE(Start());
    NameTheRange();
    NameTheRange("Costs");
    Type("+Sales");
    for (const Step& s : {TypeInto(kDLGGoToDocumentField, "Costs"), Press(1)}) W32QueueModalAction(s);
    Stroke(VK_F3, false);
    Turn();
    EXPECT_EQ(EntryText(), "+Costs");
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

TEST_F(RoadSelectors, ANameOfAnotherWorkbookChosenInTheGoToDocumentDialogLandsQualified)
{
    ASSERT_TRUE(Start());
    NameTheRange("Costs");  // F3 offers the names where the workbook has some
    Stroke('N', false, true);
    ASSERT_EQ(Documents().size(), 2u);
    NameTheRange();
    Stroke(VK_F6, false, true);  // the first workbook in front again
    Type("+");
    std::vector<std::string> listed;
    // The value -1 is also LB_ERR, so the later check fails both when the step never ran and when
    // no document was selected.
    LRESULT current = -1;
    W32QueueModalAction(ListDocuments(listed));
    // The entry not shown as chosen is the second workbook's.
    W32QueueModalAction([&current](HWND dialog) {
        // The selection is read before Choose changes it. With two documents the other one is
        // simply the other index: 0 leads to 1, and 1 leads to 0.
        current = SendDlgItemMessageA(dialog, kDLGGoToDocumentList, LB_GETCURSEL, 0, 0);
        Choose(kDLGGoToDocumentList, current == 0 ? 1 : 0)(dialog);
    });
    for (const Step& s : {TypeInto(kDLGGoToDocumentField, "Sales"), Press(1)}) W32QueueModalAction(s);
    Stroke(VK_F3, false);
    Turn();
    ASSERT_EQ(listed.size(), 2u) << "both workbooks are listed";
    ASSERT_GE(current, 0) << "the active workbook is shown chosen";
    // Both assertions above guard this line: two texts were listed and the index is not negative.
    // The name of the other workbook is then expected between << and >> in front of the range
    // name.
    const std::string other = listed[current == 0 ? 1 : 0];
    EXPECT_EQ(EntryText(), "+<<" + other + ">>Sales");
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

TEST_F(RoadSelectors, AFunctionPickedFromTheFunctionsButtonLandsInTheEntry)
{
    ASSERT_TRUE(Start());
    TKCollection list(kTKListValuesAsGiven, 0);
    TKCollectionAdd(&list, "SUM", int32_t(DLGFunctionEntry(80)), 0, 0);
    // The favourites are written before the button is pressed, so that the popup already finds SUM
    // among them when it is built.
    DLGWriteFavourites(&list);
    Type("+");
    PressConsoleButton(kSHButtonFunctions);
    ASSERT_TRUE(PickInPopup("SUM"));
    EXPECT_EQ(EntryText(), "+SUM(list;...)");
    // The entry for all opens the list, whose choice lands at the entry's caret.
    W32QueueModalAction([](HWND dialog) {
        HWND entries = GetDlgItem(dialog, kDLGSelectorEntries);
        const LRESULT at = SendMessageA(entries, LB_FINDSTRING, WPARAM(-1), LPARAM("ABS"));
        // LB_SETCURSEL changes the selection without notifying the parent, so the LBN_SELCHANGE a
        // real click would cause is sent by hand, with the control id in the low word and the code
        // in the high word.
        SendMessageA(entries, LB_SETCURSEL, WPARAM(at), 0);
        SendMessageA(dialog, WM_COMMAND, WPARAM(kDLGSelectorEntries | (LBN_SELCHANGE << 16)),
                     LPARAM(entries));
    });
    W32QueueModalAction(Press(1));
    PressConsoleButton(kSHButtonFunctions);
    ASSERT_TRUE(PickInPopup("List All..."));
    Turn();
    // The second choice is inserted as plain text at the caret, right behind the first, with no
    // operator added between them.
    EXPECT_EQ(EntryText(), "+SUM(list;...)ABS(number)");
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

}  // namespace
