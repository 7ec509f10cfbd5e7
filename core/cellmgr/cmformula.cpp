// Formula records: the store of compiled code into a cell, placing a record in its slot and
// the chain, reading a cell's formula and the release of a record's references.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmcells_internal.h"
#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmref_internal.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

#include <cstring>

namespace {

const CMFormulaHooks* gHooks = nullptr;
const CMFormulaTextHooks* gText = nullptr;
// Bits of a release mode. A record that never joined the chain is released with 0xA0 and one that
// may have joined with 0xE0: 0xA0 lacks the 0x40 bit, so the chain is left alone.
constexpr uint32_t kReleaseFromChain = 0x40;
constexpr uint32_t kReleaseOwnRecords = 0x80;

void DropValue(const CMEvalValue* value)
{
    if (value && value->kind == kCMValueString && value->text) CMStrPoolFreeString(value->text);
}

// A formula that reads a loaded linked file or a name that may stand for another file's cells
// is evaluated whatever the compiler said.
bool ReadsOtherFiles(const CMFormulaRecord* r)
{
    const uint8_t* code = CMFormulaCode(r);
    const uint8_t* end = code + CMFormulaLength(r);
    // Elements differ in length, so the walk must go element by element: an operand byte may
    // happen to equal kCMOpRef.
    for (const uint8_t* p = code; CMCodeElemWithin(p, end); p = CMCodeElemNextEx(p)) {
        if (*p != kCMOpRef) continue;
        // The handle is the four bytes after the opcode, lowest first: 05 01 00 00 gives 0x105, or
        // 261.
        const CMRefRecord* ref = CMRefGet(uint32_t(p[1] | p[2] << 8 | p[3] << 16 | uint32_t(p[4]) << 24));
        if (!ref) continue;
        uint8_t kind = ref->kind & 0x0F;
        if (kind == 10 || kind == 13) return true;
        if (kind == kCMRefCell && ref->fileId < -2 && CMLinkIsLoaded(ref->fileId)) return true;
    }
    return false;
}

}  // namespace

void CMFormulaSetHooks(const CMFormulaHooks* hooks) { gHooks = hooks; }
const CMFormulaHooks* CMFormulaGetHooks() { return gHooks; }
void CMFormulaSetTextHooks(const CMFormulaTextHooks* hooks) { gText = hooks; }
const CMFormulaTextHooks* CMFormulaGetTextHooks() { return gText; }

uint32_t CMCodeElemLengthEx(const uint8_t* element)
{
    // Operands, operators and the database engine's codes have a length of their own; texts and
    // calls are measured by the engine.
    const CMOpShape& s = kCMOpShapes[*element];
    if (s.length > 0) return uint32_t(s.length);
    return gHooks && gHooks->elementLength ? gHooks->elementLength(element) : 1;
}

const uint8_t* CMCodeElemNextEx(const uint8_t* element) { return element + CMCodeElemLengthEx(element); }

uint32_t CMValueKind(const CMCellValue& value)
{
    // A value is a number unless the bits of kCMNonNumber are all set; then its kind sits in bits
    // 40 to 47, so a kind of 3 is stored as kCMNonNumber | 3 << 40 and read back as 3.
    if ((value.bits & kCMNonNumber) != kCMNonNumber) return kCMValueNumber;
    return uint32_t(value.bits >> 40) & 0xFF;
}

double CMValueNumber(const CMCellValue& value) { return CMValueNumber(CMStoredValue{value.bits}); }

double CMValueNumber(const CMStoredValue& value)
{
    double d = 0;
    if (CMValueKind(value) == kCMValueNumber) std::memcpy(&d, &value.bits, sizeof d);
    return d;
}

CMFormulaRecord* CMCellFormula(CMCellAddr a)
{
    uint8_t kind;
    void* record = CMCellLookup(a, &kind);
    return kind == kCMKindFormula ? static_cast<CMFormulaRecord*>(record) : nullptr;
}

const uint8_t* CMCellFormulaCode(CMCellAddr a)
{
    CMFormulaRecord* r = CMCellFormula(a);
    return r ? CMFormulaCode(r) : nullptr;
}

namespace {

// Takes bare code instead of a record because CMFormulaStoreAt must also drop the references when
// no record could be made. Uses of names are dropped in every mode, those of other records only
// under 0x80.
void ReleaseCodeRefs(const uint8_t* code, uint32_t length, uint32_t mode)
{
    const uint8_t* end = code + length;
    for (const uint8_t* p = code; CMCodeElemWithin(p, end); p = CMCodeElemNextEx(p)) {
        if (*p != kCMOpRef) continue;
        CMRefHandle handle = uint32_t(p[1] | p[2] << 8 | p[3] << 16 | uint32_t(p[4]) << 24);
        const CMRefRecord* ref = CMRefGet(handle);
        if (!ref) continue;
        if ((ref->kind & 0x0F) == kCMRefName || (mode & kReleaseOwnRecords)) CMRefUse(handle, 0);
    }
}

}  // namespace

void CMFormulaReleaseRefs(CMFormulaRecord* r, uint32_t mode)
{
    ReleaseCodeRefs(CMFormulaCode(r), CMFormulaLength(r), mode);
    if (mode & kReleaseFromChain) CMFormulaChainRemove(r);
}

CMFormulaRecord* CMFormulaDuplicate(CMCellAddr a, const CMFormulaRecord* r)
{
    TKPoolId pool = CMSheetHeap(CMGlobalSheet(CMAddrSheet(a)));
    uint32_t size = uint32_t(kCMFormulaHeader + CMFormulaLength(r));
    auto* copy = pool ? static_cast<CMFormulaRecord*>(CMPoolAlloc(pool, size)) : nullptr;
    if (!copy) return nullptr;
    std::memcpy(static_cast<void*>(copy), r, size);
    // The byte copy brought along the original's place and value; the copy is in no chain yet, and
    // sharing the text would have both records free it.
    copy->position = kCMNoPosition;
    copy->flags = CMFormulaFlags(r);
    copy->value.bits = 0;
    if (const char* text = CMFormulaText(r)) {
        CMEvalValue v{kCMValueString, 0, CMPoolDupString(CMCoreStringPool(), text)};
        if (!v.text) {
            // No reference is held yet, so the memory is all there is to give back.
            CMMemFree(copy);
            return nullptr;
        }
        CMFormulaStoreValue(copy, &v);
    } else {
        copy->value = r->value;
    }
    // The copy holds its own uses of what the code refers to, as its release will drop them.
    const uint8_t* code = CMFormulaCode(copy);
    const uint8_t* end = code + CMFormulaLength(copy);
    for (const uint8_t* p = code; CMCodeElemWithin(p, end); p = CMCodeElemNextEx(p)) {
        if (*p != kCMOpRef) continue;
        CMRefHandle handle = uint32_t(p[1] | p[2] << 8 | p[3] << 16 | uint32_t(p[4]) << 24);
        const CMRefRecord* ref = CMRefGet(handle);
        if (!ref) continue;
        uint8_t kind = ref->kind & 0x0F;
        if (kind == kCMRefName || (kind != kCMRefIndirectName && !(ref->kind & 0x40))) CMRefHold(handle);
    }
    return copy;
}

// Frees the value in every case; with none of the 0xE0 bits set, references and chain stay as they
// are. The record's own memory is left to the caller.
void CMFormulaRelease(CMFormulaRecord* r, uint32_t mode)
{
    CMFormulaFreeValue(r);
    if (mode & 0xE0) CMFormulaReleaseRefs(r, mode);
}

void CMFormulaFree(CMFormulaRecord* r)
{
    CMFormulaRelease(r, 0xE0);
    CMMemFree(r);
}

// Takes over the record: on failure it is freed here, so the caller must not touch it again. Bit 2
// of chainFlags puts it in the chain, and bit 1 beside it asks for a value at once when
// recalculation is not automatic.
uint32_t CMFormulaPlace(CMCellAddr a, CMFormulaRecord* r, uint8_t type, uint32_t chainFlags)
{
    // Chain room is reserved before the slot is written, so a cell never points to a record that
    // the chain then has no room for.
    if (((chainFlags & 2) && !CMChainReserve()) ||
        CMSlotStore(a, uint64_t(reinterpret_cast<uintptr_t>(r)), uint8_t((type & 0xF0) | kCMKindFormula))) {
        CMFormulaRelease(r, 0xA0);
        CMMemFree(r);
        return kCMErrOutOfMemory;
    }
    r->address = a;
    if (!(chainFlags & 2)) {
        CMRelinkRequest();
        CMFormulaMarkDirtyQuiet(r);
        return 0;
    }
    CMFormulaChainAppend(r);
    if (!CMOrderJoin(r)) CMRelinkRequest();
    CMFormulaMarkDirty(r);
    if ((chainFlags & 1) && !CMRecalcSettingsNow().automatic) CMFormulaEvalNow(r);
    return 0;
}

// The call takes over the references in code and the text in value whether it succeeds or fails,
// so callers must not release them afterwards. rc carries an earlier failure in, which lets the
// cleanup happen in one place.
uint32_t CMFormulaStoreAt(CMCellAddr g, uint32_t rc, const uint8_t* code, uint32_t length, uint8_t flags,
                          const CMEvalValue* value, uint32_t mode)
{
    if (!rc) rc = CMCellChangeCheck(g);
    // Empty code gets the same error as code that is too long. The upper limit keeps the length
    // clear of the kCMGivenReport mark that shares lengthWord.
    if (!rc && (length == 0 || length > kCMCodeLengthMask)) rc = kCMErrFormulaTooLong;
    // A missing heap and a failed allocation both leave r null and come out as out of memory.
    TKPoolId pool = rc ? 0 : CMSheetHeap(CMGlobalSheet(CMAddrSheet(g)));
    auto* r = pool ? static_cast<CMFormulaRecord*>(CMPoolAlloc(pool, uint32_t(kCMFormulaHeader + length)))
                   : nullptr;
    if (!rc && !r) rc = kCMErrOutOfMemory;
    if (rc) {
        // The code's uses of reference records became the store's with the call.
        ReleaseCodeRefs(code, length, 0xA0);
        DropValue(value);
        return rc;
    }
    r->value.bits = 0;
    r->position = kCMNoPosition;
    r->address = g;
    r->lengthWord = uint16_t(length | ((flags & kCMFormulaReport) ? kCMGivenReport : 0));
    r->flags = flags;
    std::memcpy(CMFormulaCode(r), code, length);
    if (value) {
        CMEvalValue v = *value;
        CMFormulaStoreValue(r, &v);
    }
    if (ReadsOtherFiles(r)) r->flags |= kCMFormulaDirty;
    // The old content goes only after the new record is complete, so the failures above leave the
    // cell unchanged.
    if ((rc = CMCellReleaseOld(g))) {
        CMFormulaRelease(r, 0xA0);
        CMMemFree(r);
        return rc;
    }
    return CMFormulaPlace(g, r, 0, 2 | (mode & 1));
}

// g stays 0 when the address is refused, but is not used then, because the rc passed along stops
// CMFormulaStoreAt first.
uint32_t CMFormulaStore(CMCellAddr a, uint16_t file, const uint8_t* code, uint32_t length, uint8_t flags,
                        const CMEvalValue* value, uint32_t mode)
{
    CMCellAddr g = 0;
    uint32_t rc = CMAddrToGlobal(a, file, &g);
    return CMFormulaStoreAt(g, rc, code, length, flags, value, mode);
}

uint32_t CMFormulaCompileStore(CMCellAddr a, const char* text, uint32_t* errorOffset)
{
    *errorOffset = 0;
    if (!gText || !gText->compile) return kCMErrBadRecord;
    // Refusals first: compiled code holds uses of reference records.
    if (!CMSheetAt(CMAddrSheet(a))) return kCMErrOutOfBounds;
    if (uint32_t rc = CMCellChangeCheck(a)) return rc;
    uint8_t code[kCMCompileRoom];
    uint32_t length = 0, flags = 0;
    if (uint32_t rc = gText->compile(text, a, code, errorOffset, &length, &flags)) return rc;
    return CMFormulaStoreAt(a, 0, code, length, uint8_t(flags), nullptr, 1);
}

// A cell without a formula gives 0 and leaves out untouched.
int32_t CMFormulaDecompile(CMCellAddr a, char* out, uint32_t room)
{
    CMFormulaRecord* r = CMCellFormula(a);
    if (!r) return 0;
    if (!gText || !gText->decompile) return int32_t(kCMErrBadRecord);
    return gText->decompile(CMFormulaCode(r), CMFormulaLength(r), a, out, room, 128);
}

// -1 means no formula or a refused address. A missing or short buffer gives kCMErrFormulaTooLong,
// and the block is left unwritten then.
int32_t CMFormulaGet(CMCellAddr a, uint16_t file, CMFormulaBlock* block)
{
    CMCellAddr g;
    CMFormulaRecord* r = CMAddrToGlobal(a, file, &g) ? nullptr : CMCellFormula(g);
    if (!r) return -1;
    uint32_t length = CMFormulaLength(r);
    if (!block->code || block->room < length) return int32_t(kCMErrFormulaTooLong);
    block->value = r->value;
    block->kind = CMValueKind(r->value);
    block->flags = CMFormulaFlags(r);
    std::memcpy(block->code, CMFormulaCode(r), length);
    block->length = length;
    return 0;
}

namespace {

// Runs the block's code as if it stood in the cell current; the result replaces the block's value
// and is not stored in a cell here.
uint32_t EvalBlock(CMCellAddr current, CMFormulaBlock* block)
{
    if (!gHooks || !gHooks->evaluate) return kCMErrBadRecord;
    CMEvalValue v{kCMValueNumber, 0, nullptr};
    gHooks->evaluate(block->code, current, &v);
    if (CMValueKind(block->value) == kCMValueString && block->value.text)
        CMStrPoolFreeString(block->value.text);
    block->value = {0, nullptr};
    if (v.kind == kCMValueNumber) {
        std::memcpy(&block->value.bits, &v.number, sizeof v.number);
    } else {
        // A string without text becomes ERR, so a block of string kind has text to point to.
        uint32_t kind = v.kind == kCMValueString && !v.text ? kCMValueErr : v.kind;
        block->value.bits = kCMNonNumber | uint64_t(kind & 0xFF) << 40;
        if (kind == kCMValueString) block->value.text = v.text;
    }
    // Read back from the bits just written, so kind and value agree.
    block->kind = CMValueKind(block->value);
    return 0;
}

}  // namespace

uint32_t CMFormulaEvalInto(CMCellAddr a, uint16_t file, CMFormulaBlock* block)
{
    CMCellAddr g;
    if (uint32_t rc = CMAddrToGlobal(a, file, &g)) return rc;
    return EvalBlock(g, block);
}

// Code that belongs to no cell is evaluated as if it stood at cell address 0.
uint32_t CMFormulaEvalPlain(CMFormulaBlock* block) { return EvalBlock(0, block); }
