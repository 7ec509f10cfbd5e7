// The %NumberFormat part of a range: its property handler over the format layer and the
// format catalogue, and its three methods.
#include "sheet/range/shnumberformat.h"

#include "cellengine/cefmtword.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/ceformattool.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrangestyle.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeprops.h"
#include "udf/ufcode.h"
#include "udf/uftool.h"

namespace {

// Stands for a format that takes no decimal places. It is negative so that ProposeDecimals, which
// accepts a block's value only from 0 up, passes it over.
constexpr int32_t kNoDecimals = -2;

// The cell format bits the flag properties set.
uint32_t FlagBit(uint32_t id)
{
    // 0 means that the id is no flag property: Read then clears the value and Set does nothing.
    switch (id) {
    case kSHPropIsProtected:
        return 0x80;
    case kSHPropIsParenthesized:
        return 0x200;
    case kSHPropNegativesInColor:
        return 0x100;
    case kSHPropIsHidden:
        return 0x2000;
    default:
        return 0;
    }
}

void Report(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

// Null when there is no format tool or when it is of another type, so callers test the result
// before use.
UFcNumberFormatPart* Services() { return dynamic_cast<UFcNumberFormatPart*>(CENumberFormatToolGet()); }

// The range's worksheet and block; raises when the range cannot be resolved.
struct Target {
    // The worksheet is found first because the block and the renderer are both reached through it.
    // Each entry point that goes on to touch cells builds one of these before anything else.
    explicit Target(TDcRange* range) : ws(SHRangeOwnerSheet(range))
    {
        if (!ws || SHGetRangeExtent(range, e) != 0 || !ws->renderer) Report(kSHErrUnresolvable);
        // The extent's words run column, row, sheet for each corner; the block wants the sheet
        // first in both.
        block = SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]);
    }
    void CheckWritable() const
    {
        if (SHDocumentReadOnly(ws)) Report(kSHErrReadOnly);
    }
    // Repainted and fitted after a change.
    void Changed(TDcRange* range) const
    {
        // The rows are fitted after every change because a new format can alter the text a cell
        // shows.
        ws->cadb->formatLayer->UpdateRect(e[0], e[1], e[2], e[3], e[4], e[5]);
        SHFitRowHeights(range, nullptr, 0);
    }
    SHcMVDS* ws;
    uint16_t e[6] = {};
    SHCadbBlock block{};
};

void SetNumber(TKValue* value, uint32_t number, uint8_t type, bool uniform)
{
    // A mixed value still carries the number it was given. The flags are assigned whole, so a
    // caller that needs another flag has to set it after this call, as FormatDecimals does.
    TKValueClear(value);
    TKValueSet(value, number, type);
    value->flags = uniform ? 0 : kTKValMixed;
}

// The decimals that go with format entry number: none when it takes none; a currency entry's
// own; else, with useBlock, the block's when its cells agree on them, and otherwise the
// settings' default (2 above 15).
bool ProposeDecimals(const Target& t, uint32_t number, bool useBlock, int32_t* out)
{
    // Entry numbers here are one above the numbers the properties use: FormatName 4 is entry 5. On
    // false, *out is left as it was.
    UFcNumberFormatPart* services = Services();
    UFcFormat* entry = services ? UFMgrFormatAt(services->Manager(), number) : nullptr;
    if (!entry || !(entry->flags & kUFEntryDecimalsVary)) return false;
    // Currency entries are settled before the block is looked at, so the cells' present decimals
    // do not override the currency's own. An entry without a first section gives 0.
    if (entry->category == kUFCategoryCurrencies || entry->category == kUFCategoryIsoCurrencies) {
        const UFcCndFormat* section = entry->Section(0);
        *out = section ? section->digits.decimals2 : 0;
        return true;
    }
    int32_t current = kNoDecimals;
    // Agreement alone is not enough: cells that agree on having no decimals yield a negative
    // value, and the default below is used.
    if (useBlock && SHBlockFormatDecimals(t.ws->renderer, t.block, &current) && current >= 0) {
        *out = current;
        return true;
    }
    // A default of 15 is kept, while 16 becomes 2.
    int32_t fallback = CEIntlSettings()->defaultDecimals;
    *out = fallback > 15 ? 2 : fallback;
    return true;
}

// Another property of the range set by id, as a script would.
void SetInteger(TDcRange* range, uint32_t id, int32_t number)
{
    // The value goes back through the range's own dispatch, so one property can lead to the next:
    // FormatCategory sets FormatName, which may set FormatDecimals, each with its own checks and
    // repaint.
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, uint32_t(number), kTKValLong);
    TKSetById(range, 0, id, &v, 0);
    TKValueFree(&v, 0);
}

void Read(const Target& t, TKValue* value, uint32_t id)
{
    SHCellRenderer* renderer = t.ws->renderer;
    const SHCadbBlock& b = t.block;
    bool uniform = true;
    switch (id) {
    // In the block queries below, the result says whether the cells agree. When they do not,
    // SetNumber marks the value mixed.
    case kSHPropFormatCategory: {
        uint32_t category = 0;
        uniform = renderer->BlockFormatCategory(b, &category);
        SetNumber(value, category, kTKValLong, uniform);
        break;
    }
    case kSHPropFormatName:
    case kSHPropFormatNameSBar:
    case kSHPropFormatNameQBox: {
        // The three name properties share one answer, the format's index, which stays -1 if the
        // query does not fill it in.
        int32_t index = -1;
        uniform = renderer->BlockFormatIndex(b, &index);
        SetNumber(value, uint32_t(index), kTKValLong, uniform);
        break;
    }
    case kSHPropFormatDefaultCurrency: {
        CENumberFormatTool* tool = CENumberFormatToolGet();
        // The tool's code is an entry number, so 1 comes off to give the property's number;
        // without a tool the answer is -1.
        SetNumber(value, tool ? tool->FormatCode(kUFCategoryCurrencies) - 1 : uint32_t(-1), kTKValLong, true);
        break;
    }
    case kSHPropFormatDecimals:
    case kSHPropFormatDecTxtHide: {
        // One query serves both ids: FormatDecimals shows the number, FormatDecTxtHide is true
        // when there is none to show.
        int32_t decimals = kNoDecimals;
        uniform = SHBlockFormatDecimals(renderer, b, &decimals);
        if (id == kSHPropFormatDecimals && uniform && decimals == kNoDecimals) {
            // A format without decimal places (General, Text) has none to show.
            SetNumber(value, 0, kTKValLong, true);
            // Set after SetNumber, which would otherwise overwrite it with 0.
            value->flags = kSHReplyUnavailable;
        } else if (id == kSHPropFormatDecimals)
            SetNumber(value, uint32_t(decimals), kTKValLong, uniform);
        else
            SetNumber(value, decimals == kNoDecimals, kTKValBool, uniform);
        break;
    }
    case kSHPropIsFormatFreqUsed: {
        bool on = false;
        uniform = renderer->BlockFormatFreqUsed(b, &on);
        SetNumber(value, on, kTKValBool, uniform);
        break;
    }
    case kSHPropFormatSymbol: {
        // The symbol and its position are read from the block's first cell alone, so they are not
        // marked mixed even where other cells differ.
        const char* text = renderer->CellFormatText(t.e[2], t.e[0], t.e[1]);
        TKValueClear(value);
        TKValueSetString(value, text ? text : "", 0);
        value->flags = 0;
        break;
    }
    case kSHPropFormatSymbolPos:
    case kSHPropFormatCurBtnHide: {
        // Kind 0 means no symbol position to choose, and FormatCurBtnHide is then true.
        uint32_t kind = renderer->CellFormatTextKind(t.e[2], t.e[0], t.e[1]);
        if (id == kSHPropFormatSymbolPos)
            SetNumber(value, kind, kTKValLong, true);
        else
            SetNumber(value, kind == 0, kTKValBool, true);
        break;
    }
    default: {
        uint32_t bit = FlagBit(id), code = 0;
        if (!bit) {
            TKValueClear(value);  // the furigana properties hold nothing here
            return;
        }
        // Only the asked bit is compared, so cells that differ in other format bits still count as
        // uniform.
        uniform = SHRangeFormatUniform(t.ws->cadb->formatLayer, b, bit, &code);
        SetNumber(value, (code & bit) != 0, kTKValBool, uniform);
        break;
    }
    }
}

void Set(TDcRange* range, const Target& t, TKValue* value, uint32_t id)
{
    SHCellRenderer* renderer = t.ws->renderer;
    // The raw payload is taken as a 32-bit number whatever the record's type, so callers have to
    // pass a numeric value.
    const auto v = uint32_t(value->payload);
    CENumberFormatTool* tool = CENumberFormatToolGet();
    switch (id) {
    case kSHPropFormatCategory:
        // The category is selected in the renderer first; the cells then change through
        // FormatName, set to the format the tool holds for that category.
        renderer->SelectFormatCategory(v & 0xFFFF);
        if (tool) SetInteger(range, kSHPropFormatName, int32_t(tool->FormatCode(v & 0xFFFF)) - 1);
        break;
    case kSHPropFormatNameSBar:
    case kSHPropFormatNameQBox:
        SetInteger(range, kSHPropFormatName, int32_t(v));
        break;
    case kSHPropFormatDefaultCurrency:
        if (tool) SetInteger(range, kSHPropFormatName, int32_t(tool->FormatCode(kUFCategoryCurrencies)) - 1);
        break;
    case kSHPropFormatName: {
        int32_t decimals = 0;
        // Asked before the new format is applied, while the block still has its old decimals.
        // Cells that agree on 3 decimals keep 3 under a new number format, but a currency format
        // brings its own.
        bool proposed = ProposeDecimals(t, v + 1, true, &decimals);
        renderer->ApplyBlockFormatNumber(kUFMapKeepDecimals, t.block, v, 0);
        // A format that takes no decimals skips this set.
        if (proposed) SetInteger(range, kSHPropFormatDecimals, decimals);
        break;
    }
    case kSHPropFormatDecimals:
        // The format argument is 0 here because this mapping changes the decimals alone.
        renderer->ApplyBlockFormatNumber(kUFMapDecimalsOnly, t.block, 0, v);
        break;
    case kSHPropIsFormatFreqUsed:
        renderer->SetCellFormatFreqUsed(t.block, v != 0);
        break;
    case kSHPropIsProtected:
        // The first word names the bit to change and the second its new state. Protection is set
        // by exactly 1 and cleared by other values, whereas the flags below are set by anything
        // but 0.
        renderer->ApplyBlockFormat(t.block, {0x80, v == 1 ? 0x80u : 0u, 0, 0});
        break;
    default:
        if (uint32_t bit = FlagBit(id)) renderer->ApplyBlockFormat(t.block, {bit, v ? bit : 0u, 0, 0});
        break;
    }
}

const TKValue* Arg(const TKValue* args, uint32_t count, uint32_t i)
{
    // Null for an argument beyond the count or marked missing, so each method handles both in the
    // same way.
    return i < count && !(args[i].flags & kTKValMissing) ? &args[i] : nullptr;
}

}  // namespace

void SHRangeNumberFormatProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode)
{
    // Other modes leave the value untouched, and the range is not even resolved.
    if (mode != kSHModeGet && mode != kSHModeSet && mode != kSHModeList) return;
    Target t(range);
    if (mode == kSHModeGet) {
        Read(t, value, id);
        // Marked last, since Read clears and refills the record.
        if (SHDocumentReadOnly(t.ws)) SHValueMarkReadOnly(value);
        return;
    }
    if (mode == kSHModeList) {
        // The choices depend on the property id alone, so they can be listed on a read-only
        // document too.
        SHFormatNameChoices(value, id);
        return;
    }
    t.CheckWritable();
    Set(range, t, value, id);
    // A FormatCategory set can pass through here three times, innermost first: for FormatDecimals,
    // for FormatName and for itself.
    t.Changed(range);
    VRDNotifyPropertyChanged(0);
}

void SHRangeFormat(TDcRange* range, const TKValue* args, uint32_t count)
{
    Target t(range);
    t.CheckWritable();
    const TKValue* format = Arg(args, count, 0);
    const TKValue* places = Arg(args, count, 1);
    // An omitted format counts as 0, which is entry 1 below.
    const uint32_t v = format ? uint32_t(format->payload) : 0;
    int32_t decimals = 0;
    if (places)
        decimals = TKValueLong(places);
    else if (!ProposeDecimals(t, v + 1, false, &decimals))
        decimals = 0;
    t.ws->renderer->ApplyBlockFormatNumber(kUFMapFormatAndDecimals, t.block, v, uint32_t(decimals));
    t.Changed(range);
}

void SHRangeFormatReset(TDcRange* range)
{
    Target t(range);
    t.CheckWritable();
    t.ws->renderer->ResetBlockFormat(t.block);
    t.Changed(range);
}

void SHRangeModifySymbol(TDcRange* range, const TKValue* args, uint32_t count)
{
    Target t(range);
    t.CheckWritable();
    UFcNumberFormatPart* services = Services();
    const TKValue* format = Arg(args, count, 0);
    const TKValue* text = Arg(args, count, 1);
    const TKValue* position = Arg(args, count, 2);
    if (!services || !format) Report(kSHErrNoSuchFormat);
    // A symbol that is left out or is not text is passed on as an empty one.
    const char* symbol = text && text->type == kTKValText ? TKValueText(text) : "";
    // The format number is raised by 1 to the entry number. The change is made in the shared
    // catalogue, not in this range's cells, and the statuses below turn a refusal into the sheet's
    // error codes.
    switch (UFSetFormatText(services->Manager(), uint32_t(format->payload) + 1, symbol,
                            position ? uint32_t(position->payload) : 0)) {
    case kUFStatusFixedCode:
        Report(kSHErrNoSuchFormat);
        break;
    case kUFStatusLongSymbol:
        Report(kSHErrSymbolTooLong);
        break;
    case kUFStatusDuplicate:
        Report(kSHErrSymbolRefused);
        break;
    default:
        break;
    }
}
