// Cells read and set through the engine as CECellValue records, and their stack and typed forms.
#include "cellengine/cecellvalue.h"

#include "cellengine/cereport.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmformula.h"
#include "core/formula/fmstack.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32clock.h"
#include "resources/stringids.h"

#include <cstring>

namespace {

// The global address of a document cell; the triple is checked before it is packed, since
// packing keeps only the low bits of each part.
uint32_t GlobalOf(const CEDocument* doc, uint16_t column, uint16_t row, uint16_t sheet, int16_t fileId,
                  CMCellAddr* global)
{
    // The row needs no test, as 16 bits cannot pass 65535. A null document is refused here too,
    // which lets callers pass file 0 for it.
    if (!doc || column > 255 || sheet > 255) return kCMErrOutOfBounds;
    return CEAddrToGlobal({CMAddrMake(column, row, sheet), uint16_t(fileId)}, global);
}

double PopNumber()
{
    double x = 0;
    FMNStackPopDouble(&x);
    return x;
}

// A record from what the store shows of a cell; formula values keep their kinds and get the
// formula bit.
void RecordOfView(const CMCellView& view, CECellValue* out)
{
    switch (view.kind) {
    case kCMViewNumber:
        out->kind = kCEValueNumber;
        out->payload.number = view.number;
        break;
    case kCMViewPacked:
        // Packed forms are expanded by the evaluator: pushed in their own format and popped as a
        // double, which leaves the stack as deep as before.
        FMNStackPushPacked32(view.word);
        out->kind = kCEValueNumber;
        out->payload.number = PopNumber();
        break;
    case kCMViewShortPacked:
        FMNStackPushPackedShort(uint16_t(view.word));
        out->kind = kCEValueNumber;
        out->payload.number = PopNumber();
        break;
    case kCMViewLabel:
    case kCMViewString:
        out->kind = kCEValueString;
        out->payload.text = view.text;
        break;
    case kCMViewErr:
        out->kind = kCEValueErr;
        break;
    case kCMViewNA:
        out->kind = kCEValueNA;
        break;
    default:
        out->kind = kCEValueBlank;
    }
    // A formula whose value shows as blank stays plain kind 0. Code that switches on the kind has
    // to mask this bit off first, as CEValuePush and CEValueToTyped do.
    if (view.formula && out->kind != kCEValueBlank) out->kind |= kCEValueFromFormula;
}

// The file a holder's cells live in: the document's own, a loaded file's behind a link, or -1
// for a link whose file is not loaded.
int16_t FileOfHolder(const CEDocument* doc, const CMRefRecord* holder)
{
    if (!holder) return doc->fileId;
    int16_t file = CMRefTargetFileId(holder);
    if (file >= 0) return file;
    // Here -1 and -2 both stand for the document's own file, unlike the -1 this function returns.
    // Other negative numbers are links and have to be loaded before they can be resolved.
    if (file == -1 || file == -2) return doc->fileId;
    if (!CMLinkIsLoaded(file)) return -1;
    CMRefRecord range;
    if (CMRefResolve(holder, &range, 0)) return -1;
    // The resolved range carries no file number of its own here, so the file is found from the
    // sheet of its first cell.
    return int16_t(CMSheetFileIndex(CMAddrSheet(range.first)));
}

// The value on top of the evaluator stack as the store shows cells (the entry stays).
CMCellView ViewOfTop()
{
    CMCellView view{kCMViewBlank, false, 0, 0.0, nullptr};
    uint8_t tag = FMNStackClassifyTop();
    // ERR and NA are matched as whole tags before the string and number bits are tested. A tag
    // that fits none of the four leaves the view blank.
    if (tag == kFMTagErr)
        view.kind = kCMViewErr;
    else if (tag == kFMTagNA)
        view.kind = kCMViewNA;
    else if (tag & kFMTagString)
        view.kind = kCMViewLabel, view.text = FMNStackStringAt(0);
    else if (tag & kFMTagNumber)
        view.kind = kCMViewNumber, view.number = FMNStackAt(0)->number;
    return view;
}

}  // namespace

uint32_t CEGetCellValue(const CEDocument* doc, uint16_t row, uint16_t column, uint16_t sheet,
                        CECellValue* out)
{
    *out = CECellValue{};
    CMCellAddr g;
    if (uint32_t rc = GlobalOf(doc, column, row, sheet, doc ? doc->fileId : 0, &g)) return rc;
    // A formula cell returns here with its code and kind 2. The payload has just the number form
    // of its result; CEGetCellValueRecord is the reader that gives a text or ERR result its own
    // kind.
    if (const CMFormulaRecord* r = CMCellFormula(g)) {
        out->kind = kCEValueFormula;
        out->payload.number = CMValueNumber(r->value);
        out->formulaFlags = CMFormulaFlags(r);
        out->code = CMFormulaCode(r);
        out->codeLength = CMFormulaLength(r);
        return 0;
    }
    CMCellView view;
    CMCellViewAt(g, &view);
    RecordOfView(view, out);
    return 0;
}

uint32_t CEGetCellValueRecord(const CEDocument* doc, uint16_t row, uint16_t column, uint16_t sheet,
                              const CMRefRecord* holder, CECellValue* out, uint32_t flags)
{
    *out = CECellValue{};
    if (!doc) return kCMErrOutOfBounds;
    int16_t file = FileOfHolder(doc, holder);
    // An unreadable link is a value, not a failure: the caller gets 0 and has to look at the kind
    // to see the ERR.
    if (file < 0) {
        out->kind = kCEValueErr;  // the link's file cannot be read
        return 0;
    }
    CMCellAddr g;
    if (uint32_t rc = GlobalOf(doc, column, row, sheet, file, &g)) return rc;
    // The recalculation has to come before the view is taken, or the record would show the old
    // result. Cells without a formula do not trigger it.
    if ((flags & kCEReadRecalc) && CMCellFormula(g)) CMRecalcIfNeeded(0);
    CMCellView view;
    CMCellViewAt(g, &view);
    RecordOfView(view, out);
    // The upper four bits are kept: a type byte of 0xA5 gives 0xA0.
    if (flags & kCEReadAttribute) out->attribute = CMCellTypeByte(g) & 0xF0;
    return 0;
}

uint32_t CEIntegerToValue(int32_t value, CECellValue* out)
{
    *out = CECellValue{};
    out->kind = kCEValueNumber;
    out->payload.number = value;
    return 1;
}

CECellValue CENumberValue(double x)
{
    CECellValue v{};
    v.kind = kCEValueNumber;
    v.payload.number = x;
    return v;
}

void CEValuePush(const CECellValue* record, double* out)
{
    switch (record->kind & ~kCEValueFromFormula) {
    case kCEValueBlank:
    case kCEValueNumber:
    case kCEValuePacked:
    case kCEValueString:
    case kCEValueErr:
    case kCEValueNA:
        FMNStackPushValue(record);
        break;
    default:
        // A raw formula record from CEGetCellValue ends up here and counts with its current value.
        NStackPushReal(record->payload.number);  // any other kind by its number
    }
    *out = PopNumber();
}

uint32_t CESetCellValue(const CEDocument* doc, const CECellValue* record, uint16_t column, uint16_t row,
                        uint16_t sheet)
{
    CMCellAddr g;
    uint32_t rc = GlobalOf(doc, column, row, sheet, doc ? doc->fileId : 0, &g);
    if (!rc) {
        // The kind is not masked here. A record with the formula bit set therefore goes to the
        // default case, which stores the top of the evaluator stack and ignores the payload.
        switch (record->kind) {
        case kCEValueBlank:
            rc = CMCellErase(g, 1);
            break;
        case kCEValueNumber:
            rc = CMPutNumber(g, &record->payload.number);
            break;
        case kCEValueFormula:
            // Unlike the other stores, this one takes the address within the document plus the
            // file number, not the global address.
            rc = CMFormulaStore(CMAddrMake(column, row, sheet), uint16_t(doc->fileId), record->code,
                                record->codeLength, uint8_t(record->formulaFlags), nullptr, 1);
            break;
        case kCEValuePacked:
            rc = CMPutPacked(g, record->payload.packed);
            break;
        case kCEValueString:
            rc = CMPutLabel(g, record->payload.text, '\'');
            break;
        case kCEValueErr:
        case kCEValueNA:
            rc = CMPutError(g, record->kind == kCEValueErr ? kCMValueErr : kCMValueNA);
            break;
        default: {
            if (!FMNStackDepth()) {
                rc = kCMErrBadRecord;  // no value to store
                break;
            }
            CMCellView view = ViewOfTop();
            rc = CMStoreCellValue(g, &view, '\'', 0);
            // The entry is dropped after the store, since the view was made from it, and also when
            // the store failed. The report below can then raise without leaving the value on the
            // stack.
            FMNStackDrop();
        }
        }
    }
    if (rc) CEReportError(rc);
    return 0;
}

void CEValueToTyped(TKValue* value, const CECellValue* record)
{
    // Clearing first means that blank and raw formula records leave an empty value.
    TKValueClear(value);
    switch (record->kind & ~kCEValueFromFormula) {
    case kCEValueNumber:
        TKValueSetReal(value, record->payload.number);
        break;
    case kCEValuePacked: {
        double x;
        CEValuePush(record, &x);
        TKValueSetReal(value, x);
        break;
    }
    case kCEValueString:
        TKValueSetString(value, record->payload.text, 0);
        break;
    case kCEValueErr:
    case kCEValueNA: {
        uint16_t length = 0;
        // The test is on the ERR bit, so it also holds when the formula bit is set.
        const char* text = TKLoadString(record->kind & kCEValueErr ? kStrErrText : kStrNAText, &length);
        TKValueSetString(value, text ? text : "", 0);
        TKResourceRelease(text);
        break;
    }
    default:
        break;
    }
}

void CEDateTimeNow(CECellValue* out)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Days from 1 January 1900, which counts as a leap year: serial 61 is 1 March 1900.
    int32_t y = now.wYear, m = now.wMonth;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (m < 3) --y, m += 12;
    // The month term gives the days since 1 March: 0 for March, 31 for April, 306 for January. For
    // 1 January 2000 (year 1999, month 13) the sum is 730426; less 693961 for 1 March 1900, plus
    // 61, that is serial 36526.
    int32_t days = 365 * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + now.wDay;
    constexpr int32_t kMarch1900 = 365 * 1900 + 1900 / 4 - 1900 / 100 + 1900 / 400 + 1;
    double serial = days - kMarch1900 + 61;
    // The time as a part of the day: 18:00 is 64800 / 86400 = 0.75.
    double fraction =
        (now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0) / 86400.0;
    NStackPushReal(serial);
    NStackPushReal(fraction);
    FMNStackAdd();
    *out = CECellValue{};
    out->kind = kCEValueNumber;
    out->payload.number = PopNumber();
}
