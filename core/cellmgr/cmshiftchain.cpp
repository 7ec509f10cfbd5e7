// The formula chain under a shift: formula cells that move take their new addresses, inline cell
// operands into moved cells follow them and those into destroyed cells die (ERR); what dies or is
// kept against the move is journalled first (operations 0 and 3), so that the shift back followed
// by those replays gives every byte of code back. Also the retargeting of operands from one cell
// to another.
#include "core/cellmgr/cmshift_internal.h"

#include "core/cellmgr/cmrecalc_internal.h"
#include "core/system/cmerror.h"
#include "core/system/cmundo.h"

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kOpDeadOperand = 0;
constexpr int32_t kOpOperandBytes = 3;

// Operation 0: an inline operand marked dead; the formula's address before the change.
struct DeadOperandUndo {
    CMCellAddr formula;
    uint32_t offset;  // of the operand's opcode
};

// Operation 3: the five bytes after an inline operand's opcode (its marks byte and address) as
// they stood, and their offset in the code.
struct OperandBytesUndo {
    CMCellAddr formula;
    uint8_t bytes[5];
    uint32_t offset;
};

uint32_t Word(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }
void PutWord(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}

// fn(element, offset) for every inline cell operand of the formula's code.
template <typename Fn>
void ForEachCellOperand(CMFormulaRecord* r, Fn fn)
{
    uint8_t* code = CMFormulaCode(r);
    const uint8_t* end = code + CMFormulaLength(r);
    for (uint8_t* p = code; CMCodeElemWithin(p, end); p += CMCodeElemLengthEx(p))
        if (*p == kCMOpCell) fn(p, uint32_t(p - code));
}

uint32_t JournalBytes(CMCellAddr formula, const uint8_t* element, uint32_t offset)
{
    OperandBytesUndo u{formula, {}, offset + 1};
    std::memcpy(u.bytes, element + 1, sizeof u.bytes);
    return CMSaveUndoBytes(kOpOperandBytes, &u, sizeof u);
}

// The formula whose replay record names it, with the code offset within it; null when gone.
uint8_t* CodeAt(CMCellAddr formula, uint32_t offset, uint32_t length)
{
    CMFormulaRecord* r = CMCellFormula(formula);
    if (!r || offset + length > CMFormulaLength(r)) return nullptr;
    return CMFormulaCode(r) + offset;
}

void Restored(CMCellAddr formula)
{
    CMFormulaMarkDirtyQuiet(CMCellFormula(formula));
    CMRelinkRequest();
}

void RestoreDeadOperand(const void* data, uint32_t)
{
    DeadOperandUndo u;
    std::memcpy(&u, data, sizeof u);
    CMReplayScope scope;
    uint8_t* op = CodeAt(u.formula, u.offset, 6);
    if (!op || *op != kCMOpDeadCell) return;
    *op = kCMOpCell;
    Restored(u.formula);
}

void RestoreOperandBytes(const void* data, uint32_t)
{
    OperandBytesUndo u;
    std::memcpy(&u, data, sizeof u);
    CMReplayScope scope;
    uint8_t* at = CodeAt(u.formula, u.offset, sizeof u.bytes);
    if (!at) return;
    std::memcpy(at, u.bytes, sizeof u.bytes);
    Restored(u.formula);
}

// Whether an operand's cell dies with the shift; *keep: it stays against the move (an insert).
bool Dies(const CMShiftContext& c, CMCornerStatus st, bool* keep)
{
    *keep = st == kCMCornerOverwritten && c.insert;
    return st == kCMCornerLost || (st == kCMCornerOverwritten && !c.insert);
}

// A formula whose cell the shift writes over is erased before the chain moves.
bool Erased(const CMShiftContext& c, CMCellAddr a)
{
    CMCellAddr moved;
    return CMShiftCorner(c, a, &moved) == kCMCornerOverwritten;
}

}  // namespace

void CMRegisterShiftChainReplays()
{
    CMUndoRegister(kOpDeadOperand, RestoreDeadOperand);
    CMUndoRegister(kOpOperandBytes, RestoreOperandBytes);
}

uint32_t CMJournalDeadOperand(CMCellAddr formula, uint32_t offset)
{
    DeadOperandUndo u{formula, offset};
    return CMSaveUndoBytes(kOpDeadOperand, &u, sizeof u);
}

uint32_t CMShiftChainJournal(const CMShiftContext& c)
{
    if (!CMUndoJournalling()) return 0;
    uint32_t rc = 0;
    for (CMFormulaRecord* r = CMChainHead(); r && !rc; r = CMChainNext(r)) {
        if (Erased(c, r->address)) continue;
        ForEachCellOperand(r, [&](uint8_t* e, uint32_t offset) {
            CMCellAddr moved;
            bool keep;
            if (rc) return;
            if (Dies(c, CMShiftCorner(c, Word(e + 2), &moved), &keep))
                rc = CMJournalDeadOperand(r->address, offset);
            else if (keep)
                rc = JournalBytes(r->address, e, offset);
        });
    }
    return rc;
}

void CMShiftChainApply(const CMShiftContext& c)
{
    std::vector<CMFormulaRecord*> dirty;
    bool any = false;
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r)) {
        CMCellAddr moved;
        if (CMShiftCorner(c, r->address, &moved) == kCMCornerShifted) {
            r->address = moved;
            any = true;
        }
        bool lost = false;
        ForEachCellOperand(r, [&](uint8_t* e, uint32_t) {
            CMCellAddr to;
            bool keep;
            CMCornerStatus st = CMShiftCorner(c, Word(e + 2), &to);
            if (st == kCMCornerShifted) {
                PutWord(e + 2, to);
                CMShiftNoteRow(CMAddrSheet(to), CMAddrRow(to));
                any = true;
            } else if (Dies(c, st, &keep)) {
                *e = kCMOpDeadCell;
                lost = true;
            }
        });
        if (lost) dirty.push_back(r);
    }
    if (any || !dirty.empty()) {
        gCMShift.changed = true;
        CMRelinkRequest();
    }
    for (CMFormulaRecord* r : dirty) CMFormulaMarkDirty(r);
}

uint32_t CMRetargetOperands(CMCellAddr from, CMCellAddr to)
{
    CMOrderSettle();
    // Journalled first, all of it: the records of operands left unchanged by a failure put back
    // what is there.
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r)) {
        uint32_t rc = 0;
        ForEachCellOperand(r, [&](uint8_t* e, uint32_t offset) {
            if (!rc && Word(e + 2) == from)
                rc = CMUndoJournalling() ? JournalBytes(r->address, e, offset) : 0;
        });
        if (rc) return rc;
    }
    bool any = false;
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r)) {
        bool hit = false;
        ForEachCellOperand(r, [&](uint8_t* e, uint32_t) {
            if (Word(e + 2) != from) return;
            PutWord(e + 2, to);
            hit = true;
        });
        if (!hit) continue;
        any = true;
        CMFormulaMarkDirty(r);
    }
    if (any) CMRelinkRequest();
    return 0;
}
