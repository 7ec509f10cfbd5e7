// The worksheet's number-format part: the default number format of the current sheet read and
// set by property through the cell renderer and the application's number-format services.
#include "cellengine/cefmtword.h"
#include "cellengine/ceformattool.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknotice.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shsheetservices.h"
#include "sheet/model/shworksheet.h"
#include "udf/ufcatalogue.h"
#include "udf/uftool.h"

#include <algorithm>

namespace {

// Requests enter through SHDefaultFormatRequest, which turns away a worksheet without a renderer
// and ids outside the format range, then sends the request to Read, SHFormatNameChoices or Set by
// its kind. Read and the choices fill the caller's value; Set passes the change to the worksheet's
// renderer, after which the request posts a notice and refits the rows. The 0-based format index
// and the 1-based catalogue entry meet in SetEntry. The current category is state held by the
// number-format services, not by the worksheet.
constexpr uint16_t kZoneUndo = 0x2000;
// What the renderer's DefaultFormatDecimals gives for a format that takes no decimals; replies
// test for it first, so -2 is not sent out as a number.
constexpr int32_t kNoDecimals = -2;
constexpr uint32_t kProtectedBit = 0x80;
constexpr uint32_t kParenthesesBit = 0x200;
constexpr uint32_t kNegativeColourBit = 0x100;

// Null when there is no number-format tool or it is not of this part's type, so callers test the
// result before they use it.
UFcNumberFormatPart* Services() { return dynamic_cast<UFcNumberFormatPart*>(CENumberFormatToolGet()); }

// The flags are zeroed last, so a caller that reports a state sets value->flags after this call;
// set before it, they would be lost.
void Reply(TKValue* value, uint32_t payload, uint8_t type)
{
    TKValueClear(value);
    TKValueSet(value, payload, type);
    value->flags = 0;
}

// A property without a value: only its state, available or not.
void ReplyState(TKValue* value, bool available)
{
    TKValueClear(value);
    value->flags = available ? kSHReplyAvailable : kSHReplyUnavailable;
}

uint32_t DefaultCode(SHcMVDS* ws) { return SHCurSheetDefaultFormat(ws); }

// An id without a case leaves the value as the caller passed it.
void Read(SHcMVDS* ws, TKValue* value, uint32_t id)
{
    SHCellRenderer* r = ws->renderer;
    switch (id) {
    case kSHPropFormatCategory:
        Reply(value, r->DefaultFormatCategory(true), kTKValLong);
        break;
    case kSHPropFormatCurBtnHide: {
        // The formats that take decimals as their symbol's companions: the two currency kinds.
        const uint32_t category = r->DefaultFormatCategory(false);
        ReplyState(value, category == kUFCategoryCurrencies || category == kUFCategoryIsoCurrencies);
        break;
    }
    case kSHPropFormatDecTxtHide:
        ReplyState(value, r->DefaultFormatDecimals() != kNoDecimals);
        break;
    case kSHPropFormatSymbol: {
        const char* text = r->DefaultFormatText();
        TKValueClear(value);
        TKValueSetString(value, text ? text : "", 0);
        // Reply zeroes the flags, but here the owned bit has to survive for the string, and the
        // others are dropped.
        value->flags &= kTKValOwned;
        break;
    }
    case kSHPropFormatSymbolPos:
        Reply(value, r->DefaultFormatTextKind(), kTKValLong);
        break;
    case kSHPropFormatNameSBar:
    case kSHPropFormatNameQBox:
    case kSHPropFormatName:
        Reply(value, uint32_t(r->DefaultFormatIndex()), kTKValLong);
        break;
    case kSHPropFormatDefaultCurrency:
        Reply(value, 0, kTKValLong);
        break;
    case kSHPropFormatDecimals: {
        const int32_t decimals = r->DefaultFormatDecimals();
        // Without decimals the reply is 0 marked unavailable, which tells it apart from a format
        // with 0 decimals, marked available.
        Reply(value, decimals == kNoDecimals ? 0u : uint32_t(decimals), kTKValLong);
        value->flags = decimals == kNoDecimals ? kSHReplyUnavailable : kSHReplyAvailable;
        break;
    }
    case kSHPropIsFormatFreqUsed:
        Reply(value, r->DefaultFormatFreqUsed(), kTKValBool);
        break;
    case kSHPropIsProtected:
        Reply(value, DefaultCode(ws) & kProtectedBit ? 1 : 0, kTKValLong);
        break;
    case kSHPropIsParenthesized: {
        Reply(value, DefaultCode(ws) & kParenthesesBit ? 1 : 0, kTKValBool);
        UFcNumberFormatPart* services = Services();
        // Without services the category counts as -1, outside 4 to 6, so the property stays
        // available; category 5 makes it unavailable, whatever the bit says.
        const int32_t category = services ? services->currentCategory : -1;
        value->flags = category >= 4 && category <= 6 ? kSHReplyUnavailable : kSHReplyAvailable;
        break;
    }
    case kSHPropNegativesInColor:
        Reply(value, DefaultCode(ws) & kNegativeColourBit ? 1 : 0, kTKValBool);
        break;
    default:
        break;
    }
}

// The format of index (0-based) with the decimals that go with it.
void SetFormatName(SHcMVDS* ws, uint32_t index)
{
    SHCellRenderer* r = ws->renderer;
    int32_t decimals = 0;
    // When the format brings its own decimals, both are set in one call; otherwise the format
    // changes under the mode that keeps the present decimals.
    if (r->FormatDecimalsFor(index, &decimals)) {
        r->SetDefaultFormat(kUFMapFormatAndDecimals, index, uint32_t(decimals));
    } else {
        r->SetDefaultFormat(kUFMapKeepDecimals, index, 0);
    }
    VRDNotifyPropertyChanged(0);
}

// The format of the category's or the catalogue's entry (1-based) as a FormatName set.
void SetEntry(SHcMVDS* ws, uint32_t entry)
{
    // FormatCode counts from 1 and SetFormatName from 0: code 12 becomes index 11. Without a tool
    // nothing changes.
    if (CENumberFormatTool* tool = CENumberFormatToolGet()) SetFormatName(ws, tool->FormatCode(entry) - 1);
}

void Set(SHcMVDS* ws, const TKValue* value, uint32_t id)
{
    SHCellRenderer* r = ws->renderer;
    const auto v = uint32_t(value->payload);
    switch (id) {
    case kSHPropFormatCategory:
        // The low 16 bits serve twice, as the category to select and as the entry whose format
        // becomes the default.
        r->SelectFormatCategory(v & 0xFFFF);
        SetEntry(ws, v & 0xFFFF);
        break;
    case kSHPropFormatNameSBar:
    case kSHPropFormatNameQBox:
    case kSHPropFormatName:
        SetFormatName(ws, v);
        break;
    case kSHPropFormatDefaultCurrency:
        // The value sent plays no part: the currencies category's number is the entry, and reading
        // the property gives 0.
        SetEntry(ws, kUFCategoryCurrencies);
        break;
    case kSHPropFormatDecimals:
        r->SetDefaultFormat(kUFMapDecimalsOnly, 0, v);
        break;
    case kSHPropIsFormatFreqUsed:
        r->SetDefaultFormatFreqUsed(v != 0);
        break;
    case kSHPropIsProtected:
        // Only the value 1 protects, and 2 would clear the bit, while the parentheses and colour
        // properties take any nonzero value as set.
        r->SetDefaultFormatBits(kProtectedBit, v == 1 ? kProtectedBit : 0);
        // Protection is kept in two places, the default format's bit and a nest flag of the sheet,
        // so both change here, the flag on the grouped sheets.
        SHForEachGroupedSheet(
            ws, [&](SHcMVDS* sheet) { sheet->SetNestFlag(v == 1, kSHNestProtected, kZoneUndo); });
        break;
    case kSHPropIsParenthesized:
        r->SetDefaultFormatBits(kParenthesesBit, v ? kParenthesesBit : 0);
        break;
    case kSHPropNegativesInColor:
        r->SetDefaultFormatBits(kNegativeColourBit, v ? kNegativeColourBit : 0);
        break;
    default:
        return;
    }
}

}  // namespace

void SHFormatNameChoices(TKValue* value, uint32_t id)
{
    UFcNumberFormatPart* services = Services();
    if (!services || (id != kSHPropFormatNameSBar && id != kSHPropFormatNameQBox)) return;
    TKCollection* names = nullptr;
    uint32_t count = 0;
    // One id lists the names of the whole catalogue, the other those of the current category,
    // where a negative category is read as 0.
    if (id == kSHPropFormatNameSBar)
        UFGetAllFormatNames(services->Manager(), &names, &count);
    else
        UFGetCategoryFormatNames(services->Manager(), uint32_t(std::max(services->currentCategory, 0)),
                                 &names, &count);
    TKValueClear(value);
    TKValueSet(value, reinterpret_cast<uintptr_t>(names), kTKValCollection);
    value->flags = 0;
}

void SHDefaultFormatRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind)
{
    // The range test relies on the format ids being numbered in one block between these two.
    if (!ws->renderer || id < kSHPropFormatCategory || id > kSHPropNegativesInColor) return;
    if (kind == kSHRequestRead) {
        Read(ws, value, id);
        // Marked after Read, since Reply resets the flags.
        if (SHDocumentReadOnly(ws)) SHReplyReadOnly(value);
        return;
    }
    if (kind == kSHRequestChoices) {
        SHFormatNameChoices(value, id);
        return;
    }
    if (kind == kSHRequestObject) return;
    // Any kind not handled above is a write, and the check stands before the first change.
    SHCheckWritable(ws);
    Set(ws, value, id);
    ws->PostNotice(kSHMsgPropertyChanged, id);
    // A new default format can change the height that rows need, so the whole own range is
    // refitted once Set is done.
    SHRefitRows(ws,
                SHBlock(int32_t(ws->ownRange.firstSheet), int32_t(ws->ownRange.firstColumn),
                        int32_t(ws->ownRange.firstRow), int32_t(ws->ownRange.lastSheet),
                        int32_t(ws->ownRange.lastColumn), int32_t(ws->ownRange.lastRow)),
                false);
    callActiveViewHelper(ws, 0);
}
