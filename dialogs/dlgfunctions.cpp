// The @function selectors: the categories made from the families of @function rows, the entry
// texts made from their argument specs, the favourites kept in the preference, and the list
// and paste function dialogs.
#include "dialogs/dlgfunctions.h"

#include "core/formula/fmfunctions.h"
#include "core/formula/fmwords.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "resources/stringids.h"
#include "sheet/views/shtool.h"
#include "shell/vrdappl.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// Builds the sorted @function categories and the texts shown for them, keeps the favourites list,
// and serves the two selector dialogs. A function is handled as an entry, the id of its name
// string, which converts to and from its number by a fixed offset. The shared base answers
// categories, entries and descriptions from the current category and entry. The list dialog adds a
// favourites collection, loaded on first use and written back to the application preference after
// an edit. At OK the list dialog writes the chosen text to the edit line, while the paste dialog
// stores it in its caller's value record.
constexpr uint32_t kEntryBase = kStrFunctionNames;  // the name string of function number 31
// Longer descriptions get a space after each semicolon, giving the text places to break.
constexpr uint32_t kWrapLength = 34;
constexpr uint32_t kLeastSize = 256, kMostSize = 4096;
// Keeps the running separator number in 30 bits; after 0x3FFFFFFF it starts again at 0.
constexpr int32_t kSeparatorCounter = 0x3FFFFFFF;

// A row of a family: whether a person can call it (the reserved and internal numbers,
// whose bodies are unassigned, are not offered).
struct FamilyRow {
    uint16_t number;
    bool offered;
};
// Turns each row of the included tables into a FamilyRow. The body is compared as spelled, so a
// row whose body is written AtUnassigned is kept but not offered. The macro must stay defined
// until the last family below.
#define FM_FUNCTION(number, name, args, traits, widened, body, ...) \
    {number, std::string_view(#body) != "AtUnassigned"},
constexpr FamilyRow kMathematical[] = {
#include "core/formula/functions/aggregate.def"
#include "core/formula/functions/gamma.def"
#include "core/formula/functions/listagg.def"
#include "core/formula/functions/math.def"
#include "core/formula/functions/rounding.def"
#include "core/formula/functions/trigonometry.def"
};
constexpr FamilyRow kStatistical[] = {
#include "core/formula/functions/criteria.def"
#include "core/formula/functions/descstat.def"
#include "core/formula/functions/distributions.def"
#include "core/formula/functions/liststat.def"
#include "core/formula/functions/orderstat.def"
#include "core/formula/functions/regression.def"
};
constexpr FamilyRow kFinancial[] = {
#include "core/formula/functions/annuity.def"
#include "core/formula/functions/discount.def"
#include "core/formula/functions/financial.def"
#include "core/formula/functions/securities.def"
};
constexpr FamilyRow kCalendar[] = {
#include "core/formula/functions/datetime.def"
};
constexpr FamilyRow kText[] = {
#include "core/formula/functions/convert.def"
#include "core/formula/functions/text.def"
#include "core/formula/functions/thai.def"
};
// The conditional is the interpreter's own, so its row is unassigned: offered here by number.
constexpr FamilyRow kLogical[] = {
    {kFMOpIf, true},
#include "core/formula/functions/logic.def"
};
constexpr FamilyRow kLookup[] = {
#include "core/formula/functions/lookup.def"
#include "core/formula/functions/search.def"
};
constexpr FamilyRow kDatabase[] = {
#include "core/formula/functions/dbstat.def"
};
constexpr FamilyRow kInformation[] = {
#include "core/formula/functions/appinfo.def"
#include "core/formula/functions/cellinfo.def"
};
constexpr FamilyRow kEngineering[] = {
#include "core/formula/functions/base.def"
#include "core/formula/functions/bessel.def"
#include "core/formula/functions/errorfn.def"
#include "core/formula/functions/units.def"
};
#undef FM_FUNCTION

// The position fixes the category: family f fills category f + 1, so kMathematical is 1 and
// kEngineering is 10. The category label strings must run in the same order, with the label for
// all functions first.
constexpr std::span<const FamilyRow> kFamilies[kDLGFunctionCategories - 1] = {
    kMathematical, kStatistical, kFinancial, kCalendar,    kText,
    kLogical,      kLookup,      kDatabase,  kInformation, kEngineering};

constexpr uint32_t NumberOf(std::string_view name)
{
    for (const FMFunctionRow& row : kFMFunctionRows)
        if (name == row.name) return row.number;
    // Each name in kPasteNames needs a row. The table below is filled at run time during start-up,
    // so a misspelt name throws there and not during the build.
    throw "no @function of that name";
}

// The paste function dialog's list.
constexpr std::array kPasteNames{
    "SUM",    "AVG",     "COUNT",    "MIN",    "MAX",   "ROUND", "ABS",    "INT",  "SQRT", "MOD",   "IF",
    "CHOOSE", "ISERR",   "ISNUMBER", "PMT",    "NPV",   "IRR",   "FV",     "PV",   "DATE", "TODAY", "NOW",
    "TIME",   "VLOOKUP", "HLOOKUP",  "STRING", "UPPER", "LOWER", "LENGTH", "LEFT", "RIGHT"};
// Keeps the order of the names, so the first entry is SUM, the one the paste dialog starts with.
const std::array<uint32_t, kPasteNames.size()> kPasteEntries = [] {
    std::array<uint32_t, kPasteNames.size()> entries{};
    for (size_t i = 0; i < kPasteNames.size(); ++i) entries[i] = DLGFunctionEntry(NumberOf(kPasteNames[i]));
    return entries;
}();

const char* RowName(uint32_t number)
{
    const FMFunctionRow* row = FMFunctionRowOf(number);
    // An unknown number gives an empty name, so the strcmp in the category sort does not receive
    // null.
    return row ? row->name : "";
}

// The categories' entries, each in name order; category 0 every entry of the others.
const std::array<std::vector<uint32_t>, kDLGFunctionCategories>& Categories()
{
    // Built on the first call and not changed after, so the spans handed out by
    // DLGFunctionCategory stay valid.
    static const auto categories = [] {
        std::array<std::vector<uint32_t>, kDLGFunctionCategories> c;
        const auto byName = [](uint32_t a, uint32_t b) {
            return std::strcmp(RowName(DLGFunctionNumber(a)), RowName(DLGFunctionNumber(b))) < 0;
        };
        for (size_t f = 0; f < std::size(kFamilies); ++f) {
            for (const FamilyRow& row : kFamilies[f])
                if (row.offered) c[f + 1].push_back(DLGFunctionEntry(row.number));
            std::sort(c[f + 1].begin(), c[f + 1].end(), byName);
            c[0].insert(c[0].end(), c[f + 1].begin(), c[f + 1].end());
        }
        // The joined lists are each in order but not as a whole, so category 0 is sorted again.
        std::sort(c[0].begin(), c[0].end(), byName);
        return c;
    }();
    return categories;
}

const char* ArgumentWord(char letter)
{
    switch (letter) {
    case 'n':
        return "number";
    case 's':
        return "text";
    case 'r':
        return "range";
    case 'l':
        return "list";
    case 'R':
        return "reference";
    default:
        // Any letter without a case of its own reads as a plain value.
        return "value";
    }
}

// One bit tells a separator from a function, so entries and function numbers must keep that bit
// clear.
bool IsSeparator(int32_t value) { return (value & kDLGFavouriteSeparator) != 0; }

int32_t FirstMarked(const TKCollection* list)
{
    for (int32_t i = 0; i < int32_t(list->Count()); ++i)
        if (list->Item(i)->itemFlags & kTKItemSelected) return i;
    return -1;
}

void SetMarked(TKCollection* list, int32_t index, bool on)
{
    // An index outside the list is ignored, which lets callers pass the -1 of FirstMarked, or at -
    // 1 for an emptied list.
    if (index < 0 || index >= int32_t(list->Count())) return;
    TKCollectionItem* item = list->Item(index);
    item->itemFlags =
        on ? uint16_t(item->itemFlags | kTKItemSelected) : uint16_t(item->itemFlags & ~kTKItemSelected);
}

void AnswerList(TKDlgItemRequest* item, const std::vector<std::pair<std::string, int32_t>>& entries)
{
    TKCollection list(kTKListValuesAsGiven, 0);
    for (const auto& [name, value] : entries) TKCollectionAdd(&list, name.c_str(), value, kTKItemOwnsName, 0);
    DLGAnswerList(item, &list);
}

SHcEditLineHost* HostOf(TKcObject* target)
{
    // The target's own edit line comes first; a null target, or one without that trait, falls back
    // to the sheet tool's. The result is null when there is neither.
    if (void* host = target ? target->CastTo(kSHTraitEditLineHost) : nullptr)
        return static_cast<SHcEditLineHost*>(host);
    SheetToolBase* tool = SHGetSheetTool();
    return tool ? &tool->editLineHost : nullptr;
}

}  // namespace

std::string DLGResourceText(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    if (!text) return {};
    // Copied before the resource is released, and cut at the first NUL or at the loaded length,
    // whichever comes first.
    std::string copy(text, strnlen(text, length));
    TKResourceRelease(text);
    return copy;
}

// The first function maps to kEntryBase and the one numbered two higher to kEntryBase + 2.
// DLGFunctionNumber is the exact inverse, and neither checks that a row exists.
uint32_t DLGFunctionEntry(uint32_t number) { return kEntryBase + number - kFMFirstFunction; }
uint32_t DLGFunctionNumber(uint32_t entry) { return entry - kEntryBase + kFMFirstFunction; }

std::span<const uint32_t> DLGFunctionCategory(uint32_t category)
{
    // A category out of range gives an empty span, which callers treat as no entry.
    if (category >= kDLGFunctionCategories) return {};
    return Categories()[category];
}

std::span<const uint32_t> DLGPasteFunctions() { return kPasteEntries; }

// Spells out a row's argument letters, with the part after the bar in brackets. For "nn|n" the
// text grows to "(number;number", the bar adds "[", the last letter adds ";number", and the end
// closes it as "(number;number[;number])". For "l+" it is "(list;...)".
std::string DLGFunctionTemplate(uint32_t number)
{
    const FMFunctionRow* row = FMFunctionRowOf(number);
    // An unknown function, one without arguments, or one with a lone bar gets no parentheses at
    // all.
    if (!row || !*row->args || std::strcmp(row->args, "|") == 0) return {};
    std::string text = "(";
    bool first = true, optional = false;
    for (const char* p = row->args; *p; ++p) {
        if (*p == '|') {
            optional = true;
            text += "[";
            continue;
        }
        if (!first) text += ";";
        first = false;
        text += *p == '+' ? "..." : ArgumentWord(*p);
    }
    if (optional) text += "]";
    // An optional part that opens the list has no separator before its first argument.
    if (text.compare(0, 3, "([;") == 0) text.erase(2, 1);
    return text + ")";
}

std::string DLGFunctionName(uint32_t entry)
{
    const std::string text = DLGResourceText(entry);
    // The name from the string resource is preferred; the row's own name stands in when the
    // resource has none.
    return text.empty() ? RowName(DLGFunctionNumber(entry)) : text;
}

uint32_t DLGDescriptionSize()
{
    const std::string text = DLGResourceText(kDLGTextDescriptionSize);
    // A missing or non-numeric string reads as 0 and is raised to 256, while 5000 is lowered to
    // 4096.
    const unsigned long size = std::strtoul(text.c_str(), nullptr, 10);
    return uint32_t(std::clamp<unsigned long>(size, kLeastSize, kMostSize));
}

std::string DLGFunctionText(uint32_t entry, bool prefix)
{
    // One place is left for a terminator, so a size of 256 gives room for 255 characters.
    const size_t room = DLGDescriptionSize() - 1;
    std::string text;
    for (const std::string& piece : {prefix ? DLGResourceText(kDLGTextFunctionPrefix) : std::string(),
                                     DLGFunctionName(entry), DLGFunctionTemplate(DLGFunctionNumber(entry))}) {
        // Pieces go in whole or not at all, and the first that does not fit ends the text. With
        // room for 255, a prefix of 1 and a name of 250 fit, but a template of 10 would make 261
        // and is dropped.
        if (text.size() + piece.size() > room) break;
        text += piece;
    }
    return text;
}

std::string DLGFunctionDescription(uint32_t entry)
{
    const std::string text = DLGFunctionText(entry, true);
    if (text.size() <= kWrapLength) return text;
    std::string wrapped;
    for (char c : text) {
        wrapped += c;
        if (c == ';') wrapped += ' ';
    }
    // The added spaces may reach the size limit: at 256, a text of 250 with six semicolons grows
    // to 256 and the unspaced text is returned instead.
    return wrapped.size() < DLGDescriptionSize() ? wrapped : text;
}

// Makes a new list that the caller owns, empty when the preference cannot be read or is not a
// collection. The stored function numbers become entries again, and the names are taken afresh
// rather than from the preference.
TKCollection* DLGReadFavourites(uint32_t* counter, uint16_t separatorFlags)
{
    auto* list = new TKCollection(kTKListValuesAsGiven, 0);
    TKValue value;
    TKValueInitRecord(&value);
    if (VRDcAppl* app = VRDGetApp()) TKCatch([&] { TKGetById(app, 0, kVRDFavourites, &value); });
    const auto* stored =
        value.type == kTKValCollection ? reinterpret_cast<const TKCollection*>(value.payload) : nullptr;
    for (int32_t i = 0; stored && i < int32_t(stored->Count()); ++i) {
        const int32_t code = TKCollectionGetValue(stored, i);
        if (IsSeparator(code)) {
            // Each separator gets a new number from the caller's counter, so that its value
            // differs from the others in the list.
            TKCollectionAdd(list, "", kDLGFavouriteSeparator | int32_t((*counter)++ & kSeparatorCounter),
                            separatorFlags, kTKAllocUnmanaged);
        } else if (FMFunctionRowOf(uint32_t(code))) {
            // Reached only for a number that still has a row; other stored numbers are dropped
            // from the list.
            const uint32_t entry = DLGFunctionEntry(uint32_t(code));
            TKCollectionAdd(list, DLGFunctionName(entry).c_str(), int32_t(entry), kTKItemOwnsName,
                            kTKAllocUnmanaged);
        }
    }
    // Cleared after the loop, because the stored list is the payload of this record.
    TKValueClear(&value);
    return list;
}

void DLGWriteFavourites(const TKCollection* favourites)
{
    VRDcAppl* app = VRDGetApp();
    // Without an application the edit stays in the caller's list alone.
    if (!app || !favourites) return;
    auto* stored = new TKCollection(kTKListValuesAsGiven, 0);
    for (int32_t i = 0; i < int32_t(favourites->Count()); ++i) {
        const int32_t value = TKCollectionGetValue(favourites, i);
        // The preference holds function numbers, not string ids: an entry of kEntryBase + 5 is
        // stored as kFMFirstFunction + 5. Separators are stored unchanged.
        const int32_t code = IsSeparator(value) ? value : int32_t(DLGFunctionNumber(uint32_t(value)));
        const char* name = TKCollectionGetName(favourites, i);
        TKCollectionAdd(stored, name ? name : "", code, kTKItemOwnsName, kTKAllocUnmanaged);
    }
    TKValue value;
    TKValueInitRecord(&value);
    // The payload is the pointer to the base class, and the owned flag sits in the high byte of
    // the type. The copy belongs to the record from here, so it is not deleted separately.
    TKValueSet(&value, uintptr_t(static_cast<TKcPtrArrayBase*>(stored)),
               uint16_t(kTKValCollection | (kTKValOwned << 8)));
    TKSetById(app, 0, kVRDFavourites, &value, 0);
    TKValueClear(&value);
}

void DLGFavouriteRemoveMarked(TKCollection* favourites)
{
    const int32_t at = FirstMarked(favourites);
    if (at < 0) return;
    TKCollectionDeleteRange(favourites, at, 1, 0);
    // The mark moves to the entry that slid into the gap, or to the new last one. With three
    // entries, removing index 1 marks index 1 again, removing index 2 also marks index 1, and
    // emptying the list marks nothing.
    SetMarked(favourites, at < int32_t(favourites->Count()) ? at : at - 1, true);
}

void DLGFavouriteAddEntry(TKCollection* favourites, uint32_t entry)
{
    const int32_t at = FirstMarked(favourites);
    // The old mark goes first, so the new entry becomes the marked one.
    SetMarked(favourites, at, false);
    // Inserted after the marked entry, or at the end when none is marked; for an empty list the
    // position is -1. Duplicates are not looked for here, so callers test DLGIsFavourite first.
    TKCollectionInsertNamed(favourites, DLGFunctionName(entry).c_str(), int32_t(entry),
                            uint16_t(kTKItemOwnsName | kTKItemSelected),
                            at < 0 ? int32_t(favourites->Count()) - 1 : at, kTKAllocUnmanaged);
}

void DLGFavouriteAddSeparator(TKCollection* favourites, uint32_t* counter)
{
    // The mark is left where it was, so a second separator goes in after the same entry, ahead of
    // the first.
    const int32_t at = FirstMarked(favourites);
    TKCollectionInsertNamed(
        favourites, "", kDLGFavouriteSeparator | int32_t((*counter)++ & kSeparatorCounter),
        kDLGSeparatorFlags, at < 0 ? int32_t(favourites->Count()) - 1 : at, kTKAllocUnmanaged);
}

bool DLGIsFavourite(const TKCollection* favourites, uint32_t entry)
{
    return favourites && TKCollectionIndexOfValue(favourites, int32_t(entry)) >= 0;
}

void DLGEditLineSet(TKcObject* target, uint32_t id, const char* text)
{
    SHcEditLineHost* host = HostOf(target);
    if (!host) return;
    TKValue value;
    TKValueInitRecord(&value);
    // A null text is written as an empty one. The record is cleared once the host has had it.
    TKValueSetString(&value, text ? text : "", 0);
    host->Access(0, &value, id, kSHLineWrite);
    TKValueClear(&value);
}

void DLGEditLineFlag(TKcObject* target, uint32_t id, bool on)
{
    SHcEditLineHost* host = HostOf(target);
    if (!host) return;
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, on ? 1 : 0, kTKValBool);
    host->Access(0, &value, id, kSHLineWrite);
}

TKCollection* DLGEditLineNames(TKcObject* target)
{
    SHcEditLineHost* host = HostOf(target);
    if (!host) return nullptr;
    TKValue value;
    TKValueInitRecord(&value);
    host->Access(0, &value, kSHTraitEditLineHost, kSHLineList);
    // Any answer other than a collection counts as no names.
    if (value.type != kTKValCollection) return nullptr;
    // The payload is a base-class pointer, so it is cast in two steps. The record is not cleared
    // here, since the list returned is its payload.
    return static_cast<TKCollection*>(reinterpret_cast<TKcPtrArrayBase*>(value.payload));
}

// --- The shared base ---

DLGcEntrySelectorDlg::DLGcEntrySelectorDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                           uint32_t dialogId)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase), context(context)
{
    // The entry it serves keeps going while the focus is here (the entry knows the list by id).
    id = uint16_t(dialogId);
    // TKConstructed is left to the derived constructors, which choose their first entry before
    // calling it.
    UIMScDialogBindTemplate(this, module, dialogId);
}

std::span<const uint32_t> DLGcEntrySelectorDlg::Entries() { return DLGFunctionCategory(category); }

uint32_t DLGcEntrySelectorDlg::NotifyItem(TKDlgItemRequest* item)
{
    const uint32_t id = item->ItemId();
    if (iface.IsCurrentItem(id)) return UIMScDialog::NotifyItem(item);
    switch (id) {
    case kDLGSelectorCategories:
        if (item->WantsList()) {
            std::vector<std::pair<std::string, int32_t>> names;
            // The label's string id is the first label plus the category index, and that index is
            // also the value the list hands back.
            for (uint32_t c = 0; c < kDLGFunctionCategories; ++c)
                names.emplace_back(DLGResourceText(kDLGTextCategoryAll + c), int32_t(c));
            AnswerList(item, names);
        } else {
            DLGAnswerLong(this, item, int32_t(category));
        }
        return 1;
    case kDLGSelectorEntries:
        if (item->WantsList()) {
            std::vector<std::pair<std::string, int32_t>> names;
            for (uint32_t e : Entries()) names.emplace_back(DLGFunctionName(e), int32_t(e));
            AnswerList(item, names);
        } else {
            DLGAnswerLong(this, item, int32_t(entry));
        }
        return 1;
    case kDLGSelectorDescription:
        // An entry of 0 means nothing is chosen and shows as an empty text.
        DLGAnswerText(item, entry ? DLGFunctionDescription(entry).c_str() : "");
        return 1;
    case kSHLinePropFunctionList:
        // This text goes without the prefix, the same form the list dialog writes to the edit line
        // at OK.
        DLGAnswerText(item, entry ? DLGFunctionText(entry, false).c_str() : "");
        return 1;
    default:
        return UIMScDialog::NotifyItem(item);
    }
}

uint32_t DLGcEntrySelectorDlg::CommandItem(TKDlgItemRequest* item)
{
    const intptr_t chosen = item->Integer();
    switch (item->ItemId()) {
    case kDLGSelectorCategories: {
        // Choosing the current category again is ignored, so the chosen entry is not reset to the
        // first.
        if (chosen < 0 || chosen >= intptr_t(kDLGFunctionCategories) || uint32_t(chosen) == category)
            return 1;
        category = uint32_t(chosen);
        const std::span<const uint32_t> entries = Entries();
        // The old entry may not belong to the new category, so the first one is taken before the
        // list and the description are refreshed.
        entry = entries.empty() ? 0 : entries.front();
        TKDlgRefreshItem(&iface, kDLGSelectorEntries, 0);
        TKDlgRefreshItem(&iface, kDLGSelectorDescription, 0);
        return 1;
    }
    case kDLGSelectorEntries: {
        const std::span<const uint32_t> entries = Entries();
        // Accepts only an entry of the list now offered. The test for values of 0 and below comes
        // first, so a negative one is not converted to unsigned.
        if (chosen <= 0 || std::find(entries.begin(), entries.end(), uint32_t(chosen)) == entries.end())
            return 1;
        entry = uint32_t(chosen);
        TKDlgRefreshItem(&iface, kDLGSelectorDescription, 0);
        return 1;
    }
    default:
        return UIMScDialog::CommandItem(item);
    }
}

// --- The @function list ---

DLGcFunctionListDlg::DLGcFunctionListDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                         uint32_t dialogId, uint16_t mode)
    : DLGcEntrySelectorDlg(owner, context, module, dialogId)
{
    const std::span<const uint32_t> entries = Entries();
    entry = entries.empty() ? 0 : entries.front();
    TKConstructed(this, mode);
}

// The edit line is emptied unless CanEnd set the inserted flag, and TKCatch keeps an error there
// from leaving the destructor.
DLGcFunctionListDlg::~DLGcFunctionListDlg()
{
    // Closed without a choice: the edit line takes its entry back.
    if (!inserted) TKCatch([&] { DLGEditLineSet(context, kSHLinePropFunctionList, ""); });
    delete favourites;
}

TKCollection* DLGcFunctionListDlg::Favourites()
{
    // Read once and then edited in place, with the counter carrying on from the separators already
    // numbered.
    if (!favourites) favourites = DLGReadFavourites(&counter, kDLGSeparatorFlags);
    return favourites;
}

uint32_t DLGcFunctionListDlg::NotifyItem(TKDlgItemRequest* item)
{
    const uint32_t id = item->ItemId();
    if (iface.IsCurrentItem(id)) return UIMScDialog::NotifyItem(item);
    switch (id) {
    case kDLGFavouriteList: {
        TKCollection* list = Favourites();
        if (item->WantsList()) {
            DLGAnswerList(item, list);
        } else {
            const int32_t at = FirstMarked(list);
            // With nothing marked the answer is -1; otherwise it is the marked entry or separator
            // value.
            DLGAnswerLong(this, item, at < 0 ? -1 : TKCollectionGetValue(list, at));
        }
        return 1;
    }
    case kDLGFavouriteFlag:
        // Depends on both the chosen entry and the list, so it has to be refreshed when either is
        // changed.
        DLGAnswerLong(this, item, DLGIsFavourite(Favourites(), entry) ? 1 : 0, kTKValBool);
        return 1;
    default:
        return DLGcEntrySelectorDlg::NotifyItem(item);
    }
}

uint32_t DLGcFunctionListDlg::CommandItem(TKDlgItemRequest* item)
{
    TKCollection* list = Favourites();
    // Shared end of the three button edits: the list is saved first, then the list and the flag
    // are refreshed from it.
    const auto edited = [&] {
        DLGWriteFavourites(list);
        TKDlgRefreshItem(&iface, kDLGFavouriteList, 0);
        TKDlgRefreshItem(&iface, kDLGFavouriteFlag, 0);
        return 1u;
    };
    switch (item->ItemId()) {
    case kDLGFavouriteList: {
        // The list as the window shows it, with the entry chosen there marked.
        if (const auto* shown = reinterpret_cast<const TKDlgComponentList*>(item->Buffer()))
            TKDlgCollectionFromList(shown, list);
        // Runs after the list is taken over from the window, and sets or clears the mark on each
        // item. Separators need distinct values here, or choosing one would mark its equals too.
        for (int32_t i = 0; i < int32_t(list->Count()); ++i)
            SetMarked(list, i, TKCollectionGetValue(list, i) == item->Integer());
        DLGWriteFavourites(list);
        return 1;
    }
    case kDLGFavouriteRemove:
        DLGFavouriteRemoveMarked(list);
        return edited();
    case kDLGFavouriteAdd:
        // An entry already in the list is not added twice.
        if (entry && !DLGIsFavourite(list, entry)) DLGFavouriteAddEntry(list, entry);
        return edited();
    case kDLGFavouriteAddSeparator:
        DLGFavouriteAddSeparator(list, &counter);
        return edited();
    case kDLGSelectorEntries: {
        // The base stores the new entry first; the flag refreshed next is worked out from it.
        const uint32_t done = DLGcEntrySelectorDlg::CommandItem(item);
        TKDlgRefreshItem(&iface, kDLGFavouriteFlag, 0);
        return done;
    }
    default:
        return DLGcEntrySelectorDlg::CommandItem(item);
    }
}

uint32_t DLGcFunctionListDlg::MoveEntry(TKDlgMoveRecord* record)
{
    // Answers 1 for a move it does not take and 0 once the entry is in the list. Only a move from
    // the entries to the favourites is taken.
    if (record->sourceId != kDLGSelectorEntries || record->destinationId != kDLGFavouriteList) return 1;
    TKCollection* list = Favourites();
    if (!entry || DLGIsFavourite(list, entry)) return 1;
    // Dropped onto an entry: before or after it; elsewhere: after the last.
    int32_t after = int32_t(list->Count()) - 1;
    // The position is the index to insert after. Dropped on index 2, the entry goes after 1 when
    // it is to come before, else after 2; before the first it is -1. The list's end stands when
    // the drop hit no known entry.
    if (const int32_t at = TKCollectionIndexOfValue(list, record->dropValue);
        record->dropValue != kTKDlgNoDropEntry && at >= 0)
        after = record->before ? at - 1 : at;
    // Clears every mark, so the dropped entry is the only one marked.
    for (int32_t i = 0; i < int32_t(list->Count()); ++i) SetMarked(list, i, false);
    TKCollectionInsertNamed(list, DLGFunctionName(entry).c_str(), int32_t(entry),
                            uint16_t(kTKItemOwnsName | kTKItemSelected), after, kTKAllocUnmanaged);
    DLGWriteFavourites(list);
    TKDlgRefreshItem(&iface, kDLGFavouriteList, 0);
    TKDlgRefreshItem(&iface, kDLGFavouriteFlag, 0);
    return 0;
}

uint32_t DLGcFunctionListDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1 || !entry) return 1;
    DLGEditLineSet(context, kSHLinePropFunctionList, DLGFunctionText(entry, false).c_str());
    // Set after the write, so if the write throws, the destructor still empties the edit line.
    inserted = 1;
    return 1;
}

// --- Paste function ---

DLGcPasteFunctionDlg::DLGcPasteFunctionDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                           uint32_t dialogId, uintptr_t value, uint16_t mode)
    : DLGcEntrySelectorDlg(owner, context, module, dialogId), result(reinterpret_cast<TKValue*>(value))
{
    // The category plays no part here: the first paste function is chosen before construction
    // completes.
    entry = kPasteEntries.front();
    TKConstructed(this, mode);
}

// Replaces the category's entries, so the base offers and accepts just the paste list.
std::span<const uint32_t> DLGcPasteFunctionDlg::Entries() { return kPasteEntries; }

uint32_t DLGcPasteFunctionDlg::CanEnd(TKValue*, uint16_t endCode)
{
    // The caller's record is left untouched on any other end code or when no record was given.
    if (endCode == 1 && result && entry) {
        // The old content is released before the new text, prefix included, is stored; the record
        // stays the caller's to clear.
        TKValueClear(result);
        TKValueSetString(result, DLGFunctionText(entry, true).c_str(), 0);
    }
    return 1;
}
