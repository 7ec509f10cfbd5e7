// The values of a field as criteria are built from them: its distinct values collected by the
// database engine into the definition's value list and handed out one by one, and an example
// value read from the output, the table or the engine, as display text.
#include "query/dcl_internal.h"

#include "cellengine/ceformat.h"
#include "cellengine/ceparse.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmstack.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kAllOnes = 0xFFFFFFFFu;
constexpr uint32_t kCatalogue = 0x80000000u;  // a catalogue format, or none known
constexpr uint32_t kHiddenText = 0x2000;  // a format that hides a text

void Take(DCLQueryDef* q, DCLValueItem* item)
{
    q->values = item->next;
    if (q->values)
        q->values->previous = nullptr;
    else
        q->lastValue = nullptr;
    --q->valueCount;
    DCLFree(item->text);
    DCLFree(item);
}

// The head of the list into buffer and taken off: kDCLEndOfData when it was the last (or there
// was none), else 0. A value the buffer cannot hold stays.
uint32_t TakeValue(DCLContext* c, DCLQueryDef* q, char* buffer, uint32_t size)
{
    DCLValueItem* item = q->values;
    if (!item) return kDCLEndOfData;
    if (item->length >= size) DCLFail(c, kDCLErrTextRoom);
    std::memcpy(buffer, item->text, item->length + 1);
    Take(q, item);
    return q->values ? 0 : uint32_t(kDCLEndOfData);
}

// The head of the current definition's list handed out, the end marked with the last.
uint32_t Deliver(DCLContext* c, char* buffer, uint32_t size)
{
    uint32_t result = 0;
    if (DCLCall(c, [&] { result = TakeValue(c, DCLCurrent(c), buffer, size); })) return 1;
    if (result) DCLSetLastError(c, 2, 0, kDCLEndOfData);
    return result;
}

// The engine hands each value to the definition's callback, as a value or as a sample.
void ValueArrived(void* context, uint32_t, const char* text, uint8_t, uint32_t* goOn)
{
    CILCoreCallBack(context, 3, uintptr_t(text), uintptr_t(goOn), 0);
}

void SampleArrived(void* context, uint32_t, const char* text, uint8_t, uint32_t* goOn)
{
    CILCoreCallBack(context, 4, uintptr_t(text), uintptr_t(goOn), 0);
}

// The engine's listing of the field's values from its table alone, each handed to arrived.
void ListValues(DCLContext* c, DCLFieldEntry* f,
                void (*arrived)(void*, uint32_t, const char*, uint8_t, uint32_t*))
{
    if (!f->table->reference) DCLFail(c, kDCLErrNoTables);
    CMRefRecord* inputs[2] = {f->table->reference, nullptr};
    DBValueCallback callback{c, arrived};
    DBQuery request{};
    request.inputs = inputs;
    request.fieldName = f->name;
    request.values = &callback;
    DCLPostError(c, 0, 0, 0);
    uint32_t r = DBRunQueryOp(kDBQueryFieldValues, &request);
    if (c->pending.code) TKThrow(c->pending.code);
    // The walk that the callback stopped is complete as far as it was asked for.
    if (r && r != kDBErrOutputFull) DCLFail(c, kDCLErrFailed, r);
}

// The number format a value is shown with: the general one for the default, the date and
// time forms of the listing for the long ones unless kept as they are.
uint32_t ShownFormat(uint32_t code, bool remap = true)
{
    if (code == kCatalogue || (!(code & kCatalogue) && (code & 0x7F) == 0x7F)) return 0x71;
    if ((code & kCatalogue) || !remap) return code;
    uint32_t low = code & 0xFF;
    switch (code & 0x7F) {
    case 0x73:
        low = (low & 0x8C) | 0x72;
        break;
    case 0x74:
        low = (low & 0x8B) | 0x72;
        break;
    case 0x7A:
        low = (low & 0x85) | 0x79;
        break;
    default:
        break;
    }
    return (code & ~0xFFu) | low;
}

uint32_t FormatOf(CMCellAddr a)
{
    uint32_t code = kCatalogue;
    DBCellFormats(a, 1, &code, 0);
    return code;
}

// A number cell's value in the format, false for another cell or an error value.
bool NumberText(const CMCellView& v, uint32_t code, std::string* out)
{
    if (v.kind != kCMViewNumber && v.kind != kCMViewPacked && v.kind != kCMViewShortPacked) return false;
    CECellValue value{};
    value.kind = kCEValueNumber;
    if (!FMCellViewNumber(v, &value.payload.number) || FMNumberErrKind(value.payload.number)) return false;
    char text[kCETextRoom];
    const uint32_t n = CEFormatValueText(text, kCETextRoom, &value, code, nullptr);
    out->assign(text, n < kCETextRoom ? n : kCETextRoom - 1);
    return true;
}

// A cell's value as display text into out (room bytes): a number in its cell's format, a text
// in double quotes when it would read as a value (or is quoted already), anything else no text.
// Raises kDCLErrTextRoom, out left empty.
void CellText(DCLContext* c, CMCellAddr a, char* out, uint32_t room)
{
    out[0] = 0;
    CMCellView v{};
    CMCellViewAt(a, &v);
    const uint32_t code = FormatOf(a);
    std::string number;
    if (NumberText(v, ShownFormat(code), &number)) {
        if (number.size() >= room) DCLFail(c, kDCLErrTextRoom);
        std::memcpy(out, number.c_str(), number.size() + 1);
        return;
    }
    if (v.kind != kCMViewLabel && v.kind != kCMViewString) return;
    if (code != kCatalogue && (code & kHiddenText)) return;
    const char* text = v.text ? v.text : "";
    const uint32_t n = uint32_t(std::strlen(text));
    CECellValue parsed{};
    uint32_t word = 0;
    const bool quoted = n >= 2 && text[0] == '"' && text[n - 1] == '"';
    const bool quote = quoted || CEIsValueLead(text) ||
                       (n && CEParseValue(text, n, &parsed, &word, false, nullptr, nullptr) == n);
    if (n + (quote ? 2 : 0) >= room) DCLFail(c, kDCLErrTextRoom);
    std::snprintf(out, room, quote ? "\"%s\"" : "%s", text);
}

// The cell below the heading that names the field in its worksheet table.
CMCellAddr BelowHeading(DCLContext* c, const DCLFieldEntry* f)
{
    CMRefRecord range{};
    if (!DCLTableRange(f->table, &range)) DCLFail(c, kDCLErrNotFound);
    for (uint32_t column = CMAddrColumn(range.first); column <= CMAddrColumn(range.last); ++column) {
        CMCellAddr heading = CMAddrMake(column, CMAddrRow(range.first), CMAddrSheet(range.first));
        const char* label = CMLabelText(heading);
        if (label && DCLSameName(label + 1, f->name)) return heading + 1;
    }
    DCLFail(c, kDCLErrNotFound);
}

// The output cell of the field's column: the cell pointer's when it stands there (below the
// heading row), else the first record's.
CMCellAddr OutputCell(DCLContext* c, const DCLQueryDef* q, const DCLFieldEntry* f)
{
    const CMRefRecord& out = *q->outputReference;
    const uint32_t column = CMAddrColumn(out.first) + f->outputPosition - 1;
    CMCellAddr cursor = 0;
    if (c->doc && c->doc->CurrentCell(&cursor) && CMAddrColumn(cursor) == column &&
        CMAddrSheet(cursor) >= CMAddrSheet(out.first) && CMAddrSheet(cursor) <= CMAddrSheet(out.last) &&
        CMAddrRow(cursor) >= CMAddrRow(out.first) && CMAddrRow(cursor) <= CMAddrRow(out.last))
        return CMAddrRow(cursor) == CMAddrRow(out.first) ? cursor + 1 : cursor;
    return CMAddrMake(column, CMAddrRow(out.first) + 1, CMAddrSheet(out.first));
}

}  // namespace

std::string DCLHeadingText(CMCellAddr a)
{
    CMCellView v{};
    CMCellViewAt(a, &v);
    if (v.kind == kCMViewLabel || v.kind == kCMViewString) return v.text ? v.text : "";
    std::string number;
    NumberText(v, ShownFormat(FormatOf(a), false), &number);
    return number;
}

void DCLClearValues(DCLQueryDef* q)
{
    while (q->values) Take(q, q->values);
    q->valueCount = 0;
    DCLFree(q->sampleText);
    q->sampleText = nullptr;
}

void DCLAppendValue(DCLContext* c, const char* text, uint32_t* goOn)
{
    DCLQueryDef* q = DCLCurrent(c);
    const uint32_t length = uint32_t(strnlen(text, kDCLValueRoom - 1));
    const DCLValueItem* last = q->lastValue;
    if (!(last && last->length == length && DCLSameName(last->text, text))) {
        auto* item = static_cast<DCLValueItem*>(DCLAlloc(c, sizeof(DCLValueItem)));
        item->text = static_cast<char*>(DCLAlloc(c, length + 1));
        std::memcpy(item->text, text, length);
        item->length = length;
        item->previous = q->lastValue;
        (q->lastValue ? q->lastValue->next : q->values) = item;
        q->lastValue = item;
        ++q->valueCount;
    }
    if (goOn) *goOn = q->valueCount < kDCLMaxValues;
}

void DCLKeepSample(DCLContext* c, const char* text, uint32_t* goOn)
{
    DCLQueryDef* q = DCLCurrent(c);
    char* copy = DCLCopyText(c, text);
    DCLFree(q->sampleText);
    q->sampleText = copy;
    if (goOn) *goOn = 0;
}

uint32_t DCLFirstValue(DCLContext* c, DCLFieldEntry* field, char* buffer, uint32_t size)
{
    DCLQueryDef* q = nullptr;
    DCLPostError(c, 0, 0, 0);
    uint32_t failed = DCLCall(c, [&] {
        q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        DCLResolveInputs(c, q);
        DCLClearValues(q);
        ListValues(c, field, ValueArrived);
    });
    if (failed) {
        if (q) DCLClearValues(q);
        return 1;
    }
    if (!q->values) {
        DCLSetLastError(c, 2, 0, kDCLEndOfData);
        return kDCLNoMoreItems;
    }
    c->lastError.kind = 0;
    c->lastError.code = 0;
    return Deliver(c, buffer, size);
}

uint32_t DCLNextValue(DCLContext* c, uint32_t, char* buffer, uint32_t size)
{
    if (c->lastError.kind == 2 && c->lastError.code == kDCLEndOfData) return 1;
    DCLPostError(c, 0, 0, 0);
    return Deliver(c, buffer, size);
}

uint32_t DCLGetFieldSample(DCLContext* c, DCLFieldEntry* field, char* buffer, uint32_t size)
{
    uint32_t first = 0;
    if (size >= sizeof first) std::memcpy(&first, buffer, sizeof first);
    if (size) buffer[0] = 0;
    DCLPostError(c, 0, 0, 0);
    return DCLCall(c, [&] {
        if (size < kDCLValueRoom) DCLFail(c, kDCLErrTextRoom);
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        if (field->inOutputRange && field->outputPosition && q->outputReference && q->recordsFound)
            return CellText(c, OutputCell(c, q, field), buffer, size);
        DCLResolveInputs(c, q);
        const bool external = field->table->kind == kCMRefAnalysisName;
        if (!external && !(field->flags & (kDCLFieldComputed | kDCLFieldAggregated)))
            return CellText(c, BelowHeading(c, field), buffer, size);
        if (!field->sample) {
            if (first == kAllOnes) return;
            DCLFree(q->sampleText);
            q->sampleText = nullptr;
            // A computed field has no column to list: without an output it shows nothing.
            if (!(field->flags & kDCLFieldComputed)) ListValues(c, field, SampleArrived);
            field->sample = DCLCopyText(c, q->sampleText ? q->sampleText : "");
            DCLFree(q->sampleText);
            q->sampleText = nullptr;
        }
        if (std::strlen(field->sample) >= size) DCLFail(c, kDCLErrTextRoom);
        std::snprintf(buffer, size, "%s", field->sample);
    });
}
