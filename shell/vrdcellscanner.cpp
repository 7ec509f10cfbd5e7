// The cell scanner: nearest numbers, blocks bridged over short gaps, and the formulas built from
// a template and written into the target cells.
#include "shell/vrdcellscanner.h"

#include "shell/base/vrdlanguage.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktextsearch.h"

#include <string>

namespace {

constexpr TKCodePage kUiCodePage = 1;

const PREFScanServices* gServices = nullptr;

uint32_t ClassAt(PREFScanner* s, uint16_t column, uint16_t row, uint16_t sheet)
{
    const uint16_t cell[3] = {column, row, sheet};
    return gServices->cellClass(s->range, cell);
}

// Along a row (axis 0, the column moves) or a column (axis 1, the row moves).
uint32_t ClassAlong(PREFScanner* s, const uint16_t cell[3], int axis, uint16_t at)
{
    return axis == 0 ? ClassAt(s, at, cell[1], cell[2]) : ClassAt(s, cell[0], at, cell[2]);
}

uint32_t NearestNumber(PREFScanner* s, uint16_t cell[3], int axis)
{
    if (!gServices) return 0;
    for (uint32_t at = cell[axis]; at-- > 0;) {
        if (ClassAlong(s, cell, axis, uint16_t(at)) == kPREFScanNumber) {
            cell[axis] = uint16_t(at);
            return 1;
        }
    }
    return 0;
}

uint16_t BlockStart(PREFScanner* s, const uint16_t cell[3], int axis)
{
    const uint32_t bridge = s->gap > 1 ? uint32_t(s->gap - 1) : 0;
    uint32_t at = cell[axis];
    while (at > 0) {
        const uint32_t before = at - 1;
        const uint32_t kind = ClassAlong(s, cell, axis, uint16_t(before));
        if (kind == kPREFScanNumber) {
            at = before;
            continue;
        }
        if (kind == kPREFScanLabel) return uint16_t(at);
        // A blank: a number within the gap bridges it, a label first bounds the block there.
        bool bridged = false;
        for (uint32_t n = 1; n <= bridge && n <= before; ++n) {
            const uint32_t further = before - n;
            const uint32_t k = ClassAlong(s, cell, axis, uint16_t(further));
            if (k == kPREFScanNumber) {
                at = further;
                bridged = true;
                break;
            }
            if (k == kPREFScanLabel) return uint16_t(further + 1);
        }
        if (!bridged) return uint16_t(at);
    }
    return 0;
}

std::string Kept(const char* text)
{
    std::string out = text ? text : "";
    if (text) TKResourceRelease(text);
    return out;
}

// A text of the cell engine's, or of the application tool's resources.
std::string Text(uint32_t id) { return Kept(TKLoadString(id, nullptr)); }

std::string ApplicationText(uint32_t id)
{
    return Kept(TKLoadStringFrom(TKLoadLanguageModule("VR", true, nullptr), id, nullptr));
}

// The template with every placeholder replaced by the range text; false when it exceeds the
// formula room.
bool BuildFormula(const char* formula, const std::string& rangeText, std::string* out)
{
    const std::string token = ApplicationText(kPREFStrPlaceholder);
    const std::string source = formula;
    out->clear();
    size_t from = 0;
    for (size_t at; !token.empty() && (at = source.find(token, from)) != std::string::npos;
         from = at + token.size())
        *out += source.substr(from, at - from) + rangeText;
    *out += source.substr(from);
    return out->size() < kPREFScanFormulaRoom;
}

struct Fill {
    PREFScanner* scanner;
    uint32_t changed = 0;
};

// One target with its source corners; the sum adjustment rewrites the corners for the targets
// that follow.
void FillCell(Fill& f, const uint16_t target[3], uint16_t first[3], uint16_t last[3])
{
    PREFScanner* s = f.scanner;
    if (s->sumFlag) {
        s->sumFlag = 0;
        gServices->adjustSum(s->range, first, last);
    }
    if (gServices->isProtected(s->range, target)) return;
    char a[256], b[256];
    if (!gServices->addressText(s->range, first, a, sizeof a) ||
        !gServices->addressText(s->range, last, b, sizeof b))
        return;
    std::string text;
    if (!BuildFormula(s->formula, std::string(a) + ".." + b, &text)) return;
    bool formatChanged = false;
    if (gServices->storeFormula(s->range, target, text.c_str(), s->format == kPREFScanAutoFormat,
                                &formatChanged) &&
        formatChanged)
        f.changed = 1;
}

// The targets along the block's last line across axis `along` (0: a row of columns, 1: a column
// of rows); the sources run across the other axis before the targets.
void FillLines(Fill& f, const uint16_t e[6], int along, uint32_t fixed)
{
    PREFScanner* s = f.scanner;
    const int across = 1 - along;
    const uint16_t sheet = e[2];
    const uint16_t targetLine = e[3 + across];
    uint32_t lineFirst = 0, lineLast = 0;
    uint32_t from = e[along];
    if (fixed) {
        if (targetLine == e[across]) return;  // no line before the targets
        lineFirst = e[across];
        lineLast = targetLine - 1u;
    } else {
        for (; from <= e[3 + along]; ++from) {
            uint16_t cell[3] = {0, 0, sheet};
            cell[along] = uint16_t(from);
            cell[across] = targetLine;
            if (NearestNumber(s, cell, across)) {
                lineLast = cell[across];
                lineFirst = BlockStart(s, cell, across);
                break;
            }
        }
    }
    for (uint32_t at = from; at <= e[3 + along]; ++at) {
        uint16_t target[3] = {0, 0, sheet}, first[3] = {0, 0, sheet}, last[3] = {0, 0, sheet};
        target[along] = first[along] = last[along] = uint16_t(at);
        target[across] = targetLine;
        first[across] = uint16_t(lineFirst);
        last[across] = uint16_t(lineLast);
        FillCell(f, target, first, last);
        lineFirst = first[across];
        lineLast = last[across];
    }
}

}  // namespace

std::string PREFScanSumFormula()
{
    return "@" + Text(kPREFStrSumName) + Text(kPREFStrSumOpening) + ApplicationText(kPREFStrPlaceholder) +
           ")";
}

void PREFSetScanServices(const PREFScanServices* services) { gServices = services; }

PREFScanner* PREFScanInit(PREFScanner* scanner, TDcRange* range)
{
    scanner->range = range;
    return scanner;
}

uint32_t PREFScanNumberLeft(PREFScanner* scanner, uint16_t cell[3])
{
    return NearestNumber(scanner, cell, 0);
}

uint32_t PREFScanNumberAbove(PREFScanner* scanner, uint16_t cell[3])
{
    return NearestNumber(scanner, cell, 1);
}

uint16_t PREFScanBlockStartLeft(PREFScanner* scanner, const uint16_t cell[3])
{
    return gServices ? BlockStart(scanner, cell, 0) : cell[0];
}

uint16_t PREFScanBlockStartUp(PREFScanner* scanner, const uint16_t cell[3])
{
    return gServices ? BlockStart(scanner, cell, 1) : cell[1];
}

uint32_t PREFScanFillBlock(PREFScanner* scanner, const uint16_t block[6], uint32_t direction, uint32_t fixed)
{
    if (!gServices) return 0;
    Fill f{scanner};
    if (scanner->formula && (direction == 0 || direction == 1)) {
        const std::string sum = "@" + Text(kPREFStrSumName) + Text(kPREFStrSumOpening);
        const char* cursor = scanner->formula;
        scanner->sumFlag =
            TKStrFind(&cursor, -1, sum.c_str(), -1, kTKFoldKeepAccents, kUiCodePage) == kTKTextDone ? 1 : 0;
        // Direction 0 sums under columns: the targets run along the last row.
        FillLines(f, block, direction == 0 ? 0 : 1, fixed);
    }
    if (scanner->format != kPREFScanAutoFormat) {
        gServices->applyFormat(scanner->range, block, uint32_t(scanner->format));
        f.changed = 1;
    }
    if (f.changed) gServices->refresh(scanner->range, block);
    return f.changed;
}

void PREFScanDone(PREFScanner* scanner, uint32_t flags)
{
    if (flags & 1) TKMemFree(scanner);
}
