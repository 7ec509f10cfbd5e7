// The Range trait's calls routed to their handlers and methods, and the reader of its row,
// column, format and style properties over a whole range.
#include "sheet/range/shrangeprops.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"
#include "resources/sheetstringids.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shactivecell.h"
#include "sheet/range/shcelledit.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shfastformat.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shformattedcell.h"
#include "sheet/range/shgallery.h"
#include "sheet/range/shnumberformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeborder.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangefill.h"
#include "sheet/range/shrangemove.h"
#include "sheet/range/shrangenamedstyle.h"
#include "sheet/range/shrangetrait.h"
#include "sheet/range/shrowcolumn.h"
#include "sheet/range/shtextlayout.h"
#include "sheet/range/shzintsort.h"
#include "sheet/range/shzintsum.h"

#include <algorithm>

namespace {

// Serves both as the mask handed to the uniform query and as the bit tested in the flags that come
// back.
constexpr uint32_t kFormatAlignOver = 0x1000;

// Replaces whatever the value held. The flags are zeroed last, so marks such as kTKValMixed have
// to be added after this call, or they are lost.
void SetNumber(TKValue* value, uint32_t number, uint8_t type)
{
    TKValueClear(value);
    TKValueSet(value, number, type);
    value->flags = 0;
}

// The text counterpart of SetNumber, with the same order: clear, store, zero the flags.
void SetText(TKValue* value, const char* text)
{
    TKValueClear(value);
    TKValueSetString(value, text, 0);
    value->flags = 0;
}

// The name of the named style the block's cells share, else the default style's text.
void StyleNameOf(SHcCADB* cadb, const SHCadbBlock& block, TKValue* value, bool* uniform)
{
    // Index 0 means no named style and is not looked up. When the cells differ, the name for the
    // index the query left is still stored, and the caller adds the mixed mark.
    uint32_t index = 0;
    *uniform = SHBlockStyleIndexUniform(cadb->formatLayer, block, &index);
    const SHNamedStyle* style = index ? cadb->namedStyles->Entry(index) : nullptr;
    // A style entry with an empty name falls through to the default style's text.
    if (style && style->name[0]) {
        SetText(value, style->name);
        return;
    }
    uint16_t length = 0;
    const char* standard = TKLoadString(kStrDefaultStyleName, &length);
    SetText(value, standard ? standard : "");
    // The loaded string is released only after SetText has read it; a failed load stores an empty
    // text and has nothing to release.
    if (standard) TKResourceRelease(standard);
}

// A flag that differs among the rows or columns marks the size as not the whole story.
void MarkIfFlagDiffers(SHDimensionList* list, const uint16_t e[6], bool rows, uint32_t flag, TKValue* value)
{
    // Required by the query but not used here; only whether the flag agrees across the span
    // matters.
    uint32_t first = 0;
    // The extent runs first column, row, sheet, then last column, row, sheet. The queries want
    // sheet before index, hence e[2], e[1], e[5], e[4] for rows and e[0], e[3] in place of e[1],
    // e[4] for columns.
    bool same = rows ? SHDimUniformFlags(list, e[2], e[1], e[5], e[4], flag, &first)
                     : SHDimUniformFlags(list, e[2], e[0], e[5], e[3], flag, &first);
    // This mark goes into the extra word, apart from kTKValMixed, so a size that is equal
    // throughout can still carry it when only the flag differs.
    if (!same) SHValueMarkReadOnly(value);
}

// A range over the block of the range's document, held by the value as an object.
void SetRangeValue(TDcRange* range, const uint16_t block[6], TKValue* value)
{
    SHRangeValueOver(range->Record(), block, value);
}

// The block of data around the range: a non-blank cell at or next to each corner, grown to
// the table's edges; where a search fails the corners stay as they are and nothing grows.
void EnclosingTable(TDcRange* range, const uint16_t e[6], TKValue* value)
{
    // Starts as the range's own extent, which is the answer when the range spans several sheets or
    // the first search fails.
    uint16_t block[6] = {e[0], e[1], e[2], e[3], e[4], e[5]};
    const uint16_t state = SHGetRangeState(range);
    bool found = false;
    uint16_t first[3] = {e[0], e[1], e[2]};
    // The search moves the corner it is given to the cell it finds, so it works on a copy and the
    // block changes only on success.
    if (!(state & kSHStateSheets) && SHTableFindCell(range, first)) {
        std::copy(first, first + 3, block);
        // One cell needs one search, and both corners move to the cell found: extent {2, 5, 0, 2,
        // 5, 0} with data found at {3, 5, 0} gives {3, 5, 0, 3, 5, 0} before growing.
        if (state & kSHStateOneCell) {
            std::copy(first, first + 3, block + 3);
            found = true;
        } else {
            uint16_t last[3] = {e[3], e[4], e[5]};
            // If only this second search fails, the block runs from the first corner found to the
            // range's own last corner and is not grown.
            found = SHTableFindCell(range, last) != 0;
            if (found) std::copy(last, last + 3, block + 3);
        }
    }
    if (found) SHTableGrow(range, block);
    SetRangeValue(range, block, value);
}

// Reads and writes of the row, column, format and style properties. A call that is not a get goes
// to the setter; commands have already been taken out by SHRangeTraitInvoke.
void DimensionHandler(TDcRange* range, TKMemberCall& call)
{
    if (call.reason != kTKCallGet) {
        SHRangeDimSetProperty(range, call.value, call.id, kSHModeSet);
        return;
    }
    SHGetRangeDimProperty(range, call.value, call.id);
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    // Comes after the read so that the mark lands on the finished value; the number itself stays
    // readable in a read-only document.
    if (ws && SHDocumentReadOnly(ws)) SHValueMarkReadOnly(call.value);
}

// Methods with arguments either pass the array and its count on, or read the first argument here
// and use 0 or null when the count is 0. An unknown id throws instead of being ignored.
void RunMethod(TDcRange* range, TKMemberCall& call)
{
    switch (call.id) {
    case kSHMethodFitWidest:
        SHFitColumnWidths(range, 1, true);
        return;
    case kSHMethodZintSum:
        SHRangeZintSum(range);
        return;
    case kSHMethodRangeFill:
        SHRangeFill(range, call.args, call.count);
        return;
    case kSHMethodDragAndFill:
        // An object argument's payload is a TKcObject pointer, the form SHRangeValueOver stores,
        // so it must be read back as that type before SHRangeOf turns it into a range.
        SHRangeDragAndFill(
            range, call.count ? SHRangeOf(reinterpret_cast<TKcObject*>(call.args[0].payload)) : nullptr);
        return;
    case kSHMethodCopyFill:
        SHRangeCopyFill(range, call.count ? uint32_t(call.args[0].payload) : 0);
        return;
    // Both ids make the same call and the id is not passed on, so the toggle cannot tell which of
    // the two was asked for.
    case kSHMethodDoFastFormatOn:
    case kSHMethodDoFastFormatOff:
        SHRangeToggleFastFormat(range);
        return;
    case kSHMethodCenterOverColumns:
        SHRangeCenterOverColumns(range);
        return;
    case kSHMethodRotateData:
        SHRangeRotateData(range);
        return;
    case kSHMethodGetFormattedCell:
        SHRangeGetFormattedCell(range, call.value, call.args, call.count);
        return;
    case kSHMethodZintSort:
        SHRangeZintSort(range);
        return;
    case kSHMethodSetActiveCell:
        SHRangeSetActiveCell(range, call.args, call.count);
        return;
    case kSHMethodReshape:
        SHRangeReshape(range, call.args, call.count);
        return;
    case kSHMethodFitWidestNumber:
        // The same fit as kSHMethodFitWidest, with 0 instead of 1 as the second argument.
        SHFitColumnWidths(range, 0, true);
        return;
    case kSHMethodToggleOutline:
        SHRangeToggleOutline(range);
        return;
    case kSHMethodToggleShadow:
        SHRangeToggleShadow(range);
        return;
    case kSHMethodResetRowHeight:
        SHRangeResetRowHeight(range);
        return;
    case kSHMethodResetColumnWidth:
        SHRangeResetColumnWidth(range);
        return;
    case kSHMethodHideColumns:
        SHRangeHideColumns(range);
        return;
    case kSHMethodHideRows:
        SHRangeHideRows(range);
        return;
    case kSHMethodUnhideColumns:
        SHRangeUnhideColumns(range);
        return;
    case kSHMethodUnhideRows:
        SHRangeUnhideRows(range);
        return;
    case kSHMethodFitTallest:
        SHRangeFitTallest(range);
        return;
    case kSHMethodRevertToNamedStyle:
        SHRangeRevertToNamedStyle(range);
        return;
    case kSHMethodDefineNamedStyleX:
        SHRangeDefineNamedStyle(range, call.args, call.count);
        return;
    case kSHMethodModifyNamedStyleX:
        SHRangeModifyNamedStyle(range, call.args, call.count);
        return;
    case kSHMethodDeleteNamedStyleX:
        SHRangeDeleteNamedStyle(range, call.args, call.count);
        return;
    case kSHMethodRenameNamedStyleX:
        SHRangeRenameNamedStyle(range, call.args, call.count);
        return;
    case kSHMethodStyleFontReset:
        SHRangeStyleFontReset(range);
        return;
    case kSHMethodSetGalleryStyle:
        SHRangeSetGalleryStyle(range, call.count ? uint32_t(call.args[0].payload) : 0);
        return;
    // One function serves these five editing commands and tells them apart by the id it receives.
    case kSHMethodEditSelectAll:
    case kSHMethodCellEditCut:
    case kSHMethodCellEditCopy:
    case kSHMethodCellEditPaste:
    case kSHMethodCellEditClear:
        SHRangeCellEditMethod(range, call.id);
        return;
    default:
        TKThrow(kTKErrNotSupported);
    }
}

}  // namespace

void SHRangeValueOver(CEDocument* doc, const uint16_t block[6], TKValue* value)
{
    SHcRange* range = SHRangeOver(doc, block, 0);
    range->AddRef(0);
    // Gives back the reference taken above on leaving the function, also when storing the value
    // throws.
    struct Held {
        SHcRange* range;
        ~Held() { range->Release(0); }
    } held{range};
    TKValueClear(value);
    // The cast to TKcObject comes before the pointer becomes an integer, because a base's address
    // can differ from the derived object's and readers cast the payload straight to TKcObject.
    TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(range)), kTKValObject);
    value->flags = 0;
}

void SHCellRangeValue(SHcMVDS* ws, const SHCellRange& b, TKValue* value)
{
    // Without a document no range can be made, and the value is left untouched.
    if (!ws->doc) return;
    // Reorders the fields to column, row, sheet. Indexes must fit in 16 bits: 65536 would become
    // 0.
    const uint16_t block[6] = {uint16_t(b.firstColumn), uint16_t(b.firstRow), uint16_t(b.firstSheet),
                               uint16_t(b.lastColumn),  uint16_t(b.lastRow),  uint16_t(b.lastSheet)};
    SHRangeValueOver(ws->doc, block, value);
}

uint8_t SHRangeHandlerOf(uint32_t id)
{
    switch (id) {
    case kSHPropIsHidden:
        return kSHRangeHandlerHidden;
    case kSHPropUpperLeftX:
    case kSHPropUpperLeftY:
    case kSHPropLowerRightX:
    case kSHPropLowerRightY:
        return kSHRangeHandlerCorners;
    case kSHPropContents:
    case kSHPropDisplayText:
        return kSHRangeHandlerContents;
    case kSHPropRangeName:
        return kSHRangeHandlerName;
    default:
        // Relies on the property ids between these two bounds belonging together. Cases above win
        // over the span, and a new id placed inside it reaches the dimension handler unless it
        // gets its own case. 0 means no handler.
        return id >= kSHPropRangeRowHeight && id <= kSHPropEnclosingTable ? kSHRangeHandlerDimensions : 0;
    }
}

// Sets bit 0x8, clears bit 0x4 and keeps the rest: 0x5 becomes 0x9. Marking twice changes nothing
// more.
void SHValueMarkReadOnly(TKValue* value) { value->extra = (value->extra | 0x8) & ~0x4u; }

// A range without an owner sheet or a resolvable extent, or an id not listed here, leaves the
// value as it came. Otherwise a case stores its answer, and may clear uniform when the rows,
// columns or cells disagree.
void SHGetRangeDimProperty(TDcRange* range, TKValue* value, uint32_t id)
{
    uint16_t e[6];
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws || SHGetRangeExtent(range, e) != 0) return;
    SHcCADB* cadb = ws->cadb;
    const SHCadbBlock block = SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]);
    bool uniform = true;
    uint32_t flags = 0;
    int32_t size = 0;
    switch (id) {
    case kSHPropRangeRowHeight:
        uniform = SHDimUniformSize(cadb->rowList, e[2], e[1], e[5], e[4], &size);
        SetNumber(value, uint32_t(SHGruToRowUnits(size)), kTKValLong);
        MarkIfFlagDiffers(cadb->rowList, e, true, kSHDimExplicit, value);
        break;
    case kSHPropColumnWidth:
        uniform = SHDimUniformSize(cadb->columnList, e[2], e[0], e[5], e[3], &size);
        // Whole units of 120, remainder dropped: 1000 gives 8. Sizes below 1 give 0, since a
        // negative quotient would turn into a huge unsigned number.
        SetNumber(value, size < 1 ? 0 : uint32_t(size / 120), kTKValLong);
        MarkIfFlagDiffers(cadb->columnList, e, false, kSHDimOwnSize, value);
        break;
    case kSHPropAlignOverColumns:
        uniform = SHRangeFormatUniform(cadb->formatLayer, block, kFormatAlignOver, &flags);
        SetNumber(value, (flags & kFormatAlignOver) ? 1 : 0, kTKValLong);
        break;
    case kSHPropHorizontalPageBreak:
        // Only the first row of the first sheet is looked at, so this answer is never mixed; the
        // vertical break does the same with the first column.
        SetNumber(value, (cadb->rowList->EntryAt(e[2], e[1])->flags & kSHDimPageBreak) ? 1 : 0, kTKValLong);
        break;
    case kSHPropVerticalPageBreak:
        SetNumber(value, (cadb->columnList->EntryAt(e[2], e[0])->flags & kSHDimPageBreak) ? 1 : 0,
                  kTKValLong);
        break;
    case kSHPropStyleName:
    case kSHPropStyleNameNamed:
        StyleNameOf(cadb, block, value, &uniform);
        break;
    case kSHPropIsColumnHidden:
        uniform = SHDimUniformFlags(cadb->columnList, e[2], e[0], e[5], e[3], kSHDimHidden, &flags);
        SetNumber(value, flags, kTKValLong);
        break;
    case kSHPropIsRowHidden:
        uniform = SHDimUniformFlags(cadb->rowList, e[2], e[1], e[5], e[4], kSHDimHidden, &flags);
        SetNumber(value, flags, kTKValLong);
        break;
    case kSHPropIsColumnWidthDefault:
        uniform = SHDimUniformFlags(cadb->columnList, e[2], e[0], e[5], e[3], kSHDimOwnSize, &flags);
        // The sense is inverted: the flag says a column has its own size, so a clear flag answers
        // 1, default width.
        SetNumber(value, flags ? 0 : 1, kTKValBool);
        break;
    case kSHPropEnclosingTable:
        EnclosingTable(range, e, value);
        break;
    // Despite its name this answers a yes or no, 1 when no explicit height is flagged; the height
    // itself is read through kSHPropRangeRowHeight.
    case kSHPropRowHeight:
        uniform = SHDimUniformFlags(cadb->rowList, e[2], e[1], e[5], e[4], kSHDimExplicit, &flags);
        SetNumber(value, flags ? 0 : 1, kTKValBool);
        break;
    default:
        return;
    }
    // Has to follow the switch, because SetNumber and SetText zero the flags.
    if (!uniform) value->flags |= kTKValMixed;
}

// Commands go by method id to RunMethod; other calls are property accesses, sorted by
// SHRangeHandlerOf.
void SHRangeTraitInvoke(TDcRange* range, TKMemberCall& call)
{
    if (call.reason == kTKCallCommand) {
        RunMethod(range, call);
        return;
    }
    const uint16_t mode = call.reason == kTKCallSet ? kSHModeSet : kSHModeGet;
    switch (SHRangeHandlerOf(call.id)) {
    case kSHRangeHandlerDimensions:
        // Takes the whole call instead of the mode, since it looks at the reason itself.
        DimensionHandler(range, call);
        return;
    case kSHRangeHandlerHidden:
        SHRangeNumberFormatProperty(range, call.value, call.id, mode);
        return;
    case kSHRangeHandlerCorners:
        SHRangeCornerProperty(range, call.value, call.id, mode);
        return;
    case kSHRangeHandlerContents:
        SHRangeContentsProperty(range, call.value, call.id, mode);
        return;
    case kSHRangeHandlerName:
        SHRangeNameProperty(range, call.value, mode);
        return;
    default:
        // Reached when SHRangeHandlerOf gives 0, so an unknown property fails loudly instead of
        // returning an unset value.
        TKThrow(kTKErrNotSupported);
    }
}
