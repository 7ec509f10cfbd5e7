// Label prefixes: the prefix a label is shown with and the alignment a typed prefix sets.
#include "cellengine/celabel.h"

#include "cellengine/ceparse.h"
#include "cellengine/cesheet.h"

#include <cstring>

namespace {

// Translates between the alignment stored in a cell's style and the one character that leads a
// label's text. One function reads the style and puts the character in front, the other takes a
// character and writes the style. Both turn the cell's file number into an open document and go
// through the worksheet services; without either, the first falls back to the general alignment
// and the second writes nothing.
const CEDocument* DocOf(const CEFileCellAddr& cell) { return CEFindFileByNumber(int16_t(cell.fileId)); }

// A count of strlen bytes, taken from the second character on, includes the terminator.
void DropFirst(char* text) { std::memmove(text, text + 1, std::strlen(text)); }

}  // namespace

bool CELabelWithPrefix(const CEFileCellAddr& cell, char* text, uint32_t room)
{
    if (text[0] == '|') return true;
    const CESheetServices* s = CEGetSheetServices();
    const CEDocument* doc = DocOf(cell);
    uint32_t bits = 0;
    uint32_t alignment =
        s && s->cellAlignment && doc ? s->cellAlignment(doc, cell.address, &bits) : kCEAlignGeneral;
    // The bar bit outranks the alignment, and general, left and barred alignment share the
    // apostrophe.
    char prefix = (bits & kCEStyleBar)          ? '|'
                  : alignment == kCEAlignRight  ? '"'
                  : alignment == kCEAlignCentre ? '^'
                  : alignment == kCEAlignRepeat ? '\\'
                                                : '\'';
    size_t length = std::strlen(text);
    // Two more bytes are needed, for the prefix and the terminator: "abc" fits room 5 but not 4,
    // and is then left unchanged.
    if (length + 2 > room) return false;
    std::memmove(text + 1, text, length + 1);
    text[0] = prefix;
    return true;
}

uint32_t CESetAlignmentFromPrefix(const CEFileCellAddr& cell, char* text, bool prefixGiven, char prefix,
                                  bool checkNext)
{
    char* rest = text;
    if (!prefixGiven) {
        if (!CELabelPrefixTest(text)) return 0;
        prefix = *rest++;
    }
    const CESheetServices* s = CEGetSheetServices();
    const CEDocument* doc = DocOf(cell);
    if (!doc || !s || !s->cellAlignment || !s->setCellAlignment) return 0;
    uint32_t bits = 0;
    uint32_t present = s->cellAlignment(doc, cell.address, &bits);
    uint32_t alignment = present, newBits = bits;
    switch (prefix) {
    case '"':
        alignment = kCEAlignRight;
        break;
    case '\'':
        // An apostrophe turns general, left and repeat into left but keeps right, centre and
        // barred.
        alignment =
            present == 1 || present == kCEAlignRight || present == kCEAlignCentre || present == kCEAlignBarred
                ? present
                : kCEAlignLeft;
        break;
    case '\\':
        alignment = kCEAlignRepeat;
        break;
    case '^':
        alignment = kCEAlignCentre;
        break;
    case '|':
        alignment = kCEAlignGeneral;
        newBits |= kCEStyleBar | (rest[0] == ':' && rest[1] == ':' ? kCEStyleBarColons : 0);
        break;
    default:
        return 0;
    }
    if (checkNext && prefix != '|') {
        if (rest[0] == '|' && s->cellFormatCode && (s->cellFormatCode(doc, cell.address) & 0x1000)) {
            alignment = kCEAlignBarred;
            DropFirst(rest);
        } else if ((prefix == '^' || prefix == '"') && rest[0] == prefix) {
            DropFirst(rest);
        }
    }
    // A prefix from the text that changes nothing writes no style; a given prefix is written even
    // then.
    if (!prefixGiven && alignment == present && newBits == bits) return 0;
    s->setCellAlignment(doc, cell.address, alignment, newBits);
    return 1;
}
