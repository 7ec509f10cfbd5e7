// The item helpers: item events, item answers and the ranges dialogs work on.
#include "dialogs/dlgitems.h"

#include "cellengine/ceaddrtext.h"
#include "cellengine/cedoc.h"
#include "cellengine/cedocaddr.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "cellengine/cerefholder.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwfindup.h"
#include "framework/windows/tkwview.h"
#include "query/dqtool.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <cstdlib>
#include <cstring>

namespace {

// Tries the range's own document, then the folder's, then the active one. The result can be null
// or lack a folder, so callers test both before use.
CEDocument* DocumentOf(TKcObject* context)
{
    if (RGcRange* range = RGRangeOf(context)) return range->Record();
    if (auto* folder = TKCastTo<CLcFolder>(context, kCLcFolderId); folder && folder->record)
        return folder->record;
    return CEGetActiveDoc();
}

// The range a text names in the context's document: a range object it names, else its address.
RGcRange* RangeOfText(TKcObject* context, const char* text)
{
    CEDocument* doc = DocumentOf(context);
    CMRefRecord ref{};
    if (!doc || !doc->folder || !CEParseRangeText(doc, text, int32_t(CEViewCurrentSheet()), &ref))
        return nullptr;
    // Extents are ordered column, row, sheet of the first corner, then the same of the last.
    // Columns 1 to 3, rows 2 to 6 on sheet 0 give {1, 2, 0, 3, 6, 0}.
    const uint16_t extent[6] = {uint16_t(CMAddrColumn(ref.first)), uint16_t(CMAddrRow(ref.first)),
                                uint16_t(CMAddrSheet(ref.first)),  uint16_t(CMAddrColumn(ref.last)),
                                uint16_t(CMAddrRow(ref.last)),     uint16_t(CMAddrSheet(ref.last))};
    CEcRefHolder holder;
    holder.SetFromExtent(extent, doc);
    return CENewRangeObject(doc->folder, &holder);
}

}  // namespace

const DLGItemArg* DLGItemEvent::Arg(uint32_t n) const
{
    // An index past the end and an omitted argument both give null, so callers need one test. The
    // pointer leads into args and is void once that vector changes.
    return n < args.size() && !args[n].omitted ? &args[n] : nullptr;
}

void DLGItemEvent::Refuse(uint32_t how, uint32_t index)
{
    status = how;
    failedIndex = index;
}

DLGItemArg DLGTextArg(const char* text)
{
    DLGItemArg a;
    a.text = text ? text : "";
    // atof reads a leading number and gives 0 for none: "12abc" is 12, "abc" is 0. A null text is
    // stored as empty and marked omitted, while "" counts as given.
    a.number = std::atof(a.text.c_str());
    a.omitted = text == nullptr;
    return a;
}

DLGItemArg DLGNumberArg(double number)
{
    DLGItemArg a;
    a.number = number;
    // to_string writes six decimals, so 2 becomes "2.000000" and 0.0000001 becomes "0.000000";
    // number keeps the exact value.
    a.text = std::to_string(number);
    a.omitted = false;
    return a;
}

void DLGRangeRef::Reset(RGcRange* range)
{
    // The new reference is taken before the old one is dropped. In the other order, resetting to
    // the range already held could free it in between. Null just empties the holder.
    if (range) range->AddRef(0);
    if (range_) range_->Release(0);
    range_ = range;
}

uint32_t DLGGetItemRange(DLGItemEvent* event, uint32_t n, TKcObject* context, uint32_t requireResolvable,
                         DLGRangeRef* out)
{
    // Emptied first, so a caller that gets a nonzero code never finds an earlier range in out.
    out->Reset(nullptr);
    uint32_t code = 0;
    const TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        const DLGItemArg* arg = event->Arg(n);
        // An omitted argument, an empty text and one that does not parse all leave found empty and
        // share one error code. A range that parses but cannot be resolved gets its own code, and
        // only when the caller asked for that check.
        DLGRangeRef found(arg && !arg->text.empty() ? RangeOfText(context, arg->text.c_str()) : nullptr);
        if (!found)
            code = kTKErrCoreUnusable;
        else if (requireResolvable && !CERefHolderIsResolvable(&found.Get()->holder))
            code = kCMRefErrNotLoaded;
        else
            out->Reset(found.Get());
    });
    // A throw may come after out was set, so it is emptied again and the code replaced.
    if (caught) {
        out->Reset(nullptr);
        code = kTKErrCoreUnusable;
    }
    if (code) {
        // Reporting has its own catch, so that a throw from it cannot skip the refusal below or
        // escape to the caller.
        TKCatch([&] { TKReportError(code, nullptr, nullptr, nullptr, 0, 1); });
        event->Refuse(kDLGStatusRefused, n);
    }
    return code;
}

RGcRange* DLGMakeRange(TKcObject* context, const uint16_t extent[6])
{
    CEDocument* doc = DocumentOf(context);
    if (!doc || !doc->folder) return nullptr;
    CEcRefHolder holder;
    holder.SetFromExtent(extent, doc);
    return CENewRangeObject(doc->folder, &holder);
}

RGcRange* DLGSelectionRange(TKcObject* context)
{
    // Only the extent is taken from the selection. The result is a new range object over those
    // cells, so working on it leaves the view's own object alone.
    uint16_t extent[6];
    // The active view's selection when it is a range, else the current range it remembers.
    if (RGcRange* selected = RGRangeOf(TKGetActiveView()))
        selected->Extent(extent, kRGFlagNormalised);
    else if (!CECurrentSelection(extent))
        return nullptr;
    return DLGMakeRange(context, extent);
}

void DLGGetTargetRange(TKcObject* context, uint32_t property, DLGRangeRef* out)
{
    TKCatch([&] {
        TKcObject* holder = nullptr;
        // The property's low nine bits are cleared to get the class id to look for: 0x1740431
        // gives 0x1740400. Without such an object out keeps what it held, as it does when the
        // property holds no range.
        TKFindClassObjectIn(context, property & ~0x1FFu, &holder, nullptr);
        if (!holder) return;
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(holder, 0, property, &value);
        const bool object = value.type == kTKValObject || value.type == kTKValIdentity;
        if (RGcRange* range = object ? RGRangeOf(reinterpret_cast<TKcObject*>(value.payload)) : nullptr)
            out->Reset(range);
        TKValueClear(&value);
    });
}

void DLGGetDatabaseSelection(TKcObject* context, DLGRangeRef* out)
{
    // A failure is swallowed. With no database manager on the folder, or no active range, out is
    // left as it was, so callers should set it beforehand.
    TKCatch([&] {
        CEDocument* doc = DocumentOf(context);
        if (!doc || !doc->folder || !doc->folder->CastTo(kDQTraitDBMgr)) return;
        if (RGcRange* range = DQActiveRangeObject()) out->Reset(range);
    });
}

uint32_t DLGApplyItem(TKcObject* context, uint32_t property, DLGRangeRef* out)
{
    DLGRangeRef selection(DLGSelectionRange(context));
    // No selection counts as state 0, which takes the path at the end: out emptied and 1 returned.
    const uint16_t state = selection ? SHGetRangeState(static_cast<TDcRange*>(selection.Get())) : 0;
    if ((state & kSHStateOneCell) && !(state & kSHStateSheets)) {
        // The single cell is put in first as the fallback; DLGGetTargetRange replaces it only if
        // the property yields a range. Return 0 marks this case, 1 a selection used as it stands.
        out->Reset(selection.Get());
        if (property) DLGGetTargetRange(context, property, out);
        return 0;
    }
    out->Reset(selection.Get());
    return 1;
}

std::string DLGRangeText(RGcRange* range)
{
    if (!range) return {};
    uint16_t e[6];
    range->Extent(e, kRGFlagNormalised);
    // An invalid first column means there is no extent to write, so the text is empty, as for a
    // null range.
    if (e[0] == kSHInvalidWord) return {};
    const uint16_t first[3] = {e[0], e[1], e[2]}, last[3] = {e[3], e[4], e[5]};
    char text[64] = {};
    return CERangeCornersText(first, last, text, sizeof text) ? text : std::string();
}

void DLGAnswerText(TKDlgItemRequest* item, const char* text)
{
    // The size counts the closing zero, so "A1" needs 3. With a capacity of 2 the item is told 3
    // and flagged too small; with no buffer it is told the size only. Nothing is copied in part.
    const uint32_t size = uint32_t(text ? std::strlen(text) : 0) + 1;
    char* buffer = item->Buffer();
    if (!buffer || item->Capacity() < size) {
        item->SetNeededSize(size);
        if (buffer) item->BufferTooSmall();
        return;
    }
    std::memcpy(buffer, text ? text : "", size);
}

void DLGAnswerLong(UIMScDialog* dialog, TKDlgItemRequest* item, int32_t number, uint8_t type)
{
    TKValue value;
    TKValueInitRecord(&value);
    // A negative number travels as its unsigned bit pattern: -1, sent for no choice, goes as
    // 0xFFFFFFFF.
    TKValueSet(&value, uint32_t(number), type);
    value.flags = 0;
    TKDlgPutItemValue(&dialog->iface, item, &value);
}

void DLGAnswerFlagged(UIMScDialog* dialog, TKDlgItemRequest* item, uint8_t type, uint8_t flags)
{
    TKValue value;
    TKValueInitRecord(&value);
    // The number is a plain 0; what the item learns comes from the type and the flags, which are
    // set after TKValueSet so that it cannot overwrite them.
    TKValueSet(&value, 0, type);
    value.flags = flags;
    TKDlgPutItemValue(&dialog->iface, item, &value);
}

void DLGAnswerNumber(UIMScDialog* dialog, TKDlgItemRequest* item, double number)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetReal(&value, number);
    TKDlgPutItemValue(&dialog->iface, item, &value);
    TKValueClear(&value);
}

void DLGAnswerList(TKDlgItemRequest* item, TKCollection* list)
{
    TKValue value;
    TKValueInitRecord(&value);
    // Cast to the base before becoming an integer, because the base part may lie at another
    // address than the collection. The list remains the caller's: the go-to dialog, for one,
    // deletes its own on destruction.
    TKValueSet(&value, uintptr_t(static_cast<TKcPtrArrayBase*>(list)), kTKValCollection);
    value.flags = 0;
    TKDlgFillList(item, &value);
}
