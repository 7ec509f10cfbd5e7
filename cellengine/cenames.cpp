// The range names of a document, its reserved names and its numbered items.
#include "cellengine/cenames.h"

#include "cellengine/cedocnames.h"
#include "cellengine/cedocops.h"
#include "cellengine/ceformattool.h"
#include "cellengine/cenamelist.h"
#include "cellengine/cenotify.h"
#include "cellengine/cerangefield.h"
#include "cellengine/cerangewatch.h"
#include "cellengine/cereport.h"
#include "cellengine/cesheet.h"
#include "cellengine/cetool.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmnames.h"
#include "core/cellmgr/cmsort.h"
#include "core/system/cmerror.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "resources/stringids.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace {

// Defines, deletes, lists and describes names of a document's ranges, in three families: user
// range names, reserved names chosen by property id, and numbered items whose names end in a byte.
// Most changes run through NameChange, which asks the document's listeners, logs the undo refresh,
// makes the change, announces it and updates the range objects. Property access enters at
// NamesIface::Invoke and goes to the range-name or the reserved-name function. Errors leave
// through CEReportError, which the callers rely on not to return. The item count and flags live in
// the document and are saved for undo before each write.
constexpr uint32_t kDataRangeText = 788747;
// Item 254 gives the name byte 255, the last that fits one char.
constexpr uint32_t kMaxItem = 254;
constexpr uint32_t kItemCountWord = 5;

// One selection serves the documents together; it holds the text alone, so each read looks it up
// in the document asked.
char gSelected[kCENameRoom];  // the name the last set of kCEPropNameSelect chose

// A resource text of the engine into out (room bytes); empty without one.
void LoadText(uint32_t id, char* out, size_t room)
{
    const char* text = CELoadString(id);
    std::snprintf(out, room, "%s", text ? text : "");
    if (text) TKResourceRelease(text);
}

void Report(uint32_t rc)
{
    if (rc) CEReportError(rc);
}

void RefreshNameLists(void*) { CENotifyNamesChanged(); }

// Undoing a change of names refreshes the application's lists of names.
void LogRefresh()
{
    if (TKUndoIsSuspended()) return;
    if (TKUndoAlloc(RefreshNameLists, nullptr, 1, true)) TKUndoCommit();
}

// A change of the document's names between its events: nothing when a listener answers the
// first with non-zero. The range objects follow the names afterwards.
template <typename Change>
void NameChange(CLcFolder* doc, uint32_t before, uint32_t after, const void* data, Change&& change)
{
    // A refusal ends the change quietly, with no error and no undo entry.
    if (CEPostStructureEvent(doc->record, before, data)) return;
    LogRefresh();
    uint32_t rc = change();
    // The closing event and the update of range objects also run when the change failed; the error
    // is reported last because reporting does not return.
    CEPostStructureEvent(doc->record, after, data);
    CEUpdateRangeObjects(doc->record, 3, kTKUndoMode);
    Report(rc);
}

// The application's batch of notices around a change of many names.
struct Batch {
    Batch() { TKNoticeHub()->PostNotice(kCENoticeBatch, 1); }
    ~Batch() { TKNoticeHub()->PostNotice(kCENoticeBatch, 0); }
};

CMRefHandle Lookup(CLcFolder* doc, const char* text)
{
    CMRefHandle name = 0;
    // 0 stands for no name, also for a null text.
    return text && CMLookupName(text, doc->fileId, &name) ? name : 0;
}

uint8_t KindOf(CMRefHandle name)
{
    const CMRefRecord* r = CMRefGet(name);
    return r ? uint8_t(r->kind & 0x0F) : 0;
}

// The reference text of a name's range seen from the document's first cell.
bool NameRefText(CLcFolder* doc, CMRefHandle name, char* out, size_t room)
{
    CMTextContext context{CMAddrMake(0, 0, 0), doc->fileId};
    char* cursor = out;
    return CMRefToTextInFile(CMRefGet(name), &context, &cursor, room, kCMTextRangeNames | kCMTextAllSheets);
}

// The open document whose file name is the text (its last path part will do).
CLcFolder* DocumentNamed(const char* name, size_t length)
{
    CEcTool* tool = CEGetTool();
    for (CLcFolder* doc = tool ? tool->firstDocument : nullptr; doc; doc = doc->nextDocument) {
        const char* file = doc->record ? CEDocFileName(doc->record) : nullptr;
        if (!file) continue;
        const char* base = file;
        for (const char* c = file; *c; ++c)
            if (*c == '\\' || *c == '/') base = c + 1;
        // The name is not terminated at its length, so lengths are compared first. For
        // C:\WORK\BOOK.123 the full path and BOOK.123 match in either case of letters, BOOK does
        // not.
        for (const char* candidate : {file, base})
            if (std::strlen(candidate) == length && strncasecmp(candidate, name, length) == 0) return doc;
    }
    return nullptr;
}

uint32_t ItemCount(const CLcFolder* doc) { return doc->words[kItemCountWord]; }

void SetItemFlag(CLcFolder* doc, uint32_t item, bool on)
{
    // 32 items share a word: item 37 is bit 5 of word 1.
    uint32_t* word = &doc->sheetFlags[item / 32];
    uint32_t bit = 1u << (item % 32);
    if (bool(*word & bit) == on) return;
    TKUndoSaveWord(word, kTKUndoMode);
    *word = on ? *word | bit : *word & ~bit;
}

void SetItemCount(CLcFolder* doc, uint32_t count)
{
    if (doc->words[kItemCountWord] == count) return;
    // The old value has to be saved before the assignment, or undo would restore the new one.
    TKUndoSaveWord(&doc->words[kItemCountWord], kTKUndoMode);
    doc->words[kItemCountWord] = count;
}

// A new range object of the document for a name of its file, or null without the name.
RGcRange* RangeOfName(CLcFolder* doc, const char* text)
{
    CEcRefHolder holder;
    if (!CERefHolderParseRef(&holder, text, doc->record)) return nullptr;
    return CENewRangeObject(doc, &holder);
}

void DefineForRange(CLcFolder* doc, const char* text, RGcRange* range)
{
    CENameEvent event{};
    range->holder.Resolve(&event.range, 0);
    event.text = text;
    NameChange(doc, kCEEventNameWithRange, kCEEventNameDefined, &event, [&] {
        CEDefineNameForRange(range, doc, text);
        return 0u;
    });
}

void DeleteByText(CLcFolder* doc, const char* text)
{
    // Without this test listeners would hear of the deletion of a name that does not exist.
    if (!Lookup(doc, text)) return;
    NameChange(doc, kCEEventNameWithText, kCEEventNameDeleted, text, [&] {
        CEDocDeleteNameText(doc, text);
        return 0u;
    });
}

}  // namespace

// --- The range-name interface ---

void CENameDefineFromValue(CLcFolder* doc, const char* text, RGcRange* range, uint32_t* flags)
{
    // A range of another document gets the name there; the second call finds the documents equal
    // and goes on.
    if (range && range->document && range->document != doc)
        return CENameDefineFromValue(range->document, text, range, flags);
    if (TKCaught caught = TKCatch([&] {
            if (!range) CEReportError(kCMRefErrUnusable);
            uint16_t e[6];
            Report(range->holder.GetExtent(e, kRGFlagNormalised));
            Report(CERangeNameCheck(text));
            if (CMRefHandle known = Lookup(doc, text); known && KindOf(known) == kCMRefAnalysisName)
                CEReportError(kCMRefErrAnalysis);
            CENameDefineExtent(doc, text, e);
        })) {
        // The caller's flag is set after the frame has caught the error, and the same code is
        // raised again, so the error still travels up.
        if (flags) *flags |= 0x10;
        TKThrow(caught.code);
    }
}

void CENameDeleteText(CLcFolder* doc, const char* text)
{
    char open[8], close[8];
    LoadText(kStrQualifierOpen, open, sizeof open);
    LoadText(kStrQualifierClose, close, sizeof close);
    const char* name = text;
    // An empty closing mark is not searched for, as strstr would find it at the start of any text.
    // With [ and ] as the marks, [BOOK]SALES would give the file BOOK and the name SALES.
    if (const char* end = *close ? std::strstr(text, close) : nullptr) {
        const char* file = text;
        if (*open && std::strncmp(file, open, std::strlen(open)) == 0) file += std::strlen(open);
        CLcFolder* other = end > file ? DocumentNamed(file, size_t(end - file)) : nullptr;
        if (!other) CEReportError(kCMRefErrNotLoaded);
        doc = other;
        name = end + std::strlen(close);
    } else if (*open && std::strstr(text, open)) {
        // An opening mark without a closing one is an error and not part of a name.
        CEReportError(kCMRefErrNotLoaded);
    }
    Report(CMNameCheckText(name));
    CENameDelete(doc, name);
}

void CENameDeleteAll(CLcFolder* doc)
{
    Batch batch;
    NameChange(doc, kCEEventAllNames, kCEEventNamesDeleted, nullptr,
               [&] { return CMNameDeleteAll(doc->fileId); });
}

void CENamesFromLabels(CLcFolder* doc, RGcRange* range, uint32_t direction)
{
    // Column and row steps by direction: 0 is one column right, 1 one row down, 2 one column left,
    // 3 one row up.
    static const int32_t kColumns[4] = {1, 0, -1, 0}, kRows[4] = {0, 1, 0, -1};
    if (direction > 3) CEReportError(kCMRefErrUnusable);
    const CMRefRecord* r = range->holder.Reference();
    if (!r) CEReportError(kCMRefErrUnusable);
    Report(CECheckRange(r));
    {
        Batch batch;
        LogRefresh();
        Report(CMNamesFromLabels(doc->fileId, r, kColumns[direction], kRows[direction]));
    }
    CEUpdateRangeObjects(doc->record, 3, kTKUndoMode);
}

void CENamePasteTable(CLcFolder* doc, RGcRange* range)
{
    uint16_t e[6];
    Report(range->holder.GetExtent(e, kRGFlagNormalised));
    // The table needs a second column: from 254 it uses 254 and 255, from 255 there is none.
    if (e[0] >= 255) CEReportError(kCMRefErrUnusable);
    const CESheetServices* services = CEGetSheetServices();
    // A row of the table's two columns is refused when either cell is protected.
    auto refuseProtected = [&](uint32_t row) {
        const uint16_t two[6] = {e[0], uint16_t(row), e[2], uint16_t(e[0] + 1), uint16_t(row), e[2]};
        if (services && services->rangeProtected && services->rangeProtected(doc->record, two))
            CEReportError(kCEErrCellProtected);
    };
    CENameList names;
    CEListRangeNames(doc, &names);
    // Wider than the 16-bit row, so that stepping past 65535 gives 65536 and not 0.
    uint32_t row = e[1];
    for (uint32_t i = 0; i < names.Count(); ++i, ++row) {
        if (row > 65535) CEReportError(kCMRefErrUnusable);
        // Checked row by row: rows above a protected one are already written when the error is
        // raised.
        refuseProtected(row);
        char reference[kCERefTextRoom] = "";
        NameRefText(doc, Lookup(doc, names.At(i)), reference, sizeof reference);
        const uint16_t first[3] = {e[0], uint16_t(row), e[2]},
                       second[3] = {uint16_t(e[0] + 1), uint16_t(row), e[2]};
        CESetLabel(doc->record, first, names.At(i), false, false);
        CESetLabel(doc->record, second, reference, false, false);
    }
    // A table that ends in the last row has no row below to clear.
    if (row > 65535) return;
    refuseProtected(row);
    const uint16_t below[6] = {e[0], uint16_t(row), e[2], uint16_t(e[0] + 1), uint16_t(row), e[2]};
    CERangeErase(doc->record, below, 1, false);
}

void CENameDefine(CLcFolder* doc, const char* text, const CMRefRecord* range)
{
    // Names with the generated lead character go straight to the document's own function and not
    // through NameChange.
    if (text && text[0] == kCMGeneratedLead) {
        CEDocDefineRangeName(doc, text, range);
        return;
    }
    CENameEvent event{*range, text};
    NameChange(doc, kCEEventNameWithRange, kCEEventNameDefined, &event, [&] {
        CMRefHandle name = 0;
        return CMNameCreate(text, range, &name, 1);
    });
}

void CENameDefineExtent(CLcFolder* doc, const char* text, const uint16_t extent[6])
{
    CMRefRecord range;
    CERangeFromExtent(doc->record, extent, &range);
    CENameDefine(doc, text, &range);
}

void CENameDelete(CLcFolder* doc, const char* text)
{
    CMRefHandle name = Lookup(doc, text);
    if (!name) CEReportError(kCEErrNoSuchName);
    if (KindOf(name) == kCMRefAnalysisName) CEReportError(kCMRefErrAnalysis);
    NameChange(doc, kCEEventNameWithText, kCEEventNameDeleted, text,
               [&] { return CMNameDelete(name, text); });
}

void CENameText(CLcFolder* doc, const char* text, char* out, uint32_t room)
{
    CMRefHandle name = Lookup(doc, text);
    if (!name) CEReportError(kCEErrNoSuchName);
    if (!NameRefText(doc, name, out, room)) CEReportError(kCMRefErrUnusable);
}

void CENamesProperty(CLcFolder* doc, TKValue* value, uint32_t id, uint16_t mode)
{
    if (mode == kCEModeSet) {
        // The selection is the one property that can be set here; other ids are ignored without an
        // error.
        if (id != kCEPropNameSelect) return;
        const char* text = value->type == kTKValText ? TKValueText(value) : nullptr;
        std::snprintf(gSelected, sizeof gSelected, "%s", text ? text : "");
        return;
    }
    TKValueClear(value);
    if (id == kCEPropNameSelectedText) {
        char text[kCERefTextRoom] = "";
        // Nothing selected, or a selected name this document lacks, reads as empty text.
        if (CMRefHandle name = gSelected[0] ? Lookup(doc, gSelected) : 0)
            NameRefText(doc, name, text, sizeof text);
        TKValueSetString(value, text, 0);
    } else if (id == kCEPropNameValue) {
        value->flags = kTKValMixed;
    } else if (id == kCEPropNameCount) {
        CENameList names;
        CEListRangeNames(doc, &names);
        TKValueSet(value, names.Count(), kTKValLong);
    }
}

void CLcFolder::NamesIface::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallGet && call.reason != kTKCallSet) return;
    const uint16_t mode = call.reason == kTKCallGet ? kCEModeGet : kCEModeSet;
    if (reserved_)
        CEReservedNameProperty(doc_, call.value, call.id, mode);
    else
        CENamesProperty(doc_, call.value, call.id, mode);
}

// --- Reserved names ---

void CEReservedNameText(uint32_t id, char* out)
{
    LoadText(kStrReservedNames + CEIdToResIndex(id), out, kCENameRoom);
}

void CEReservedNameProperty(CLcFolder* doc, TKValue* value, uint32_t id, uint16_t mode)
{
    // The last id names no range of its own: it reads as the active view's selection.
    if (id == kCEReservedLast && mode != kCEModeSet) {
        TKValueClear(value);
        uint16_t extent[6];
        if (!CEActiveSelection(extent)) return;
        CEcRefHolder holder;
        holder.SetFromExtent(extent, doc->record);
        if (RGcRange* range = CENewRangeObject(doc, &holder))
            TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(range)), kTKValObject);
        return;
    }
    // Setting the last id ends here too, so it has no effect.
    if (id < kCETraitReservedNames || id >= kCEReservedLast) return;
    char text[kCENameRoom];
    CEReservedNameText(id, text);
    if (mode != kCEModeSet) {
        TKValueClear(value);
        if (RGcRange* range = RangeOfName(doc, text))
            TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(range)), kTKValObject);
        return;
    }
    bool object = value->type == kTKValObject || value->type == kTKValIdentity;
    // A value that holds no range leaves null here and deletes the name, which is how the property
    // is cleared.
    RGcRange* range = object ? RGRangeOf(reinterpret_cast<TKcObject*>(value->payload)) : nullptr;
    if (range)
        DefineForRange(doc, text, range);
    else
        DeleteByText(doc, text);
}

void CEReservedSeriesProperty(CLcFolder* doc, TKValue* value, uint32_t id, uint16_t mode)
{
    if (id < kCETraitReservedNames || id >= kCEReservedLast) return;
    char text[kCENameRoom];
    CEReservedNameText(id, text);
    size_t length = std::strlen(text);
    // One byte for the counter and one for the terminator must fit behind the stem.
    if (length + 2 > sizeof text) return;
    // Rewrites the shared buffer, so text holds the member asked for last.
    auto member = [&](uint32_t counter) {
        text[length] = char(counter);
        text[length + 1] = 0;
        return text;
    };
    if (mode != kCEModeSet) {
        TKValueClear(value);
        // The array owns its entries, and the value, through its owned flag, the array.
        auto* set = new TKcPtrArray(4, 255, 4, 0, kTKArrayOwnsEntries, 0);
        for (uint32_t counter = 1; counter < 256; ++counter) {
            RGcRange* range = RangeOfName(doc, member(counter));
            // The series ends at the first missing member; with 1, 2 and 4 defined, two ranges are
            // returned.
            if (!range) break;
            set->Append(range, 0);
        }
        TKValueSet(value, reinterpret_cast<uintptr_t>(set), kTKValCollection);
        value->flags |= kTKValOwned;
        return;
    }
    uint32_t counter = 1;
    auto defineNext = [&](TKcObject* object) {
        // The counter advances just for real ranges, so skipped objects leave no gap that would
        // end a later read early.
        if (RGcRange* range = RGRangeOf(object); range && counter < 256)
            DefineForRange(doc, member(counter++), range);
    };
    if (value->type == kTKValCollection) {
        auto* set = reinterpret_cast<TKcPtrArrayBase*>(value->payload);
        for (uint32_t i = 0; set && i < set->Count(); ++i) defineNext(set->At(int32_t(i)));
    } else if (value->type == kTKValObject || value->type == kTKValIdentity) {
        defineNext(reinterpret_cast<TKcObject*>(value->payload));
    }
    // Removes the rest of a longer earlier series: after five members and a new set of two, 3, 4
    // and 5 go and the missing 6 ends the loop. The buffer text is the name that member just
    // built.
    for (; counter < 256 && Lookup(doc, member(counter)); ++counter) DeleteByText(doc, text);
}

// --- Numbered items ---

void CENumberedItemName(uint32_t item, char* out)
{
    // One byte less than the buffer leaves space for the item's byte and a new terminator.
    LoadText(kStrNumberedItem, out, kCENameRoom - 1);
    size_t length = std::strlen(out);
    // The added 1 keeps item 0 from writing a terminator: its name ends in byte 1.
    out[length] = char(item + 1);
    out[length + 1] = 0;
}

void CENumberedItemSet(CLcFolder* doc, uint32_t item, RGcRange* range, uint32_t flag)
{
    // Items 0 to 2 can be set at any time, higher ones at most directly after the last: with a
    // count of 5, item 5 is accepted and 6 refused.
    if (item > kMaxItem || (item > 2 && item > ItemCount(doc))) CEReportError(kCEErrItemNumber);
    if (!range || !CERefHolderIsResolvable(&range->holder)) CEReportError(kCMSortErrNotTarget);
    char text[kCENameRoom];
    CENumberedItemName(item, text);
    DefineForRange(doc, text, range);
    SetItemFlag(doc, item, flag != 0);
    // Setting item 2 first makes the count 3, although items 0 and 1 have no names yet.
    if (item >= ItemCount(doc)) SetItemCount(doc, item + 1);
}

void CENumberedItemsClear(CLcFolder* doc)
{
    // The count is reset last because the loop reads it from the document each time; items without
    // a name are passed over by DeleteByText.
    for (uint32_t item = 0; item < ItemCount(doc); ++item) {
        char text[kCENameRoom];
        CENumberedItemName(item, text);
        DeleteByText(doc, text);
        SetItemFlag(doc, item, false);
    }
    char data[kCENameRoom];
    LoadText(kDataRangeText, data, sizeof data);
    DeleteByText(doc, data);
    SetItemCount(doc, 0);
}

RGcRange* CENumberedItemGet(CLcFolder* doc, uint32_t item, uint32_t* flag)
{
    *flag = 0;
    if (item >= ItemCount(doc)) return nullptr;
    char text[kCENameRoom];
    CENumberedItemName(item, text);
    // Null for a number below the count that has no name; the flag then stays 0.
    RGcRange* range = RangeOfName(doc, text);
    if (range) *flag = (doc->sheetFlags[item / 32] >> (item % 32)) & 1;
    return range;
}
