// The edit-line scanner: tokens from the start of the text up to the cursor, the help topic at
// the cursor and the reference found there.
#include "core/formula/fmscan_internal.h"

#include "core/formula/fmaddress.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fmreftext.h"
#include "core/formula/fmsyntax.h"
#include "core/formula/fmwords.h"

#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tktext.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Finds the construct under the cursor by walking the text from its first byte, since quotes,
// braces and file parts earlier on decide how a later byte reads. FMScanFormulaText tells formula
// from label and returns the first token that touches the cursor. FMFormulaCodeAt maps it to a
// help topic, while FMRangeTextAtFor maps it to a position code and parses an operand as a
// reference. The state byte persists between calls.
uint8_t g_formulaState;

// A value or formula starts with one of # $ ( + - = @, a digit or the decimal character.
bool IsValueLead(char c)
{
    // strchr also matches the terminating NUL, so the extra test keeps empty text from counting as
    // a value.
    return std::strchr("#$(+-=@", c) ? c != '\0' : (c >= '0' && c <= '9') || c == FMDecimalChar();
}

size_t Next(const char* text, size_t at)
{
    const char* p = text + at;
    uint32_t n = TKStrAdvanceChar(&p, 1);
    // At least one byte is passed even when no character is counted, so the scanning loops cannot
    // stall.
    return at + (n ? n : 1);
}

bool EndsOperand(char c) { return FMIsFormulaDelimiter(c) || c == '(' || c == ')'; }

// Both ends count, so a cursor just behind a token still belongs to it: in "@SUM(" the name spans
// 1 to 4 and matches positions 1 to 4, but not 0, the "@" itself.
bool Contains(size_t start, size_t stop, size_t end) { return start <= end && end <= stop; }

FMScanToken ScanLabel(const char* text, size_t end)
{
    FMScanToken t{FMScanKind::kNone, 0, 0, 0, false};
    for (size_t p = 0; text[p] && p <= end;) {
        if (text[p] == '"') {
            p = Next(text, p);
            while (text[p] && text[p] != '"') p = Next(text, p);
            if (text[p]) ++p;
        } else if (text[p] == '{') {
            // The word ends at a space or "}", so in "{GOTO A1}" only positions 1 to 5 answer
            // kBraces. Braces inside quotes were skipped above.
            size_t start = p + 1, q = start;
            while (text[q] && text[q] != ' ' && text[q] != '}') q = Next(text, q);
            if (Contains(start, q, end)) return {FMScanKind::kBraces, start, q, 0, false};
            p = q;
        } else {
            p = Next(text, p);
        }
    }
    return t;
}

}  // namespace

void FMSetFormulaState(uint8_t state) { g_formulaState = state; }

FMScanToken FMScanFormulaText(const char* text, size_t end, uint32_t mode)
{
    size_t length = std::strlen(text);
    if (end >= length)
        end = length;
    else
        end = TKStrCharStart(text + end, text, 1);
    bool formula = IsValueLead(text[0]) || (g_formulaState & 0x70);
    if (!formula) return ScanLabel(text, end);

    // A place where a reference can be put in.
    if (mode == kFMScanReplaceByName && end == length && length) {
        // For "@SUM(" with the cursor at 5 the answer is an empty operand at 5, where the main
        // loop would find nothing.
        char last = text[length - 1];
        if (FMIsFormulaDelimiter(last) || last == ',' || last == '(')
            return {FMScanKind::kOperand, length, length, 0, true};
    }
    // With "." as the separator a lone dot separates, while the dots of a range stay inside.
    bool dotSeparator = FMArgSeparator() == '.';
    size_t p = 0;
    while (text[p] && p <= end) {
        char c = text[p];
        if (c == '@') {
            size_t start = p + 1, q = start;
            while (!EndsOperand(text[q])) q = Next(text, q);
            if (Contains(start, q, end)) return {FMScanKind::kFunctionName, start, q, 0, true};
            p = q;
        } else if (c == '"') {
            p = Next(text, p);
            while (text[p] && text[p] != '"') p = Next(text, p);
            if (text[p]) ++p;
        } else if (EndsOperand(c) && !(dotSeparator && c == '.' && text[p + 1] == '.') &&
                   !(c == '<' && text[p + 1] == '<')) {
            ++p;
        } else {
            size_t start = p, q = p, filePart = 0;
            if (c == '<' && text[p + 1] == '<') {
                // The file part runs through its ">>", so delimiters in the file name do not split
                // the operand: "<<F>>A1" gives filePart 5 and stop 7. Without ">>" it takes the
                // rest of the text.
                const char* close = std::strstr(text + p + 2, ">>");
                q = close ? size_t(close - text) + 2 : length;
                filePart = q - p;
            }
            while (text[q]) {
                if (dotSeparator && text[q] == '.') {
                    // In a formula "A1..B2" stays one operand from 0 to 6, while in "A1.B2" the
                    // first operand ends at 2.
                    if (text[q + 1] != '.') break;
                    while (text[q] == '.') ++q;
                    continue;
                }
                if (EndsOperand(text[q])) break;
                q = Next(text, q);
            }
            if (Contains(start, q, end)) return {FMScanKind::kOperand, start, q, filePart, true};
            p = q;
        }
    }
    return {FMScanKind::kNone, 0, 0, 0, true};
}

uint32_t FMFormulaCodeAt(const char* text, uint32_t position, uint32_t mode)
{
    FMScanToken t = FMScanFormulaText(text, position, mode);
    if (t.kind == FMScanKind::kFunctionName) {
        int32_t index = FMFunctionIndex(text + t.start, uint32_t(t.stop - t.start));
        return FMFunctionHelpTopic(index < 0 ? 0 : uint32_t(index) + 1);
    }
    if (t.kind == FMScanKind::kBraces) return kFMTopicBraces;
    // Tested after the token kinds, so a function name or braces keep their own topic even in help
    // mode.
    if (mode == kFMScanHelpMode) return kFMTopicHelpMode;
    return t.formula ? kFMTopicFormula : kFMTopicLabel;
}

uint32_t FMRangeTextAtFor(uint32_t mode, const char* text, uint32_t* position, uint32_t* length,
                          CMRefRecord* range, int* parse, size_t* filePart)
{
    size_t end = *position;
    size_t textLength = std::strlen(text);
    if (end > textLength) end = textLength;
    if (mode == kFMScanCycleAbsolute && (end == textLength || FMIsFormulaDelimiter(text[end]))) {
        // Back over delimiters to the end of the token before them.
        while (end > 0 && FMIsFormulaDelimiter(text[end - 1]) && text[end - 1] != '\0') --end;
    }
    FMScanToken t = FMScanFormulaText(text, end, mode);
    *parse = kCMParseNotAddress;
    *filePart = t.filePart;
    CMRefInit(range, 0);
    // The parse result, file part and range are set by now, but *length is still unwritten on
    // these three returns, so a caller must check the code before using it.
    if (t.kind == FMScanKind::kFunctionName) return kFMPosFunctionName;
    if (t.kind == FMScanKind::kBraces) return kFMPosBraces;
    if (t.kind != FMScanKind::kOperand) return kFMPosNothing;
    *position = uint32_t(t.start);
    *length = uint32_t(t.stop - t.start);

    // The cell pointer's file and sheet, unless a file part names a known link.
    CMCellAddr pointer = FMCurrentCell();
    int32_t sheet = int32_t(CMAddrSheet(pointer));
    int32_t file = CMSheetFileIndex(uint32_t(sheet));
    int16_t fileId = int16_t(file < 0 ? 0 : file);
    // The copy puts a NUL at the token's stop, so the parsers cannot run on into the text behind
    // it.
    std::string operand(text + t.start, t.stop - t.start);
    const char* cursor = operand.c_str();
    if (t.filePart) {
        char name[kCMFileNameMax + 1];
        const char* q = cursor;
        if (CMParseFileRef(name, &q) == 0) {
            struct Known {
                const char* name;
                int16_t link;
            } known{name, 0};
            CMLinkForEach(
                [](int16_t link, void* user) -> int32_t {
                    auto* k = static_cast<Known*>(user);
                    char text[kCMLinkNameRoom];
                    if (!CMLinkName(text, link) || std::strcmp(text, k->name) != 0) return 0;
                    k->link = link;
                    return 1;
                },
                &known, -1);
            // When no link matches, the cursor stays in front of "<<" and CMParseRef is given the
            // file part as well.
            if (known.link) {
                fileId = known.link;
                cursor = q;
            }
        }
    }
    const char* start = cursor;
    *parse = CMParseRef(&cursor, sheet, range, fileId);
    // A reference must use up the whole operand. The empty operand of the replace-by-name mode is
    // at its NUL from the start, and the second test keeps it from passing.
    bool whole = *cursor == '\0' && cursor != start;
    return (*parse == kCMParseRange || *parse == kCMParseCell) && whole ? kFMPosReference : kFMPosOperand;
}

uint32_t FMRangeTextAt(const char* text, uint32_t* position, uint32_t* length, CMRefRecord* range, int* parse)
{
    size_t filePart = 0;
    return FMRangeTextAtFor(0, text, position, length, range, parse, &filePart);
}
