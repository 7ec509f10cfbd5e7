// Putting, getting, erasing, copying and moving cells, with their undo and change checks.
#include "core/cellmgr/cmcells_internal.h"

#include "core/cellmgr/cmrecalc_internal.h"
#include "core/cellmgr/cmshift_internal.h"

#include "core/string/cmstring.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Cells are written, read, erased, copied and moved here, each as a type byte and a 64-bit slot
// payload that holds either the value itself or a pointer to a pool record. The typed puts check
// the address, ask the document, build a record where the kind needs one, and meet in CMPutRecord,
// which disposes of the old contents, stores the new and reports the change. Old contents go to
// the undo journal or are freed, so the journalling step must come before the slot is overwritten.
// Copies replay the matching put on the target, while detach, attach and move carry the payload
// across without journal or report.
uint64_t PointerWord(const void* record) { return uint64_t(reinterpret_cast<uintptr_t>(record)); }
void* WordPointer(uint64_t word) { return reinterpret_cast<void*>(uintptr_t(word)); }

// The sheet is tested before the document is asked, so a refusal hook sees only addresses whose
// sheet exists.
uint32_t CheckPut(CMCellAddr a)
{
    if (!CMSheetAt(CMAddrSheet(a))) return kCMErrOutOfBounds;
    return CMCellChangeCheck(a);
}

// Records live in the heap of the sheet that holds the cell, looked up by global sheet number;
// this is why a copy to another sheet allocates anew instead of sharing the record.
TKPoolId RecordPool(CMCellAddr a) { return CMSheetHeap(CMGlobalSheet(CMAddrSheet(a))); }

// Null means either that the sheet has no pool or that the allocation failed; the callers turn
// both into kCMErrOutOfMemory.
void* NewRecord(CMCellAddr a, const void* bytes, uint32_t size)
{
    TKPoolId pool = RecordPool(a);
    void* record = pool ? CMPoolAlloc(pool, size) : nullptr;
    if (record) std::memcpy(record, bytes, size);
    return record;
}

// The slot's payload and whole type byte, zero for a missing slot.
uint8_t Peek(CMCellAddr a, uint64_t* payload)
{
    // The lookup leaves the slot's index in cachedSlot, so the payload and type are read straight
    // away, before another lookup can move it.
    CMCellBlock* b = CMBlockForAddr(a);
    *payload = b ? CMBlockPayloads(b)[b->cachedSlot] : 0;
    return b ? CMBlockTypes(b)[b->cachedSlot] : 0;
}

// Stores payload and the whole type byte; false when no slot could be made.
bool StoreWhole(CMCellAddr a, uint64_t payload, uint8_t type)
{
    // An existing payload is overwritten without being freed: a caller must already have
    // journalled, freed or taken out what the slot held.
    CMCellBlock* b = CMSlotReserve(a);
    if (!b) return false;
    CMBlockPayloads(b)[b->cachedSlot] = payload;
    CMBlockTypes(b)[b->cachedSlot] = type;
    CMStore().storedValid = false;
    return true;
}

}  // namespace

// Returns 0 without asking when the alternate store is active, when a range change covers the
// cell, or when no hook is set.
uint32_t CMCellChangeCheck(CMCellAddr a)
{
    const CMStoreHooks* h = CMStoreGetHooks();
    if (CMStore().alt || CMInRangeChange(a) || !h || !h->allowChange) return 0;
    // The document is asked in its own sheet numbers, as for a range.
    uint32_t sheet = CMGlobalSheet(CMAddrSheet(a));
    int16_t file = int16_t(CMSheetFileIndex(sheet));
    uint32_t first = file < 0 ? 0 : uint32_t(CMFileFirstSheet(uint32_t(file)));
    // If the file's first sheet is global sheet 5, a cell on global sheet 7 is asked about as
    // sheet 2. With a negative file index the base is 0 and the global number goes through as it
    // is.
    CMCellAddr local = CMAddrMake(CMAddrColumn(a), CMAddrRow(a), sheet - first);
    return h->allowChange(local, local, uint16_t(file)) ? uint32_t(kCMErrChangeRefused) : 0;
}

// The extent is kept as first row, first column, last row, last column, and it only grows. Rows 2
// to 5 in column 1, widened by a cell at row 7, column 0, become rows 2 to 7, columns 0 to 1.
void CMSheetMarkChanged(CMSheetEntry* e, CMCellAddr first, CMCellAddr last)
{
    uint16_t r1 = uint16_t(CMAddrRow(first)), c1 = uint16_t(CMAddrColumn(first));
    uint16_t r2 = uint16_t(CMAddrRow(last)), c2 = uint16_t(CMAddrColumn(last));
    // 0xFFFF as the first row marks an extent with nothing in it yet, so the new corners are taken
    // over whole instead of being merged.
    if (e->changed[0] == 0xFFFF) {
        e->changed[0] = r1, e->changed[1] = c1, e->changed[2] = r2, e->changed[3] = c2;
        return;
    }
    e->changed[0] = std::min(e->changed[0], r1);
    e->changed[1] = std::min(e->changed[1], c1);
    e->changed[2] = std::max(e->changed[2], r2);
    e->changed[3] = std::max(e->changed[3], c2);
}

// Call this after the slot has its new contents, since dependants are told here. Inside a range
// change it does nothing for the cell, leaving the report to the range.
void CMCellChanged(CMCellAddr a)
{
    CMStoreState& s = CMStore();
    if (s.alt || CMInRangeChange(a)) return;
    CMSheetEntry* e = CMSheetAt(CMAddrSheet(a));
    if (!e) return;
    CMSheetMarkChanged(e, a, a);
    const CMStoreHooks* h = CMStoreGetHooks();
    // The report names global sheets, as a range change's does, whichever file's sheets are selected.
    CMCellAddr g = CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMGlobalSheet(CMAddrSheet(a)));
    if (h && h->contentsChanged) h->contentsChanged(g, g);
    CMRecalcCellChanged(a);
}

// With copy set, the journal gets a duplicate and the record stays with the caller; without it,
// the record itself passes to the journal. Formulas have their own way of saving and leave at
// once. On failure the caller still owns the original record.
uint32_t CMCellSaveOld(CMCellAddr a, uint64_t payload, uint8_t type, bool copy)
{
    uint8_t kind = type & kCMKindMask;
    bool owns = CMKindOwnsRecord(kind);
    if (kind == kCMKindFormula)
        return CMFormulaSaveOld(a, static_cast<CMFormulaRecord*>(WordPointer(payload)), type, copy);
    if (owns && copy) {
        void* record = WordPointer(payload);
        void* dup = NewRecord(a, record, CMRecordSize(kind, record));
        if (!dup) return kCMErrOutOfMemory;
        payload = PointerWord(dup);
    }
    CMCellUndo u{CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMGlobalSheet(CMAddrSheet(a))), type, payload};
    uint32_t rc = CMSaveUndoBytes(2, &u, sizeof u);
    // A record named by the journal has to outlive the slot, so its freeing is put off. If that
    // cannot be arranged, the entry just written is dropped, or undo would point at a record
    // nobody keeps.
    if (!rc && owns && (rc = CMFreeLater(WordPointer(payload)))) CMUndoDropLast();
    // Only the duplicate made above is freed here; without copy the payload is still the cell's
    // own record.
    if (rc && owns && copy) CMMemFree(WordPointer(payload));
    return rc;
}

// The slot itself is not cleared and still holds the old payload afterwards, so the caller must
// store or clear it next.
uint32_t CMCellReleaseOld(CMCellAddr a)
{
    uint64_t payload;
    uint8_t type = Peek(a, &payload);
    if (CMJournalCell(a)) {
        // An empty cell has no contents to save, so its global address alone is journalled, as
        // operation 1.
        if (!type) {
            CMCellAddr global = CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMGlobalSheet(CMAddrSheet(a)));
            return CMSaveUndoBytes(1, &global, sizeof global);
        }
        return CMCellSaveOld(a, payload, type, false);
    }
    CMRecordFree(type, payload);
    return 0;
}

// The payload's record stays the caller's when this fails; PutOwned relies on that to free it
// exactly once.
uint32_t CMPutRecord(CMCellAddr a, uint64_t payload, uint8_t kind)
{
    if (uint32_t rc = CMCellReleaseOld(a)) return rc;
    if (CMSlotStore(a, payload, kind)) {
        // The old record is already gone to the journal or freed, so the slot is cleared rather
        // than left pointing at it.
        CMCellClear(a, 1);
        return kCMErrOutOfMemory;
    }
    CMCellChanged(a);
    return 0;
}

namespace {

// A record of the cell's sheet stored with its kind; freed again when the store fails.
uint32_t PutOwned(CMCellAddr a, void* record, uint8_t kind)
{
    if (!record) return kCMErrOutOfMemory;
    uint32_t rc = CMPutRecord(a, PointerWord(record), kind);
    if (rc) CMMemFree(record);
    return rc;
}

}  // namespace

// The record is the optional prefix byte, the text and a NUL. Text "abc" with prefix ' has length
// 3 and takes 5 bytes. A null text is stored as an empty label.
uint32_t CMPutLabel(CMCellAddr a, const char* text, uint8_t prefix)
{
    if (uint32_t rc = CheckPut(a)) return rc;
    if (!text) text = "";
    // Without an explicit prefix, a leading byte below 32 is taken as the prefix and stepped over
    // in the text, so that it is not stored twice.
    if (!prefix && text[0] && uint8_t(text[0]) < 32) {
        prefix = uint8_t(text[0]);
        text += CMMbCharLength(text);
    }
    // The prefix counts against kCMLabelMax, so prefix and text together never exceed it; longer
    // text is cut, not refused.
    size_t room = kCMLabelMax - (prefix ? 1 : 0);
    size_t length = CMMbCutLength(text, room);
    size_t size = length + 1 + (prefix ? 1 : 0);
    TKPoolId pool = RecordPool(a);
    auto* record = static_cast<char*>(pool ? CMPoolAlloc(pool, uint32_t(size)) : nullptr);
    if (!record) return kCMErrOutOfMemory;
    char* at = record;
    if (prefix) *at++ = char(prefix);
    std::memcpy(at, text, length);
    at[length] = 0;
    return PutOwned(a, record, kCMKindLabel);
}

uint32_t CMPutNumber(CMCellAddr a, const double* value)
{
    // A NaN never reaches a number slot: it is the error value.
    if (std::isnan(*value)) return CMPutError(a, kCMValueErr);
    if (uint32_t rc = CheckPut(a)) return rc;
    uint64_t bits;
    // The double's bits are the payload itself; no record is allocated, so there is nothing to
    // free if the store fails.
    std::memcpy(&bits, value, sizeof bits);
    return CMPutRecord(a, bits, kCMKindNumber);
}

uint32_t CMPutPacked(CMCellAddr a, uint32_t packed)
{
    if (uint32_t rc = CheckPut(a)) return rc;
    return CMPutRecord(a, packed, kCMKindPacked);
}

// Only ERR and NA are accepted, and the value is tested before anything in the cell changes. The
// code is kept in a small pool record, unlike numbers.
uint32_t CMPutError(CMCellAddr a, uint32_t value)
{
    if (value != kCMValueErr && value != kCMValueNA) return kCMErrBadRecord;
    if (uint32_t rc = CheckPut(a)) return rc;
    return PutOwned(a, NewRecord(a, &value, sizeof value), kCMKindError);
}

// The short form is widened first, so a word that cannot be converted leaves the cell untouched,
// and the cell ends up with the full packed kind.
uint32_t CMPutNumberFromShort(CMCellAddr a, uint16_t packed)
{
    uint32_t word;
    if (uint32_t rc = CMPackedFromShort(packed, &word)) return rc;
    return CMPutPacked(a, word);
}

uint32_t CMSetLabelPrefix(CMCellAddr a, uint8_t prefix)
{
    uint8_t kind;
    auto* label = static_cast<char*>(CMCellLookup(a, &kind));
    if (kind != kCMKindLabel || uint8_t(label[0]) == prefix) return 0;
    // Only the prefix byte is saved: a label record may be two bytes long.
    CMPrefixUndo u{CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMGlobalSheet(CMAddrSheet(a))),
                   uint8_t(label[0])};
    if (uint32_t rc = CMSaveUndoBytes(5, &u, sizeof u)) return rc;
    // The byte is changed in the existing record, which keeps its size and address; the old byte
    // must be journalled before this.
    label[0] = char(prefix);
    CMCellChanged(a);
    return 0;
}

const char* CMLabelText(CMCellAddr a)
{
    uint8_t kind;
    void* record = CMCellLookup(a, &kind);
    return kind == kCMKindLabel ? static_cast<const char*>(record) : nullptr;
}

// Reads only slots of the plain number kind. Missing cells, labels, packed numbers and formulas
// all give 0, so a 0 does not prove that the cell holds a number.
double CMCellNumber(CMCellAddr a)
{
    uint32_t slot;
    // The hot block is tried first and gives its own slot index; only on a miss does the full
    // lookup run and cachedSlot apply.
    CMCellBlock* b = CMBlockHot(a, &slot);
    if (!b) {
        b = CMBlockForAddr(a);
        if (!b) return 0;
        slot = b->cachedSlot;
    }
    double value = 0;
    if ((CMBlockTypes(b)[slot] & kCMKindMask) == kCMKindNumber)
        std::memcpy(&value, CMBlockPayloads(b) + slot, sizeof value);
    return value;
}

void* CMCellPeek(CMCellAddr a, uint32_t* type)
{
    uint8_t kind;
    void* record = CMCellLookup(a, &kind);
    *type = CMCellTypeByte(a);
    return record;
}

// Takes over the record in contents. With whole set, the type byte and attached data are replaced
// too; otherwise only the kind changes.
uint32_t CMPutCell(CMCellAddr a, const CMCellContents* contents, uint32_t whole)
{
    if (!CMSheetAt(CMAddrSheet(a))) return kCMErrOutOfBounds;
    uint8_t kind = contents->type & kCMKindMask;
    if (kind == kCMKindFormula && !contents->record) return kCMErrBadRecord;
    uint64_t old;
    uint8_t oldType = Peek(a, &old);
    // Without whole, the cell keeps its own high four bits: old type 0x21 and incoming kind 2 give
    // 0x22.
    uint8_t type = whole ? uint8_t(contents->type) : uint8_t((oldType & 0xF0) | kind);
    // While journalling the old contents go to the journal, so that undo still has them.
    if (oldType && CMJournalCell(a)) {
        if (uint32_t rc = CMCellSaveOld(a, old, oldType, false)) return rc;
    } else {
        CMRecordFree(oldType, old);
    }
    if (whole && (oldType & kCMTypeAttached))
        if (uint32_t rc = CMAttachRemoveAll(a)) return rc;
    if (whole && (type & kCMTypeAttached) && contents->attached)
        if (uint32_t rc = CMAttachInstall(a, contents->attached)) return rc;
    // A formula joins the chain dirty and reports itself.
    if (kind == kCMKindFormula) {
        return CMFormulaPlace(a, static_cast<CMFormulaRecord*>(contents->record), type, 2);
    }
    if (kind == kCMKindEmpty) {
        CMCellClear(a, whole ? 3 : 1);
        // An empty cell can still carry high type bits, so they are set again after the clear.
        if (whole && (type & 0xF0) && CMSlotSetBits(a, type & 0xF0)) return kCMErrOutOfMemory;
    } else {
        uint64_t payload = PointerWord(contents->record);
        if (kind == kCMKindNumber) std::memcpy(&payload, contents->record, sizeof payload);
        // For packed kinds the record field carries the number itself in its low 32 bits, not a
        // pointer, as CMGetCell hands it out.
        if (kind == kCMKindPacked || kind == kCMKindShortPacked) payload &= 0xFFFFFFFFu;
        if (!StoreWhole(a, payload, type)) {
            CMCellClear(a, 1);
            return kCMErrOutOfMemory;
        }
        // The slot holds a number itself: the record it came in is done with.
        if (kind == kCMKindNumber) CMMemFree(contents->record);
    }
    CMCellChanged(a);
    return 0;
}

// Takes the contents out of the cell and gives them to the caller, in the form CMPutCell accepts.
// An empty slot gives type 0 and success. Bit 0 of mode asks for the attached data and the whole
// type byte.
uint32_t CMGetCell(CMCellAddr a, CMCellContents* out, uint32_t journal, uint32_t mode)
{
    out->record = nullptr;
    out->type = 0;
    out->attached = nullptr;
    uint64_t payload;
    uint8_t type = Peek(a, &payload);
    if (!type) return 0;
    if ((mode & 1) && (type & kCMTypeAttached)) out->attached = CMAttachDetach(a);
    uint8_t kind = type & kCMKindMask;
    void* record = WordPointer(payload);
    // A number has no record of its own, so one is made to carry it, before the cell is taken
    // apart.
    if (kind == kCMKindNumber && !(record = NewRecord(a, &payload, sizeof payload))) return kCMErrOutOfMemory;
    if (journal && CMUndoJournalling()) {
        // The caller receives the live record, so the journal must have a duplicate.
        if (uint32_t rc = CMCellSaveOld(a, payload, type, true)) {
            if (kind == kCMKindNumber) CMMemFree(record);
            return rc;
        }
    }
    CMCellTake(a, &payload, mode);
    // The caller owns the formula now: it is in no chain until it is put somewhere.
    if (kind == kCMKindFormula) CMFormulaChainRemove(static_cast<CMFormulaRecord*>(record));
    out->record =
        kind == kCMKindPacked || kind == kCMKindShortPacked ? WordPointer(payload & 0xFFFFFFFFu) : record;
    out->type = (mode & 1) ? type : kind;
    return 0;
}

uint32_t CMCellErase(CMCellAddr a, uint32_t whole)
{
    uint64_t payload;
    uint8_t type = Peek(a, &payload);
    // Nothing is journalled or reported when there is nothing to erase: the slot is missing, or it
    // has no contents and its other bits are to stay.
    if (!type || (!whole && !(type & kCMKindMask))) return 0;
    if (CMJournalCell(a)) {
        if (uint32_t rc = CMCellSaveOld(a, payload, type, false)) return rc;
    } else {
        CMRecordFree(type, payload);
    }
    uint32_t rc = CMCellClear(a, whole ? 7 : 5);
    CMCellChanged(a);
    return rc;
}

uint32_t CMCellEraseAll(CMCellAddr a)
{
    CMCompactRequest();
    return CMCellErase(a, 1);
}

namespace {

// A formula's current value stored as a value: a string as a label, a number, ERR or NA; none
// erases the target.
uint32_t PutFormulaValue(const CMFormulaRecord* r, CMCellAddr to)
{
    // The value is read from the formula as it stands, without evaluating it first.
    switch (uint32_t kind = CMValueKind(r->value)) {
    case kCMValueNumber: {
        double d = CMValueNumber(r->value);
        return CMPutNumber(to, &d);
    }
    case kCMValueString:
        return CMPutLabel(to, CMFormulaText(r) ? CMFormulaText(r) : "", '\'');
    case kCMValueErr:
    case kCMValueNA:
        return CMPutError(to, kind);
    default:
        return CMCellErase(to, 0);
    }
}

// A formula copied to another cell: the record byte for byte into the target sheet's pool, its
// value reset, relocated and placed.
uint32_t CopyFormula(CMCellAddr from, const CMFormulaRecord* r, CMCellAddr to)
{
    if (uint32_t rc = CheckPut(to)) return rc;
    uint32_t size = uint32_t(kCMFormulaHeader + CMFormulaLength(r));
    TKPoolId pool = RecordPool(to);
    auto* copy = pool ? static_cast<CMFormulaRecord*>(CMPoolAlloc(pool, size)) : nullptr;
    if (!copy) return kCMErrOutOfMemory;
    std::memcpy(static_cast<void*>(copy), r, size);
    // The copied result belongs to the source's references, so it is reset before the formula is
    // placed at its new address.
    copy->value = {kCMNonNumber};
    return CMFormulaCopyInto(from, to, copy);
}

// A formula copied onto its own cell: relinked, its value reset and evaluated again.
uint32_t Recopy(CMFormulaRecord* r)
{
    CMFormulaRelease(r, 0);
    r->value = {kCMNonNumber};
    CMRelinkRequest();
    CMFormulaMarkDirty(r);
    // With automatic recalculation the dirty mark is enough; otherwise the formula is evaluated on
    // the spot.
    if (!CMRecalcSettingsNow().automatic) CMFormulaEvalNow(r);
    return 0;
}

}  // namespace

uint32_t CMCellCopyFrom(CMCellAddr from, uint64_t payload, uint8_t type, CMCellAddr to)
{
    uint8_t kind = type & kCMKindMask;
    // Copying a cell onto itself changes nothing, except for a formula, which is linked and
    // evaluated afresh or turned into its value.
    if (from == to && kind != kCMKindFormula) return 0;
    // Display data and second texts go with the copy; the note stays.
    uint64_t target;
    // Both type bytes are tested, so a source without attached data still reaches a target that
    // has some.
    if (((type | Peek(to, &target)) & kCMTypeAttached))
        if (uint32_t rc = CMAttachCopy(from, to, kCMAttachDisplay | kCMAttachText)) return rc;
    switch (kind) {
    case kCMKindEmpty:
        return CMCellErase(to, 0);
    case kCMKindLabel:
        // No prefix is passed because the record already begins with its own: "'ab" starts with
        // byte 39, not below 32, and is stored again as the same bytes.
        return CMPutLabel(to, static_cast<const char*>(WordPointer(payload)), 0);
    case kCMKindNumber: {
        double value;
        std::memcpy(&value, &payload, sizeof value);
        return CMPutNumber(to, &value);
    }
    case kCMKindShortPacked:
        return CMPutNumberFromShort(to, uint16_t(payload));
    case kCMKindPacked:
        return CMPutPacked(to, uint32_t(payload));
    case kCMKindError:
        return CMPutError(to, *static_cast<const uint32_t*>(WordPointer(payload)));
    case kCMKindFormula: {
        auto* r = static_cast<CMFormulaRecord*>(WordPointer(payload));
        // Tested before the self-copy case, so a values-only copy onto the same cell replaces the
        // formula with its result.
        if (gCMShift.valuesOnly) return PutFormulaValue(r, to);
        if (from == to) return Recopy(r);
        return CopyFormula(from, r, to);
    }
    default:
        return kCMErrBadRecord;
    }
}

uint32_t CMCellCopy(CMCellAddr from, CMCellAddr to)
{
    uint64_t payload;
    uint8_t type = Peek(from, &payload);
    CMCopyCursorSet(from, to);
    return CMCellCopyFrom(from, payload, type, to);
}

uint8_t CMCellDetach(CMCellAddr a, uint64_t* payload) { return CMCellTake(a, payload, 1); }

// The target must hold no record, since the store overwrites without freeing. rowDelta is new row
// minus old: from row 10 to row 14 it is 4.
uint32_t CMCellAttach(CMCellAddr a, uint64_t payload, uint8_t type, int32_t rowDelta)
{
    uint8_t kind = type & kCMKindMask;
    if (kind == kCMKindEmpty) return (type & kCMTypeAttached) ? CMSlotSetBits(a, kCMTypeAttached) : 0;
    auto* r = kind == kCMKindFormula ? static_cast<CMFormulaRecord*>(WordPointer(payload)) : nullptr;
    if (r)
        if (uint32_t rc = CMRelocateFormulaRows(rowDelta, r)) return rc;
    if (!StoreWhole(a, payload, type)) return kCMErrOutOfMemory;
    if (r) {
        // The record keeps its own global address, which must follow the slot; the relink request
        // and dirty mark then bring order and value up to date.
        r->address = CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMGlobalSheet(CMAddrSheet(a)));
        CMRelinkRequest();
        CMFormulaMarkDirtyQuiet(r);
    }
    return 0;
}

// Neither journals nor reports, and the target's old record is freed for good, so a caller that
// needs undo must save both cells beforehand.
uint32_t CMCellMove(CMCellAddr from, CMCellAddr to)
{
    if (from == to) return 0;
    if (!CMSheetAt(CMAddrSheet(to))) return kCMErrOutOfBounds;
    uint64_t payload;
    uint8_t type = Peek(from, &payload);
    if (!type) return CMCellClear(to, 1);
    // The target slot and a moving formula's new rows first, so that a failure leaves the source whole.
    if (!CMSlotReserve(to)) return kCMErrOutOfMemory;
    auto* r = (type & kCMKindMask) == kCMKindFormula ? static_cast<CMFormulaRecord*>(WordPointer(payload))
                                                     : nullptr;
    if (r)
        if (uint32_t rc = CMRelocateFormulaRows(int32_t(CMAddrRow(to)) - int32_t(CMAddrRow(from)), r))
            return rc;
    uint64_t target;
    uint8_t targetType = Peek(to, &target);
    // Freed only after every step that can return an error, so a failed move also leaves the
    // target's contents in place.
    CMRecordFree(targetType, target);
    CMCellTake(from, &payload, 1);
    // The result is not tested, because the target's slot was already reserved above.
    StoreWhole(to, payload, type);
    if (r) {
        r->address = CMAddrMake(CMAddrColumn(to), CMAddrRow(to), CMGlobalSheet(CMAddrSheet(to)));
        CMRelinkRequest();
        CMFormulaMarkDirtyQuiet(r);
    }
    // The type byte moved with its attached bit set, so the attached data must be found under the
    // new address as well.
    if (type & kCMTypeAttached) CMAttachRekey(from, to);
    return 0;
}
