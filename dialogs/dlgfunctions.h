// The @function selectors: the list of @functions by category with the description of the one
// under the pointer (11010, with the favourites the edit line's popup shows) and the paste
// function dialog over a fixed list (11014). An entry is an @function's name string id
// (787200 for function number 31); its text is the name with its argument template, made
// from the @function descriptor rows.
#pragma once

#include "dialogs/dlgitems.h"

#include <cstdint>
#include <span>
#include <string>

class TKCollection;

inline constexpr uint32_t kDLGFunctionListDialog = 11010;
inline constexpr uint32_t kDLGPasteFunctionDialog = 11014;
inline constexpr uint32_t kDLGFunctionCategories = 11;  // 0 holds every @function
inline constexpr int32_t kDLGFavouriteSeparator = 0x40000000;  // with a counter in the low bits
inline constexpr uint16_t kDLGSeparatorFlags = 2048;

// Items of the selector templates.
enum : uint32_t {
    kDLGSelectorCategories = 100,
    kDLGSelectorEntries = 101,
    kDLGSelectorDescription = 102,
    kDLGFavouriteList = 103,
    kDLGFavouriteRemove = 104,
    kDLGFavouriteAdd = 105,
    kDLGFavouriteAddSeparator = 106,
    kDLGFavouriteFlag = 107,
};

// A text of the language module, empty without one.
std::string DLGResourceText(uint32_t id);
// The entry id of a function number and back.
uint32_t DLGFunctionEntry(uint32_t number);
uint32_t DLGFunctionNumber(uint32_t entry);
// The entries of a category (0 every built @function in number order; 11 and past: none).
std::span<const uint32_t> DLGFunctionCategory(uint32_t category);
// The entries of the paste function dialog.
std::span<const uint32_t> DLGPasteFunctions();
// The argument template of an @function from its argument spec, "" for one without arguments:
// "(number;range[;number])".
std::string DLGFunctionTemplate(uint32_t number);
// An entry's name, and its text: with the prefix ("@") when asked, the name and the template,
// each piece kept only while the text stays within the description buffer's size.
std::string DLGFunctionName(uint32_t entry);
std::string DLGFunctionText(uint32_t entry, bool prefix);
// The description (item 102): the text with its prefix, with a space after every ';' when it
// is longer than 34 characters.
std::string DLGFunctionDescription(uint32_t entry);
// The description buffer's size: resource string 802 as decimal text, kept within 256..4096.
uint32_t DLGDescriptionSize();

// The favourites: a list of entries (value the entry id) and separators (value
// kDLGFavouriteSeparator with a counter, empty name, flags kDLGSeparatorFlags); the marked
// entry is the selected one.
// Read from the application's preference (0x1740431), which holds function numbers, each
// separator given the next counter; the separators get the flags.
TKCollection* DLGReadFavourites(uint32_t* counter, uint16_t separatorFlags);
// Written to the preference as function numbers, the separators as they are.
void DLGWriteFavourites(const TKCollection* favourites);
// Remove: the first marked entry goes and the one now at its place is marked (the one before
// when it was the last). Add: after the first marked entry (or the last one), marked instead
// of it. Add a separator: after the first marked entry (or the last one).
void DLGFavouriteRemoveMarked(TKCollection* favourites);
void DLGFavouriteAddEntry(TKCollection* favourites, uint32_t entry);
void DLGFavouriteAddSeparator(TKCollection* favourites, uint32_t* counter);
bool DLGIsFavourite(const TKCollection* favourites, uint32_t entry);

// The shared base of the selectors: the current category and entry, item 100's categories,
// 101's entries, 102's description and 0x1008801's text for the edit line.
class DLGcEntrySelectorDlg : public UIMScDialog {
public:
    DLGcEntrySelectorDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId);
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // The entries of the current category.
    virtual std::span<const uint32_t> Entries();

    TKcObject* context;
    uint32_t category = 0;
    uint32_t entry = 0;
};

// DLGcFunctionListDlg (11010): OK hands the entry's text to the edit line; closed without it,
// the edit line hears an empty text.
class DLGcFunctionListDlg final : public DLGcEntrySelectorDlg {
public:
    DLGcFunctionListDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                        uint16_t mode);
    ~DLGcFunctionListDlg() override;
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    uint32_t MoveEntry(TKDlgMoveRecord* record) override;  // an entry already a favourite stays
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    TKCollection* Favourites();

    TKCollection* favourites = nullptr;
    uint32_t counter = 0;
    uint32_t inserted = 0;
};

// DLGcPasteFunctionDlg (11014): OK stores the entry's text in the caller's value.
class DLGcPasteFunctionDlg final : public DLGcEntrySelectorDlg {
public:
    DLGcPasteFunctionDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                         uintptr_t result, uint16_t mode);
    std::span<const uint32_t> Entries() override;
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;

    TKValue* result;
};

// The edit line's host of an object (the SHEET tool's), or of the SHEET tool when the object
// has none: the text set as its property id (the entry gets it at its caret), its list of
// range names (owned by the caller; null without a host).
void DLGEditLineSet(TKcObject* target, uint32_t id, const char* text);
void DLGEditLineFlag(TKcObject* target, uint32_t id, bool on);
TKCollection* DLGEditLineNames(TKcObject* target);
