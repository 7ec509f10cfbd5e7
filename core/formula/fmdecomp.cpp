// The decompiler's walk. The code is read once into units (an operand, an operator, a marker or
// a whole call, an extended call together with the number operand before it); for every operand
// a forward scan finds the constructs it opens, whose texts are written outermost first before
// the operand itself. Closing units write ")".
#include "core/formula/fmdecomp.h"

#include "core/formula/fmaddress.h"
#include "core/formula/fmdecomp_internal.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmreftext.h"
#include "core/formula/fmsyntax.h"
#include "core/formula/fmwords.h"

#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tktext.h"
#include "resources/stringids.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

enum class UnitKind : uint8_t { kOperand, kOperator, kParen, kFunction, kAddIn };

struct Unit {
    const FMCode* element;  // the first element (an extended call's number operand)
    UnitKind kind;
    uint32_t number;  // opcode, or the extended function number (0 when it cannot be read)
    int32_t consumed;  // values taken from the stack
    // Operands and calls without arguments produce a value and open nothing.
    bool Value() const
    {
        return kind == UnitKind::kOperand ||
               ((kind == UnitKind::kFunction || kind == UnitKind::kAddIn) && consumed == 0);
    }
    bool Closing() const { return !Value() && kind != UnitKind::kOperator; }
};

// Pending texts of the constructs an operand opens.
enum class Pending : uint8_t { kOperator, kParen, kFunction, kSeparator, kAddIn };
struct PendingText {
    Pending kind;
    uint32_t number;  // the opcode or function number
    const FMCode* addIn;  // the add-in element
};

uint32_t ExtendedNumber(const FMCode* packed)
{
    double n = FMUnpack32(FMGet32(packed + 1));
    return n >= kFMFirstFunction && n <= kFMLastFunction && n == std::floor(n) ? uint32_t(n) : 0;
}

// Splits the code up to its end opcode into units; *endOp is the end opcode, or null when the
// code has none within its length.
std::vector<Unit> ReadUnits(const FMCode* code, uint32_t codeLength, const FMCode** endOp)
{
    std::vector<Unit> units;
    const FMCode* limit = code + codeLength;
    *endOp = nullptr;
    for (const FMCode* p = code; p < limit;) {
        uint8_t op = *p;
        if (op == kFMOpEnd) {
            *endOp = p;
            break;
        }
        uint32_t length = FMElementLengthWithin(p, limit);
        if (!length) break;
        Unit u{p, UnitKind::kOperand, op, 0};
        if (op == kFMOpParen) {
            u.kind = UnitKind::kParen, u.consumed = 1;
        } else if (op >= kFMOpNegate && op <= kFMOpConcat) {
            u.kind = UnitKind::kOperator;
            u.consumed = op == kFMOpNegate || op == kFMOpNot || op == kFMOpPlus ? 1 : 2;
        } else if (op == kFMOpAddIn) {
            u.kind = UnitKind::kAddIn, u.consumed = p[1];
        } else if (op >= kFMFirstFunction) {
            u.kind = UnitKind::kFunction;
            u.consumed = FMOpInfo[op] & kFMOpVariable ? p[1] : FMOpInfo[op] & kFMOpCountMask;
            if (op == kFMOpExtended) {
                // The function number is the packed operand before the call, and an argument of it.
                Unit* before = units.empty() ? nullptr : &units.back();
                bool numbered = before && before->kind == UnitKind::kOperand &&
                                (*before->element == kFMOpPacked || *before->element == kFMOpHidden);
                u.number = numbered ? ExtendedNumber(before->element) : 0;
                if (numbered) {
                    u.element = before->element;
                    units.pop_back();
                }
                u.consumed = p[1] > 0 ? p[1] - (numbered ? 1 : 0) : 0;
            }
        }
        units.push_back(u);
        p += length;
    }
    return units;
}

struct Walk {
    FMDecompileText d;
    std::vector<PendingText> pending;
    uint32_t addInsOpen = 0;
    bool tooMany = false;

    // The constructs that the operand at units[i] opens, innermost first.
    void Scan(const std::vector<Unit>& units, size_t i)
    {
        int32_t f = 0;
        for (size_t j = i + 1; j < units.size(); ++j) {
            const Unit& u = units[j];
            f += u.Value() ? 1 : 1 - u.consumed;
            if (f >= 1) continue;
            int32_t position = 1 - f;
            switch (u.kind) {
            case UnitKind::kOperator:
                if (position > 1 || u.consumed == 1)
                    pending.push_back({Pending::kOperator, u.number, nullptr});
                break;
            case UnitKind::kParen:
                pending.push_back({Pending::kParen, 0, nullptr});
                break;
            case UnitKind::kFunction:
                pending.push_back(
                    {position == 1 ? Pending::kFunction : Pending::kSeparator, u.number, nullptr});
                break;
            case UnitKind::kAddIn:
                if (position == 1) {
                    if (++addInsOpen > kFMAddInsOpenMax) tooMany = true;
                    pending.push_back({Pending::kAddIn, 0, u.element});
                } else {
                    pending.push_back({Pending::kSeparator, 0, nullptr});
                }
                break;
            case UnitKind::kOperand:
                break;
            }
            if (f < 0) break;
        }
    }

    void WritePending()
    {
        for (size_t k = pending.size(); k-- > 0;) {
            const PendingText& t = pending[k];
            switch (t.kind) {
            case Pending::kOperator:
                // The compiler takes a leading "+" for the formula's mark: a unary plus that
                // opens the text keeps one before it.
                if (d.text.empty() && t.number == kFMOpPlus) d.text += '+';
                FMAppendResourceText(d.text, kFMOperatorTextId + t.number);
                break;
            case Pending::kParen:
                FMAppendResourceText(d.text, kStrParenText);
                break;
            case Pending::kSeparator:
                d.text += FMArgSeparator();
                break;
            case Pending::kFunction:
                d.text += '@';
                FMAppendFunctionName(d.text, t.number);
                d.text += '(';
                break;
            case Pending::kAddIn:
                AppendAddInText(t.addIn);
                break;
            }
        }
        pending.clear();
        addInsOpen = 0;
    }

    void AppendAddInText(const FMCode* element)
    {
        const char* text = reinterpret_cast<const char*>(element + 4);
        d.text.append(text, strnlen(text, FMGet16(element + 2)));
    }

    void WriteUnit(const Unit& u)
    {
        if (u.kind == UnitKind::kOperand) {
            FMAppendOperand(d, u.element);
        } else if (u.kind == UnitKind::kAddIn) {
            AppendAddInText(u.element);
        } else {
            d.text += '@';
            FMAppendFunctionName(d.text, u.number);
        }
    }
};

// Cuts text to limit bytes without splitting a character.
size_t CutLength(const std::string& text, uint32_t limit)
{
    if (text.size() <= limit) return text.size();
    return TKStrCharStart(text.c_str() + limit, text.c_str(), 1);
}

}  // namespace

// The length of the element at p when all of it lies before end, else 0.
uint32_t FMElementLengthWithin(const FMCode* p, const FMCode* end)
{
    size_t room = size_t(end - p);
    if (*p == kFMOpString) {
        const void* nul = std::memchr(p + 1, 0, room - 1);
        return nul ? uint32_t(static_cast<const FMCode*>(nul) - p + 1) : 0;
    }
    if ((*p == kFMOpAddIn || *p >= kFMFirstFunction) && room < 2) return 0;
    if (*p == kFMOpAddIn && room < 4) return 0;
    uint32_t length = CMCodeElemLength(p);
    return length <= room ? length : 0;
}

int32_t FMDecompileFormula(FMDecompileRequest* request, FMCellPosition cell, uint32_t flags)
{
    cell.address &= 0x00FF0000u;
    Walk w;
    w.d.formulaSheet = CMAddrSheet(CMAddrFromFileRelative(cell));
    w.d.fileId = cell.fileId;
    w.d.flags = flags;
    w.d.nameWriter = request->nameWriter;
    request->result = 0;

    const FMCode* endOp = nullptr;
    std::vector<Unit> units = ReadUnits(request->code, request->codeLength, &endOp);
    for (size_t i = 0; i < units.size(); ++i) {
        const Unit& u = units[i];
        if (!u.Value()) {
            if (u.Closing()) w.d.text += ')';
            continue;
        }
        w.Scan(units, i);
        if (w.tooMany) {
            request->result = kFMErrTooComplex;
            break;
        }
        w.WritePending();
        w.WriteUnit(u);
    }

    if (endOp && !request->result) {
        const FMCode* after = endOp + 1;
        const FMCode* limit = request->code + request->codeLength;
        if (request->end) {
            *request->end = after;
        } else if (after < limit) {
            w.d.text += ';';
            const char* note = reinterpret_cast<const char*>(after);
            w.d.text.append(note, strnlen(note, size_t(limit - after)));
        }
    }

    // A text that would be read back as a value gets a "+" so that it stays a formula.
    std::string& text = w.d.text;
    if (!text.empty() && text[0] != '@' && text[0] != '+' &&
        FMParseValueLength(text.c_str(), uint32_t(text.size())) == text.size())
        text.insert(text.begin(), '+');

    request->needed = uint32_t(text.size());
    size_t length = CutLength(text, request->limit);
    std::memcpy(request->out, text.data(), length);
    request->out[length] = '\0';
    return int32_t(length + 1);
}

int32_t FMDecompileFormulaFor(char* out, uint32_t limit, const FMCode* code, uint32_t codeLength,
                              CMCellAddr cell, FMNameWriterFn nameWriter, const FMCode** end)
{
    FMDecompileRequest request{out, limit, code, codeLength, end, nameWriter, 0, 0};
    return FMDecompileFormula(&request, FMCellPositionOf(cell), kFMDecompileAllNames);
}

int32_t FMDecompileCellText(const uint8_t* code, uint32_t length, CMCellAddr cell, char* out, uint32_t room,
                            uint32_t options)
{
    if (room == 0) return int32_t(kCMErrFormulaTooLong);
    FMDecompileRequest request{out, room - 1, code, length, nullptr, nullptr, 0, 0};
    int32_t n = FMDecompileFormula(&request, FMCellPositionOf(cell), options);
    if (request.needed > room - 1) return int32_t(kCMErrFormulaTooLong);
    if (request.result) return int32_t(request.result);
    return n - 1;
}
