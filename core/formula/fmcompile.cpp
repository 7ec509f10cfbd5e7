// Tokeniser and reducer of formula text. Operands write their code as soon as they are read;
// operators and calls are written as the reducer folds the parse stack, so the code comes out
// in postfix order.
#include "core/formula/fmcompile.h"

#include "core/formula/fmaddress.h"
#include "core/formula/fmfunctions.h"
#include "core/formula/fmnumscan.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmreftext.h"
#include "core/formula/fmsyntax.h"
#include "core/formula/fmwords.h"

#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

// Parse-stack tokens besides the operator indexes 0 to 14 and the function tokens.
enum Token : uint32_t {
    kTokOpen = 15,
    kTokClose = 16,
    kTokSeparator = 17,
    kTokBottom = 18,
    kTokEnd = 19,
    kTokSemicolon = 20,
    kTokValue = 254,
    kTokReference = 255,
};
constexpr uint8_t kNone = 0;

// Per operator index: binary precedence and opcode, unary precedence and opcode (0: no such use).
struct OperatorInfo {
    uint8_t binaryPrecedence, binaryOpcode, unaryPrecedence, unaryOpcode;
};
// The row order is the operator index that OperatorToken returns, so rows and tokens must change
// together. A higher precedence binds tighter: unary minus (6) lies below power (7), so -2^2 is
// compiled as -(2^2), and the unary operator of row 13 (2) lies below the comparisons (3), so it
// covers a whole comparison to its right.
constexpr OperatorInfo kOperators[15] = {
    {4, kFMOpAdd, 6, kFMOpPlus},      {4, kFMOpSubtract, 6, kFMOpNegate},
    {5, kFMOpMultiply, kNone, 0},     {5, kFMOpDivide, kNone, 0},
    {7, kFMOpPower, kNone, 0},        {3, kFMOpEqual, kNone, 0},
    {3, kFMOpNotEqual, kNone, 0},     {3, kFMOpLessEqual, kNone, 0},
    {3, kFMOpGreaterEqual, kNone, 0}, {3, kFMOpLess, kNone, 0},
    {3, kFMOpGreater, kNone, 0},      {1, kFMOpAnd, kNone, 0},
    {1, kFMOpOr, kNone, 0},           {kNone, 0, 2, kFMOpNot},
    {1, kFMOpConcat, kNone, 0},
};

// The single-character operators "-+*/^=&();,<>" by character; kTokBottom for none.
struct CharTokens {
    uint8_t token[256];
    constexpr CharTokens() : token()
    {
        for (uint8_t& t : token) t = kTokBottom;
        // Characters and tokens pair by position, so an insertion in one list needs the same in
        // the other. The character '-' comes first and gets 1, '+' gets 0, as in the rows of
        // kOperators.
        const char* chars = "-+*/^=&();,<>";
        const uint8_t tokens[] = {1, 0, 2, 3, 4, 5, 14, kTokOpen, kTokClose, kTokSemicolon, kTokSeparator,
                                  9, 10};
        for (int i = 0; chars[i]; ++i) token[static_cast<unsigned char>(chars[i])] = tokens[i];
    }
};
constexpr CharTokens kCharTokens;

constexpr uint32_t kAddInTextMax = 64;
constexpr uint32_t kMaxCallArguments = 255;  // the count byte
constexpr uint32_t kManyArgumentsCall = 381;
constexpr uint32_t kManyArgumentsMax = 30;

// An add-in call that is still open. The length includes the closing NUL, and declared is the
// exact argument count WriteCall demands.
struct AddIn {
    char text[kAddInTextMax];
    uint16_t length, declared;
};

enum class Step { kMore, kDone, kSyntax };

// The working state of the formula being compiled; each compilation sets it up.
struct Compiler {
    const char* cursor;
    FMCellPosition cell;
    int32_t sheet;  // the formula's global sheet
    FMCode* code;
    // Two totals with separate limits: written is the real size and the next write position,
    // counted leaves out the flags byte of each inline cell.
    uint32_t written, counted;
    FMFormulaFlags flags;
    uint32_t stack[kFMParseStackMax];
    uint32_t depth;
    // Numbers of the open calls whose token is just kFMOpExtended, innermost last. WriteCall pops
    // an entry when it writes the call, so the stack follows the nesting of the calls.
    uint32_t extended[kFMExtendedStackMax];
    uint32_t extendedDepth;
    AddIn addIns[kFMAddInStackMax];
    uint32_t addInDepth;
};
// One instance serves all compilations, so one must finish before the next begins.
Compiler gCompiler;

bool IsOperand(uint32_t t) { return t == kTokValue || t == kTokReference; }
bool IsOperator(uint32_t t) { return t <= 14; }
// A function token holds its opcode in the low byte and the number of arguments already closed
// above it: opcode 100 after two separators is 100 + 0x200. The first test keeps operators and
// punctuation out, the last one the two operand tokens 254 and 255.
bool IsFunction(uint32_t t)
{
    uint32_t low = t & 0xFF;
    return t > kTokSemicolon && low >= kFMFirstFunction && low <= 253;
}
uint32_t ArgCount(uint32_t t) { return t >> 8; }

// --- Writing code ---

bool Fits(uint32_t bytes, uint32_t countedBytes)
{
    // Both comparisons are strict, so at most 1291 bytes get written. FMCompileFormula relies on
    // this to put an end opcode at code[written] after a failure without a check of its own.
    return gCompiler.written + bytes < kFMCodeLimit && gCompiler.counted + countedBytes < kFMCountedLimit;
}
void Reserve(uint32_t bytes, uint32_t countedBytes)
{
    if (!Fits(bytes, countedBytes)) TKThrow(kFMErrTooComplex);
}
void Put(const void* bytes, uint32_t n, uint32_t countedBytes)
{
    std::memcpy(gCompiler.code + gCompiler.written, bytes, n);
    gCompiler.written += n;
    gCompiler.counted += countedBytes;
}
void Emit(uint8_t op)
{
    Reserve(1, 1);
    Put(&op, 1, 1);
}
void Emit2(uint8_t op, uint8_t byte)
{
    Reserve(2, 2);
    uint8_t b[2] = {op, byte};
    Put(b, 2, 2);
}
void EmitWord(uint8_t op, uint32_t word)
{
    Reserve(5, 5);
    uint8_t b[5] = {op};
    FMPut32(b + 1, word);
    Put(b, 5, 5);
}
void EmitCell(uint8_t flags, CMCellAddr address)
{
    Reserve(6, 5);  // the flags byte is not counted
    uint8_t b[6] = {kFMOpCell, flags};
    FMPut32(b + 2, address);
    Put(b, 6, 5);
}

void Push(uint32_t token)
{
    if (gCompiler.depth == kFMParseStackMax) TKThrow(kFMErrTooComplex);
    gCompiler.stack[gCompiler.depth++] = token;
}

// For an extended call this reads the top of the extended stack, so it is right only for the
// innermost open call; calls nested in its arguments must have been written, and so popped,
// before.
uint32_t FunctionNumber(uint32_t token)
{
    uint32_t op = token & 0xFF;
    return op == kFMOpExtended ? gCompiler.extended[gCompiler.extendedDepth - 1] : op;
}

// --- Operands ---

// A single cell becomes a reference record where the function takes a reference there.
bool InReferencePosition()
{
    // Reduce leaves the opening parenthesis on top after each separator, so this holds just at the
    // start of an argument. After an operator, as for the cell in @F(1+A1), it fails and the cell
    // goes inline.
    if (gCompiler.depth < 2 || gCompiler.stack[gCompiler.depth - 1] != kTokOpen ||
        !IsFunction(gCompiler.stack[gCompiler.depth - 2]))
        return false;
    uint32_t token = gCompiler.stack[gCompiler.depth - 2];
    uint32_t number = FunctionNumber(token);
    uint8_t info = FMOpInfo[number];
    if (!(info & kFMOpRefArg)) return false;
    // k counts the closed arguments and so is the zero-based position of the one now starting.
    // With n = 3, the default k == n - 1 picks the third argument.
    int n = info & kFMOpCountMask, k = int(ArgCount(token));
    if ((token & 0xFF) != kFMOpExtended) return k == n - 1;
    switch (number) {
    case 271:
    case 372:
        return k == n - 2;
    case 272:
        return k == n - 2 || k == n - 3;
    case 373:
        return k == n - 2 || k == n;
    case 381:
        return k >= 1;
    default:
        return k == n - 1;
    }
}

void WriteShared(CMRefRecord* record)
{
    // The room is checked before a record is interned: a throw after that, but before the handle
    // is in the code, would leave a use that the final release can't find.
    Reserve(5, 5);
    // A range of the formula's own file in global sheets, as the parse gave them (kind 2): a
    // plain range (kind 15) with a file id would count its sheets from the file's first sheet.
    record->fileId = gCompiler.cell.fileId;
    CMRangeNormalize(record);
    record->kind = kCMRefCell;
    CMRefHandle handle =
        CMRefInternRange(record, uint32_t(gCompiler.sheet), record->flags & kCMRefTwoCorners);
    if (!handle) TKThrow(kCMErrOutOfMemory);
    EmitWord(kFMOpRef, handle);
}

// An address at the cursor: true when one was written; false with *syntax for result 4.
bool AddressOperand(bool* syntax)
{
    const char* start = gCompiler.cursor;
    CMRefRecord record;
    int r = CMParseRef(&gCompiler.cursor, gCompiler.sheet, &record, gCompiler.cell.fileId);
    // An address must run up to a delimiter. Otherwise the cursor goes back to the start, so that
    // ReadToken can offer the same text to NameOperand.
    if (r >= kCMParseBadSecond || !FMIsFormulaDelimiter(*gCompiler.cursor)) {
        gCompiler.cursor = start;
        *syntax = r == kCMParseSheetPast;
        return false;
    }
    if (r == kCMParseCell && !InReferencePosition()) {
        // The cell goes into the code by value, so there is no record to release later. The mask
        // keeps bit 0x08 clear, which marks a cell that came from a name.
        EmitCell(record.flags & 0x07, record.first);
        Push(kTokValue);
        return true;
    }
    WriteShared(&record);
    Push(kTokReference);
    return true;
}

bool NameOperand()
{
    CMRefHandle handle = 0;
    CMRefRecord cell{};
    bool position = InReferencePosition();
    int32_t r = CMRefParseOperand(&gCompiler.cursor, gCompiler.sheet, &handle, &cell, 3);
    if (uint32_t(r) == kCMRefErrUnusable) return false;
    // A result of -1 means a single cell. Outside a reference position it is written inline, and
    // since the code then doesn't hold the handle, its use is given back here.
    if (r == -1 && !position) {
        if (handle) CMRefUse(handle, 0);
        EmitCell(uint8_t((cell.flags & 0x07) | kFMCellFromName), cell.first);
        Push(kTokValue);
        return true;
    }
    if (r == -1 && !handle) {
        WriteShared(&cell);
        Push(kTokReference);
        return true;
    }
    if (r != 0 && r != -1) TKThrow(uint32_t(r));
    // The handle is not in the code yet, so the release in FMCompileFormula would miss it. A small
    // formula of its own, one reference and an end opcode, gives it back before the throw.
    if (!Fits(5, 5)) {
        FMCode element[6] = {kFMOpRef};
        FMPut32(element + 1, handle);
        element[5] = kFMOpEnd;
        FMFormulaReleaseRefs(gCompiler.cell, element);
        TKThrow(kFMErrTooComplex);
    }
    EmitWord(kFMOpRef, handle);
    Push(kTokReference);
    return true;
}

bool StringOperand()
{
    const char* p = gCompiler.cursor + 1;
    uint32_t length = 0;
    // The first pass finds the closing quote and the length, with a doubled quote counted once;
    // the text a""b between its quotes has length 3 and takes 5 bytes with opcode and NUL. Text
    // that ends before the closing quote is a syntax error, with nothing written and the cursor
    // still on the opening quote.
    for (;; ++p, ++length) {
        if (*p == '\0') return false;
        if (*p == '"') {
            if (p[1] != '"') break;
            ++p;
        }
    }
    Reserve(length + 2, length + 2);
    gCompiler.code[gCompiler.written] = kFMOpString;
    FMCode* out = gCompiler.code + gCompiler.written + 1;
    // The copy may go straight into the buffer because Reserve has already covered the whole
    // element. Of each doubled quote the first is copied and the second skipped.
    for (const char* q = gCompiler.cursor + 1; q < p; ++q) {
        *out++ = FMCode(*q);
        if (*q == '"') ++q;
    }
    *out = 0;
    gCompiler.written += length + 2;
    gCompiler.counted += length + 2;
    gCompiler.cursor = p + 1;
    Push(kTokValue);
    return true;
}

bool NumberOperand()
{
    FMDigitRecord digits;
    if (!FMScanNumber(&gCompiler.cursor, FMDecimalChar(), &digits)) return false;
    FMDigitValue value;
    FMDigitsToValue(&digits, &value, true);
    // A packed value takes 5 bytes of code instead of 9.
    if (value.kind == kFMValuePacked) {
        EmitWord(kFMOpPacked, value.packed);
    } else if (value.kind == kFMValueNumber) {
        Reserve(9, 9);
        uint8_t b[9] = {kFMOpNumber};
        std::memcpy(b + 1, &value.number, 8);
        Put(b, 9, 9);
    } else {
        return false;
    }
    Push(kTokValue);
    return true;
}

bool FunctionName()
{
    const char* name = ++gCompiler.cursor;
    const char* p = name;
    while (!FMIsFormulaDelimiter(*p)) ++p;
    uint32_t length = uint32_t(p - name);
    if (length > kFMFunctionNameMax) return false;
    int32_t index = FMFunctionIndex(name, length);
    // Table indexes start at 0 and function numbers at kFMFirstFunction, so 0 is free to mean that
    // no built-in function was found.
    uint32_t number = index < 0 ? 0 : uint32_t(index) + kFMFirstFunction;
    if (number == kFMOpAddIn || number == kFMOpExtended) number = 0;  // call forms, not functions
    if (number) {
        // The returned bits 5 and 6 lie where kFMFlagAttr5 and kFMFlagAttr6 do, so they go into
        // the flags unshifted.
        gCompiler.flags |= FMOpMarkUsed(number);
        gCompiler.cursor = p;
    } else {
        FMFindAddInFn find = FMAddInFinder();
        FMAddInMatch match{};
        const char* q = name;
        if (!find || !find(&q, gCompiler.cell.fileId, &match) || match.length == 0 ||
            match.length > kAddInTextMax)
            return false;
        if (gCompiler.addInDepth == kFMAddInStackMax) TKThrow(kFMErrTooComplex);
        AddIn& a = gCompiler.addIns[gCompiler.addInDepth++];
        std::memcpy(a.text, match.text, match.length);
        // The length counts a terminator, so the last byte copied is forced to NUL. The test above
        // has ruled out length 0, which would index before the array, and lengths above 64, which
        // would overrun it.
        a.text[match.length - 1] = '\0';
        a.length = match.length;
        a.declared = match.declared;
        gCompiler.flags |= match.declared ? kFMFlagAttr5 : kFMFlagAttr6;
        gCompiler.cursor = q;
        number = kFMOpAddIn;
    }
    // These numbers are written as their own one-byte opcode. Any other number is kept on the
    // extended stack, and the parse stack gets kFMOpExtended in its place.
    if (number < kFMOpExtended || number == kFMOpDays360 || number == kFMOpAddIn) {
        Push(number);
        return true;
    }
    if (gCompiler.extendedDepth == kFMExtendedStackMax) TKThrow(kFMErrTooComplex);
    gCompiler.extended[gCompiler.extendedDepth++] = number;
    Push(kFMOpExtended);
    return true;
}

// Operators; kTokBottom when the text there is none.
uint32_t OperatorToken()
{
    const char* p = gCompiler.cursor;
    if (*p == '#') {
        const char* q = p + 1;
        // Keywords 0, 1 and 2 become operator indexes 11, 12 and 13. Without a match the cursor
        // stays put, so the text can still be tried as an address or a name.
        for (uint32_t i = 0; i < 3; ++i) {
            const char* keyword = FMKeywordText(i);
            if (keyword && *keyword && CMMatchText(keyword, &q) == 0) {
                gCompiler.cursor = q;
                return 11 + i;
            }
        }
        return kTokBottom;
    }
    uint32_t token = kCharTokens.token[static_cast<unsigned char>(*p)];
    // A comma counts as punctuation only while it is the argument separator. Another separator
    // character that is not in the table is picked up below.
    if (token != kTokBottom && !(*p == ',' && FMArgSeparator() != ',')) {
        gCompiler.cursor = p + 1;
        // The cursor already stands behind the first character, so one more step covers both.
        // These pairs must be tested before the single token is returned, or "<=" would be read as
        // two operators.
        if (*p == '<' && p[1] == '=') return ++gCompiler.cursor, 7;
        if (*p == '<' && p[1] == '>') return ++gCompiler.cursor, 6;
        if (*p == '>' && p[1] == '=') return ++gCompiler.cursor, 8;
        return token;
    }
    if (*p && *p == FMArgSeparator()) {
        gCompiler.cursor = p + 1;
        return kTokSeparator;
    }
    return kTokBottom;
}

bool SheetPartAhead(const char* p)
{
    while (!FMIsFormulaDelimiter(*p) && *p != ':') ++p;
    return *p == ':';
}

// Reads one token and pushes it; false on a syntax error.
bool ReadToken()
{
    while (*gCompiler.cursor == ' ') ++gCompiler.cursor;
    char c = *gCompiler.cursor;
    if (c == '\0') {
        Push(kTokEnd);
        return true;
    }
    if (c == '"') return StringOperand();
    bool syntax = false;
    bool digit = c >= '0' && c <= '9';
    if (digit || c == FMDecimalChar()) {
        // Text that starts with a digit is an address only through a sheet part ("2024:A1").
        if (SheetPartAhead(gCompiler.cursor) && AddressOperand(&syntax)) return true;
        if (syntax) return false;
        if (NumberOperand()) return true;
        // A decimal character without digits may still be the argument separator.
        if (digit || c != FMArgSeparator()) return false;
    }
    if (c == '@') return FunctionName();
    // Text that starts with "<<" skips the operator step, which would take its first character as
    // "less than", and goes to NameOperand.
    if (!(c == '<' && gCompiler.cursor[1] == '<')) {
        uint32_t op = OperatorToken();
        if (op != kTokBottom) {
            Push(op);
            return true;
        }
        // An address is tried before a name, so text that reads as both is taken as the address.
        if (AddressOperand(&syntax)) return true;
        if (syntax) return false;
    }
    return NameOperand();
}

// --- Calls ---

bool ArgumentCheck(uint32_t token)
{
    if (!IsFunction(token)) return false;
    uint32_t number = FunctionNumber(token);
    if ((token & 0xFF) == kFMOpAddIn || (FMOpInfo[number] & kFMOpVariable)) return true;
    // The token counts the arguments closed before the current one. With a fixed count of 2, the
    // first and second pass with 0 and 1; a third arrives with 2 and needs a widened form.
    if (ArgCount(token) < uint32_t(FMOpInfo[number] & kFMOpCountMask)) return true;
    return FMWidenedForm(number) != 0;  // may be given more arguments than its fixed count
}

bool WriteCall(uint32_t token, uint32_t count)
{
    uint32_t op = token & 0xFF;
    uint32_t number = FunctionNumber(token);
    uint8_t info = FMOpInfo[number];
    bool ok;
    if (op == kFMOpAddIn)
        ok = count == gCompiler.addIns[gCompiler.addInDepth - 1].declared;
    else if (info & kFMOpVariable)
        ok = count >= uint32_t(info & kFMOpCountMask);
    else
        ok = count == uint32_t(info & kFMOpCountMask);
    if (gCompiler.extendedDepth && gCompiler.extended[gCompiler.extendedDepth - 1] == kManyArgumentsCall &&
        count > kManyArgumentsMax)
        ok = false;
    if (!ok) {
        // A count that doesn't fit the function may fit its widened form. That form is written as
        // an extended call, so its number replaces the entry of a call that is already extended,
        // or gets a new one.
        uint32_t widened = count >= 1 ? FMWidenedForm(number) : 0;
        // The wider form must still get its least count.
        if (!widened || count < uint32_t(FMOpInfo[widened] & kFMOpCountMask)) return false;
        if (op == kFMOpExtended) {
            gCompiler.extended[gCompiler.extendedDepth - 1] = widened;
        } else {
            if (gCompiler.extendedDepth == kFMExtendedStackMax) TKThrow(kFMErrTooComplex);
            gCompiler.extended[gCompiler.extendedDepth++] = widened;
        }
        op = kFMOpExtended;
    }
    // The added one is the function number, which an extended call takes as an operand. The test
    // covers the other call forms too, so 254 arguments are the most for each of them.
    if (count + 1 > kMaxCallArguments) TKThrow(kFMErrTooComplex);
    if (op == kFMOpExtended) {
        FMPacked32 packed = 0;
        // The function number is the last operand before the opcode. A call of 271 with three
        // arguments ends in the packed 271 and kFMOpExtended with count 4, which lets
        // FMCodeCheckDepth balance its count.
        FMPackDouble(double(gCompiler.extended[--gCompiler.extendedDepth]), &packed);
        EmitWord(kFMOpPacked, packed);
        Emit2(kFMOpExtended, uint8_t(count + 1));
        return true;
    }
    if (op == kFMOpAddIn) {
        AddIn& a = gCompiler.addIns[--gCompiler.addInDepth];
        // Header and name are reserved together. If the name failed after the header was written,
        // the release walk would trust the length field and step over bytes that were never
        // written.
        Reserve(4u + a.length, 4u + a.length);
        uint8_t head[4] = {kFMOpAddIn, uint8_t(count)};
        FMPut16(head + 2, a.length);
        Put(head, 4, 4);
        Put(a.text, a.length, a.length);
        return true;
    }
    if (info & kFMOpVariable)
        Emit2(uint8_t(op), uint8_t(count));
    else
        Emit(uint8_t(op));
    return true;
}

void WriteAnnotation()
{
    // The rest of the text goes behind the end opcode, NUL included. Walks stop at that opcode and
    // don't reach it, but it counts towards the code length and both limits.
    uint32_t length = uint32_t(std::strlen(gCompiler.cursor));
    Reserve(length + 1, length + 1);
    Put(gCompiler.cursor, length + 1, length + 1);
    gCompiler.cursor += length;
}

// --- The reducer ---

Step Reduce()
{
    for (;;) {
        uint32_t d = gCompiler.depth;
        uint32_t* s = gCompiler.stack;
        // The bottom token is always there, so depth 2 with the end token means empty text, which
        // is a syntax error.
        if (d < 3) return s[d - 1] == kTokEnd ? Step::kSyntax : Step::kMore;
        uint32_t top = s[d - 1], m1 = s[d - 2], m2 = s[d - 3];
        if (top == kTokOpen) return Step::kMore;
        if (top == kTokClose) {
            if (d < 4) return Step::kSyntax;
            if (IsOperand(m1) && m2 == kTokOpen) {
                uint32_t m3 = s[d - 4];
                // An operand right before the parenthesis, as in 5(3), is not a call.
                if (IsOperand(m3)) return Step::kSyntax;
                if (!IsFunction(m3)) {
                    // The operand takes the place of the opening parenthesis, and the loop goes on
                    // with the shorter stack. The parentheses stay in the code as an opcode of
                    // their own.
                    s[d - 3] = m1;
                    gCompiler.depth -= 2;
                    Emit(kFMOpParen);
                    continue;
                }
                // Separators have counted all arguments but the last, hence the + 1: @F(1,2)
                // reaches its closing parenthesis with a count of 1.
                if (!ArgumentCheck(m3) || !WriteCall(m3, ArgCount(m3) + 1)) return Step::kSyntax;
                s[d - 4] = kTokValue;
                gCompiler.depth -= 3;
                continue;
            }
        } else if (top == kTokSeparator || (top == kTokSemicolon && d > 3)) {
            if (d < 4) return Step::kMore;
            if (IsOperand(m1) && m2 == kTokOpen) {
                // A separator inside plain parentheses, as in (1,2), fails here because the token
                // below them is not a function.
                if (!ArgumentCheck(s[d - 4])) return Step::kSyntax;
                // Adds one closed argument to the function token. Dropping the operand and the
                // separator puts the opening parenthesis back on top, as InReferencePosition
                // expects.
                s[d - 4] += 0x100;
                gCompiler.depth -= 2;
                return Step::kMore;
            }
        } else if (top == kTokEnd && d == 3 && IsOperand(m1)) {
            Emit(kFMOpEnd);
            return Step::kDone;
        } else if (top == kTokSemicolon && d == 3 && IsOperand(m1)) {
            Emit(kFMOpEnd);
            WriteAnnotation();
            return Step::kDone;
        }
        // The general rule.
        if (IsFunction(m1)) {
            // A function not followed by an opening parenthesis is written as a call without
            // arguments as soon as the next token shows this. Empty parentheses don't get here:
            // nothing reduces them, and the end of the text makes them a syntax error.
            if (!WriteCall(m1, ArgCount(m1))) return Step::kSyntax;
            s[d - 2] = kTokValue;
            continue;
        }
        if (IsOperand(top) || d < 4 || !IsOperand(m1) || !IsOperator(m2))
            return top == kTokEnd ? Step::kSyntax : Step::kMore;
        // An operand on the left makes the pending operator binary; in 2^-3 the minus has the
        // power operator there and is unary.
        bool binary = IsOperand(s[d - 4]);
        const OperatorInfo& pending = kOperators[m2];
        uint8_t precedence = binary ? pending.binaryPrecedence : pending.unaryPrecedence;
        if (precedence == kNone) return Step::kSyntax;
        if (IsOperator(top)) {
            uint8_t next = kOperators[top].binaryPrecedence;
            if (next == kNone) return Step::kSyntax;
            // A tighter operator keeps the pending one waiting: in 1+2*3 the multiply (5) passes
            // the add (4), so the code is 1, 2, 3, multiply, add. Equal precedence folds at once,
            // which groups 2^3^2 as (2^3)^2. Tokens that aren't operators, such as a closing
            // parenthesis, skip this test and always fold.
            if (next > precedence) return Step::kMore;
        }
        if (binary) {
            Emit(pending.binaryOpcode);
            s[d - 4] = kTokValue;
            s[d - 3] = top;
            gCompiler.depth -= 2;
        } else {
            Emit(pending.unaryOpcode);
            s[d - 3] = kTokValue;
            s[d - 2] = top;
            gCompiler.depth -= 1;
        }
    }
}

uint32_t Run(bool skippedLead, bool singleRefCheck)
{
    for (;;) {
        if (!ReadToken()) return kFMCompileSyntax;
        Step step = Reduce();
        if (step == Step::kSyntax) return kFMCompileSyntax;
        if (step == Step::kDone) break;
    }
    // Six bytes are one reference element of 5 and the end opcode, so the formula is a lone
    // reference. If its record can't be resolved, the text is refused as a formula, but only when
    // no '+' or '=' came before it.
    if (singleRefCheck && !skippedLead && gCompiler.written == 6 && gCompiler.code[0] == kFMOpRef) {
        CMRefRecord resolved;
        const CMRefRecord* r = CMRefGet(FMGet32(gCompiler.code + 1));
        if (!r || CMRefResolve(r, &resolved, 1) == kCMRefErrUnusable) return kFMCompileSyntax;
    }
    return FMCodeCheckDepth(gCompiler.code, &gCompiler.flags);
}

}  // namespace

uint32_t FMCompileFormula(const char* text, FMCellPosition cell, FMCode* code, uint32_t* errorOffset,
                          uint32_t* codeLength, FMFormulaFlags* flags, bool singleRefCheck)
{
    // Kept from before the lead is skipped, so the error offset counts from the caller's first
    // character: "=1+" fails at offset 3.
    const char* start = text;
    bool skippedLead = *text == '+' || *text == '=';
    if (skippedLead) ++text;
    gCompiler.cursor = text;
    gCompiler.cell = cell;
    gCompiler.sheet = int32_t(CMAddrSheet(CMAddrFromFileRelative(cell)));
    gCompiler.code = code;
    gCompiler.written = gCompiler.counted = 0;
    gCompiler.flags = 0;
    gCompiler.depth = 0;
    // The bottom token gives Reduce something that is neither operand nor operator below the first
    // token.
    gCompiler.stack[gCompiler.depth++] = kTokBottom;
    gCompiler.extendedDepth = gCompiler.addInDepth = 0;

    uint32_t result = 0;
    // The limit and memory errors are thrown from deep in the parse. They must be caught here,
    // since the references already in the code have to be released before returning.
    TKCaught caught = TKCatch([&] { result = Run(skippedLead, singleRefCheck); });
    if (caught) result = caught.code;
    *errorOffset = 0;
    if (result == 0) {
        *codeLength = gCompiler.written;
        *flags = gCompiler.flags;
        return 0;
    }
    // Close the partial code and give back every record it holds.
    code[gCompiler.written] = kFMOpEnd;
    FMFormulaReleaseRefs(cell, code);
    // With the end opcode in front the buffer reads as empty code, so a caller that releases it as
    // well doesn't drop the same uses twice.
    code[0] = kFMOpEnd;
    *errorOffset = uint32_t(gCompiler.cursor - start);
    *codeLength = 0;
    *flags = 0;
    return result;
}
