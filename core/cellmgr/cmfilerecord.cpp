// Cell records fed by the file filters: each record's destination under the load context, its
// value stored or combined with the cell there, and formulas built from the file's code.
#include "core/cellmgr/cmload.h"

#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmrecalc_internal.h"
#include "core/string/cmstring.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kHeader = 8;  // type, length, file address
constexpr uint32_t kLabelRoom = kCMLabelMax + 1;
constexpr uint32_t kFormatForeign = 4098;
constexpr uint32_t kFormatOwn = 4099;

const CMLoadHooks* gLoadHooks = nullptr;

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

bool Combining(const CMLoadContext* c)
{
    return c->mode == kCMLoadCombine && (c->combine == 2 || c->combine == 3);
}
bool ValuesOnly(const CMLoadContext* c)
{
    return c->mode == kCMLoadCombine && c->combine == 1 && c->valuesOnly;
}

// A file's number as an operand of compiled code: a double (opcode 0) or a packed word (5).
struct Operand {
    uint8_t bytes[9];
    uint32_t size;
    CMCellView view;
};

Operand DoubleOperand(double x)
{
    Operand o{{kCMOpNumber}, 9, {}};
    std::memcpy(o.bytes + 1, &x, sizeof x);
    if (std::isnan(x))
        o.view.kind = kCMViewErr;
    else
        o.view.kind = kCMViewNumber, o.view.number = x;
    return o;
}

Operand PackedOperand(uint32_t word)
{
    Operand o{
        {kCMOpPacked, uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)}, 5, {}};
    o.view.kind = kCMViewPacked;
    o.view.word = word;
    return o;
}

// A cell that a combining load may add to: one holding a number or nothing.
bool Combinable(CMCellAddr a)
{
    uint8_t kind = CMCellTypeByte(a) & kCMKindMask;
    return kind == kCMKindEmpty || kind == kCMKindNumber || kind == kCMKindPacked ||
           kind == kCMKindShortPacked;
}

// ERR and NA from the file; a combining load leaves a cell alone that it could not add to.
uint32_t StoreError(CMCellAddr a, const CMLoadContext* c, CMCellViewKind kind)
{
    if (Combining(c) && !Combinable(a)) return 0;
    CMCellView v{};
    v.kind = kind;
    return CMStoreCellValue(a, &v, 0, 0);
}

// Stores a file number, or in a combining load the file value plus the cell's (add) or the
// cell's less the file value (subtract), computed by the engine as a formula would.
uint32_t StoreNumber(CMCellAddr a, const CMLoadContext* c, const Operand& o)
{
    if (!Combining(c)) return CMStoreCellValue(a, &o.view, 0, 0);
    if (!Combinable(a)) return 0;
    if (o.view.kind == kCMViewErr) return CMStoreCellValue(a, &o.view, 0, 0);
    const CMFormulaHooks* h = CMFormulaGetHooks();
    if (!h || !h->evaluate) return kCMErrBadRecord;
    Operand cell{{kCMOpCell, 0, uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), uint8_t(a >> 24)}, 6, {}};
    // Add: file value + cell; subtract: cell - file value.
    const Operand& left = c->combine == 2 ? o : cell;
    const Operand& right = c->combine == 2 ? cell : o;
    uint8_t code[2 * sizeof o.bytes + 2];
    std::memcpy(code, left.bytes, left.size);
    std::memcpy(code + left.size, right.bytes, right.size);
    code[left.size + right.size] = c->combine == 2 ? kCMOpAdd : kCMOpSubtract;
    code[left.size + right.size + 1] = kCMOpEnd;
    CMEvalValue v{};
    h->evaluate(code, a, &v);
    CMCellView result{};
    result.kind = v.kind == kCMValueNumber ? kCMViewNumber : v.kind == kCMValueNA ? kCMViewNA : kCMViewErr;
    result.number = v.number;
    if (v.kind == kCMValueString) CMStrPoolFreeString(v.text);
    return CMStoreCellValue(a, &result, 0, 0);
}

// The text of a record converted from the file's code page; false when it does not fit.
bool FileText(const uint8_t* text, uint32_t length, char* out)
{
    uint32_t n = 0;
    while (n < length && text[n]) ++n;
    return CMStrConvert(out, kLabelRoom, reinterpret_cast<const char*>(text), int32_t(n)) != 0;
}

double Real10(const uint8_t* real)
{
    return gLoadHooks && gLoadHooks->extendedValue ? gLoadHooks->extendedValue(real) : NAN;
}

// The 8-byte cached value of an own-code formula: a double, or ERR/NA under the non-number mark.
bool CachedValue(const uint8_t* p, CMEvalValue* out)
{
    uint64_t bits;
    std::memcpy(&bits, p, sizeof bits);
    if ((bits & kCMNonNumber) != kCMNonNumber) {
        double x;
        std::memcpy(&x, &bits, sizeof x);
        *out = {std::isnan(x) ? kCMValueErr : kCMValueNumber, std::isnan(x) ? 0.0 : x, nullptr};
        return true;
    }
    uint32_t kind = uint32_t(bits >> 40) & 0xFF;
    if (kind != kCMValueErr && kind != kCMValueNA) return false;
    *out = {kind, 0, nullptr};
    return true;
}

uint32_t StoreFormula(CMCellAddr a, const CMLoadContext* c, const uint8_t* code, uint32_t length,
                      uint32_t format, const CMEvalValue* cached)
{
    if (c->mode == kCMLoadLinkValues || ValuesOnly(c)) {
        if (!cached) return 0;
        if (cached->kind != kCMValueNumber)
            return StoreError(a, c, cached->kind == kCMValueNA ? kCMViewNA : kCMViewErr);
        return StoreNumber(a, c, DoubleOperand(cached->number));
    }
    const CMLoadHooks* h = gLoadHooks;
    if (!h || !h->importCode) return kCMErrBadRecord;
    uint8_t compiled[kCMCompileRoom];
    uint32_t compiledLength = 0;
    uint8_t flags = 0;
    if (uint32_t rc = h->importCode(code, length, format, a, compiled, &compiledLength, &flags)) return rc;
    bool whole = c->mode == kCMLoadCombine && c->combine == 1 && c->wholeFile;
    uint32_t rc = CMFormulaStoreAt(a, 0, compiled, compiledLength, flags, whole ? nullptr : cached, 0);
    if (!rc && format == kFormatOwn && (flags & kCMFormulaDirty)) CMRecalcPropagate();
    return rc;
}

// Type 24: plain integers, and scaled forms that stand for integers, become packed words; other
// quotients of 16 and 64 are exact doubles; any other scaled form is kept as the file's word.
uint32_t StoreShortPacked(CMCellAddr a, const CMLoadContext* c, uint16_t packed)
{
    int32_t value = int16_t(packed) >> 4;
    uint32_t divisor = (packed & 0x0F) == 0x0D ? 16 : (packed & 0x0F) == 0x0F ? 64 : 0;
    if (divisor && value % int32_t(divisor) == 0) packed = uint16_t((value / int32_t(divisor)) << 1);
    uint32_t word;
    if (!CMPackedFromShort(packed, &word)) {
        if (!Combining(c)) return CMPutPacked(a, word);
        return StoreNumber(a, c, PackedOperand(word));
    }
    if (divisor) return StoreNumber(a, c, DoubleOperand(double(value) / divisor));
    if (Combining(c)) return kCMErrBadRecord;
    CMCellView v{};
    v.kind = kCMViewShortPacked;
    v.word = packed;
    return CMStoreCellValue(a, &v, 0, 0);
}

}  // namespace

void CMLoadSetHooks(const CMLoadHooks* hooks) { gLoadHooks = hooks; }
const CMLoadHooks* CMLoadGetHooks() { return gLoadHooks; }

CMCellAddr CMLoadMapAddress(CMCellAddr a, CMLoadContext* c, uint32_t* accepted)
{
    *accepted = 0;
    uint32_t sheet = CMAddrSheet(a), column = CMAddrColumn(a), row = CMAddrRow(a);
    switch (c->mode) {
    case kCMLoadLinkValues:
        // The link's target sheet is the last sheet of the wanted range.
        if (int32_t(c->lastSheet) < 0 || sheet > c->lastSheet) {
            c->pastTarget = 1;
            return a;
        }
        *accepted = CMAddrInRange(a, c->rangeFirst, c->rangeLast);
        return a;
    case kCMLoadCombine: {
        if (!c->wholeFile && !CMAddrInRange(a, c->sourceFirst, c->sourceLast)) return a;
        int64_t s = int64_t(sheet) + c->destSheet - c->originSheet + c->sheetBase;
        int64_t col = int64_t(column) + c->destColumn - c->originColumn;
        int64_t r = int64_t(row) + c->destRow - c->originRow;
        if (s < 0 || s > int64_t(c->lastSheet) || col < 0 || col >= 256 || r < 0 || r >= 65536) return a;
        *accepted = 1;
        return CMAddrMake(uint32_t(col), uint32_t(r), uint32_t(s));
    }
    default:
        // A sheet past the last of the grid is refused rather than wrapped into another file's.
        if (sheet >= c->sheetCount || sheet + c->sheetBase > 255) return a;
        *accepted = 1;
        return CMAddrMake(column, row, sheet + c->sheetBase);
    }
}

int32_t CMFileCellRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    if (size < kHeader) return int32_t(kCMErrBadRecord);
    uint16_t type = Read16(record);
    uint32_t length = Read16(record + 2);
    // The record's own length counts the address and the payload; it must lie within the buffer.
    if (length < 4 || length + 4 > size) return int32_t(kCMErrBadRecord);
    const uint8_t* payload = record + kHeader;
    uint32_t bytes = length - 4;
    static constexpr uint8_t kMinimum[] = {0, 0, 1, 10, 2, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 8, 8};
    bool known =
        type >= kCMFileErr && type <= kCMFileFormula &&
        (type <= kCMFileString || type == kCMFilePacked || type == kCMFileNumber || type == kCMFileFormula);
    if (!known || bytes < kMinimum[type - kCMFileErr]) return int32_t(kCMErrBadRecord);
    uint32_t accepted;
    CMCellAddr a = CMLoadMapAddress(Read32(record + 4), c, &accepted);
    if (!accepted) return c->mode == kCMLoadLinkValues && c->pastTarget ? -1 : 0;
    if (!CMSheetAt(CMAddrSheet(a))) return int32_t(kCMErrOutOfBounds);
    char text[kLabelRoom];
    switch (type) {
    case kCMFileErr:
    case kCMFileNA:
        return int32_t(StoreError(a, c, type == kCMFileErr ? kCMViewErr : kCMViewNA));
    case kCMFileLabel:
        if (Combining(c)) return 0;
        if (!FileText(payload, bytes, text)) return int32_t(kCMErrBadRecord);
        return int32_t(CMPutLabel(a, text, 0));
    case kCMFileReal10:
        return int32_t(StoreNumber(a, c, DoubleOperand(Real10(payload))));
    case kCMFileNumber: {
        double x;
        std::memcpy(&x, payload, sizeof x);
        if (Combining(c)) return int32_t(StoreNumber(a, c, DoubleOperand(x)));
        return int32_t(CMPutNumber(a, &x));
    }
    case kCMFileShortPacked:
        return int32_t(StoreShortPacked(a, c, Read16(payload)));
    case kCMFilePacked:
        if (Combining(c)) return int32_t(StoreNumber(a, c, PackedOperand(Read32(payload))));
        return int32_t(CMPutPacked(a, Read32(payload)));
    case kCMFileForeignFormula: {
        double x = Real10(payload);
        CMEvalValue cached{std::isnan(x) ? kCMValueErr : kCMValueNumber, std::isnan(x) ? 0.0 : x, nullptr};
        return int32_t(StoreFormula(a, c, payload + 10, bytes - 10, kFormatForeign, &cached));
    }
    case kCMFileFormula: {
        CMEvalValue cached;
        bool have = CachedValue(payload, &cached);
        return int32_t(StoreFormula(a, c, payload + 8, bytes - 8, kFormatOwn, have ? &cached : nullptr));
    }
    case kCMFileString: {
        if (!FileText(payload, bytes, text)) return int32_t(kCMErrBadRecord);
        if (c->mode == kCMLoadLinkValues || ValuesOnly(c)) return int32_t(CMPutLabel(a, text, '\''));
        if (c->mode == kCMLoadCombine && c->combine != 1) return 0;
        CMFormulaRecord* r = CMCellFormula(a);
        if (!r) return 0;
        char* owned = CMPoolDupString(CMCoreStringPool(), text);
        CMEvalValue v{owned ? kCMValueString : kCMValueErr, 0, owned};
        CMFormulaStoreValue(r, &v);
        return 0;
    }
    default:
        return int32_t(kCMErrBadRecord);
    }
}
