// Formulas relocated by a copy: relative parts of every operand move by the copy's distance, an
// absolute sheet by the distance between the files' first sheets; range operands get records of
// their own, name uses one more use, other references become invalid. Also the row relocation of
// a formula that moves to another row, and the placing of a copied formula into its cell.
#include "core/cellmgr/cmshift_internal.h"

#include "core/cellmgr/cmcells_internal.h"
#include "core/cellmgr/cmnames.h"
#include "core/cellmgr/cmrecalc_internal.h"
#include "core/cellmgr/cmref_internal.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

uint32_t Word(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }
void PutWord(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}

// fn(element) for every element of a formula's code before its end.
template <typename Fn>
void ForEachElement(CMFormulaRecord* r, Fn fn)
{
    uint8_t* code = CMFormulaCode(r);
    const uint8_t* end = code + CMFormulaLength(r);
    for (uint8_t* p = code; CMCodeElemWithin(p, end); p += CMCodeElemLengthEx(p))
        if (!fn(p)) return;
}

// A range record with its corners relocated; 0 without memory. A link's range stays in the
// link's own sheets.
CMRefHandle RelocatedRange(const CMRefRecord& ref, int16_t targetFile, uint32_t sheet)
{
    CMRefRecord moved = ref;
    if (!CMIsLinkId(ref.fileId)) {
        moved.first = CMRelocateAddress(ref.flags & 0x07, ref.first);
        moved.last = CMRelocateAddress((ref.flags >> 3) & 0x07, ref.last);
        moved.fileId = targetFile;
    } else {
        CMShiftContext keep = gCMShift;
        gCMShift.sheetCorrection = 0;
        gCMShift.targetFirst = 0;
        gCMShift.targetLast = 255;
        moved.first = CMRelocateAddress(ref.flags & 0x07, ref.first);
        moved.last = CMRelocateAddress((ref.flags >> 3) & 0x07, ref.last);
        gCMShift = keep;
    }
    return CMRefInternRange(&moved, sheet, moved.flags & kCMRefTwoCorners);
}

// A use of the name of the same text in the target file, or one more use of the source's own
// when that file defines none; 0 without memory.
CMRefHandle NameFor(CMRefHandle handle, int16_t targetFile, uint32_t sheet)
{
    const CMRefRecord* use = CMRefGet(handle);
    const char* text = use ? CMRefGetName(use) : nullptr;
    CMRefHandle found = 0;
    if (use && text && use->fileId != targetFile && targetFile >= 0 && CMLookupName(text, targetFile, &found))
        return CMRefInternName(found, targetFile, sheet, uint8_t(use->flags & 0x3F));
    CMRefUse(handle, 1);
    return handle;
}

}  // namespace

void CMCopyCursorSet(CMCellAddr from, CMCellAddr to)
{
    CMShiftContext& c = gCMShift;
    c.copyDc = int32_t(CMAddrColumn(to)) - int32_t(CMAddrColumn(from));
    c.copyDr = int32_t(CMAddrRow(to)) - int32_t(CMAddrRow(from));
    c.copyDs = int32_t(CMAddrSheet(to)) - int32_t(CMAddrSheet(from));
    int32_t source = CMSheetFileIndex(CMGlobalSheet(CMAddrSheet(from)));
    int32_t target = CMSheetFileIndex(CMGlobalSheet(CMAddrSheet(to)));
    c.sheetCorrection = 0;
    c.targetFirst = 0;
    c.targetLast = 255;
    if (target >= 0) {
        c.targetFirst = uint32_t(CMFileFirstSheet(uint32_t(target)));
        c.targetLast = uint32_t(CMFileLastSheet(uint32_t(target)));
        if (source >= 0) c.sheetCorrection = int32_t(c.targetFirst) - CMFileFirstSheet(uint32_t(source));
    }
}

CMCellAddr CMRelocateAddress(uint8_t marks, CMCellAddr a)
{
    const CMShiftContext& c = gCMShift;
    int32_t sheet = int32_t(CMAddrSheet(a)) + ((marks & 4) ? c.copyDs : c.sheetCorrection);
    sheet = std::clamp(sheet, int32_t(c.targetFirst), int32_t(c.targetLast));
    uint32_t row = (marks & 2) ? uint32_t(int32_t(CMAddrRow(a)) + c.copyDr) & 0xFFFF : CMAddrRow(a);
    uint32_t column = (marks & 1) ? uint32_t(int32_t(CMAddrColumn(a)) + c.copyDc) & 0xFF : CMAddrColumn(a);
    return CMAddrMake(column, row, uint32_t(sheet));
}

uint32_t CMRelocateFormula(CMFormulaRecord* copy)
{
    uint32_t sheet = CMAddrSheet(copy->address);
    int32_t file = CMSheetFileIndex(sheet);
    int16_t targetFile = int16_t(file < 0 ? -1 : file);
    std::vector<std::pair<uint8_t*, CMRefHandle>> held;  // records the copy holds so far
    bool failed = false;
    ForEachElement(copy, [&](uint8_t* e) {
        if (*e == kCMOpCell) {
            PutWord(e + 2, CMRelocateAddress(e[1] & 0x07, Word(e + 2)));
            return true;
        }
        if (*e != kCMOpRef) return true;
        const CMRefRecord* ref = CMRefGet(Word(e + 1));
        uint8_t kind = ref ? uint8_t(ref->kind & 0x0F) : uint8_t(kCMRefFreeSlot);
        CMRefHandle now = 0;
        if (kind == kCMRefName || kind == kCMRefCell) {
            now = kind == kCMRefName ? NameFor(Word(e + 1), targetFile, sheet)
                                     : RelocatedRange(*ref, targetFile, sheet);
            if (!now) {
                failed = true;
                return false;
            }
        } else {
            *e = kCMOpDeadRef;
            return true;
        }
        held.push_back({e, now});
        PutWord(e + 1, now);
        return true;
    });
    if (!failed) return 0;
    for (auto& [e, handle] : held) CMRefUse(handle, 0);
    return kCMErrOutOfMemory;
}

uint32_t CMRelocateFormulaRows(int32_t delta, CMFormulaRecord* r)
{
    if (!delta) return 0;
    uint32_t sheet = CMAddrSheet(r->address);
    // New records for the ranges with relative rows first: a failure changes nothing.
    std::vector<std::pair<uint8_t*, CMRefHandle>> ranges;
    bool failed = false;
    ForEachElement(r, [&](uint8_t* e) {
        if (*e != kCMOpRef) return true;
        const CMRefRecord* ref = CMRefGet(Word(e + 1));
        if (!ref || (ref->kind & 0x0F) != kCMRefCell || !(ref->flags & 0x12)) return true;
        CMRefRecord moved = *ref;
        if (ref->flags & 0x02)
            moved.first = CMAddrMake(CMAddrColumn(ref->first),
                                     uint32_t(int32_t(CMAddrRow(ref->first)) + delta) & 0xFFFF,
                                     CMAddrSheet(ref->first));
        if (ref->flags & 0x10)
            moved.last =
                CMAddrMake(CMAddrColumn(ref->last), uint32_t(int32_t(CMAddrRow(ref->last)) + delta) & 0xFFFF,
                           CMAddrSheet(ref->last));
        CMRefHandle h = CMRefInternRange(&moved, sheet, moved.flags & kCMRefTwoCorners);
        if (!h) {
            failed = true;
            return false;
        }
        ranges.push_back({e, h});
        return true;
    });
    if (failed) {
        for (auto& [e, handle] : ranges) CMRefUse(handle, 0);
        return kCMErrOutOfMemory;
    }
    for (auto& [e, handle] : ranges) {
        CMRefUse(Word(e + 1), 0);
        PutWord(e + 1, handle);
    }
    ForEachElement(r, [&](uint8_t* e) {
        if (*e == kCMOpCell && (e[1] & 0x02)) {
            CMCellAddr a = Word(e + 2);
            PutWord(e + 2, CMAddrMake(CMAddrColumn(a), uint32_t(int32_t(CMAddrRow(a)) + delta) & 0xFFFF,
                                      CMAddrSheet(a)));
        }
        return true;
    });
    return 0;
}

uint32_t CMFormulaCopyInto(CMCellAddr, CMCellAddr to, CMFormulaRecord* copy)
{
    // What ordering and evaluation derived goes; the compiler's flags stay.
    uint8_t given = (copy->lengthWord & kCMGivenReport) ? kCMFormulaReport : 0;
    copy->flags = uint8_t(
        (CMFormulaFlags(copy) & (kCMFormulaVolatile | kCMFormulaByName | kCMFormulaKeptDirty)) | given);
    copy->position = kCMNoPosition;
    copy->address = to;
    if (uint32_t rc = CMRelocateFormula(copy)) {
        CMMemFree(copy);
        return rc;
    }
    if (uint32_t rc = CMCellReleaseOld(to)) {
        CMFormulaRelease(copy, 0xA0);
        CMMemFree(copy);
        return rc;
    }
    return CMFormulaPlace(to, copy, 0, 3);
}
