// Cells as fields of characters for text output: the layout's text padded to its field by its
// alignment, and a cell's text made into such a field with its number moved one place left
// or turned into asterisks when it does not fit.
#include "framework/kernel/tktext.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shstylelayer.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kForceMask = 0xFFFF227F;
constexpr uint32_t kGeneral = 0x71;

// SHPadAligned: the layout's last text in a field of last - first characters.
std::string PadAligned(WGLHLAYOUT layout, int32_t first, int32_t last)
{
    int32_t width = last - first;
    WGLRUNINFO run{};
    // A width of zero or less gives an empty text, and a layout without a run to ask gives a field
    // of blanks.
    if (width <= 0 || WGLGetRunInfo(layout, -1, &run) != kWglOk)
        return std::string(size_t(std::max(width, 0)), ' ');
    std::string text(run.text, size_t(run.length));
    // The run's length is in bytes while the field counts characters, so the characters are
    // counted separately.
    TKCharCountRecord count{text.c_str(), int32_t(text.size()), 0, 1};
    TKStrCharCount(&count);
    int32_t chars = int32_t(count.count);
    if (chars > width) {
        uint32_t bytes = 0;
        // The cut is made at the byte length of the first width characters, so a character of
        // several bytes is not split.
        TKStrByteLen(text.c_str(), width, &bytes, 1);
        text.resize(bytes);
        chars = width;
    }
    // Alignment 3 centres with an odd blank on the right: 5 characters in 8 leave 3 blanks, 1
    // before and 2 after. Alignment 2 puts all blanks before the text, any other value puts them
    // after it.
    int32_t room = width - chars, before = 0;
    if (run.align == 3)
        before = room / 2;
    else if (run.align == 2)
        before = room;
    return std::string(size_t(before), ' ') + text + std::string(size_t(room - before), ' ');
}

}  // namespace

void SHCellRenderer::LayoutFixedWidth(uint32_t r, uint32_t column, int64_t code, const char* font,
                                      int32_t first, int32_t last, bool sheetFormat, WGLHCTX output,
                                      std::string* out)
{
    std::string blank(size_t(std::max(0, last - first)), ' ');
    *out = blank;
    // Created at the first call and kept in the renderer; each cell then sets it up anew.
    if (!fixedLayout) fixedLayout = WGLCreateLayout(output, 0);
    WGLInitLayout(fixedLayout, 0, 0, 0, output);
    WSMHANDLE manager = WGLGetStyleMgr(output);
    PrepareBand(r, column, column, currentSheet);
    uint32_t cellCode = 0, style = 0;
    CECellValue value{};
    CellDisplayData(column, r, &cellCode, &style, &value);
    // An empty cell leaves the blanks already stored in *out. bandValid is cleared on this way out
    // as well, because the band was prepared for this one cell.
    if (nonEmpty == 0) {
        bandValid = false;
        return;
    }
    // sheetFormat overrides the given code with the sheet's default; otherwise a code of -1 leaves
    // the cell's own format in force.
    int64_t forced =
        sheetFormat ? int64_t(formatLayer ? formatLayer->SheetDefaultCode(currentSheet) : kGeneral) : code;
    WSMID styled = 0;
    if (font) {
        // The font goes into a style derived from the cell's; it is subscribed to here and must be
        // given back at the end.
        styled = WSMID(style);
        WSMElemSet(manager, &styled, kWsmFace, reinterpret_cast<intptr_t>(font), 0);
        WSMSubscribe(manager, styled, 1);
        forcedStyle_ = styled;
    }
    if (forced != -1 && formatLayer) {
        auto* own = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(formatLayer, currentSheet, column, r));
        // The change is worked out on local copies, so the format stored in the cell is not
        // touched.
        uint32_t ownCode = own->FormatCode(), index = own->StyleIndex();
        SHFormatChange change{kForceMask, uint32_t(forced), kGeneral, 0};
        SHFormatChangeContent(formatLayer, change, &ownCode, &index);
        forcedCode_ = SHEffectiveFormat(ownCode, formatLayer->StyleCode(index),
                                        formatLayer->SheetDefaultCode(currentSheet));
        forcedFormat_ = true;
    }
    WGLSetLayoutStyle(fixedLayout, forcedStyle_ ? forcedStyle_ : style);
    // At least 1, so the rectangle keeps a width even when the layout reports none.
    int32_t w = std::max(1, WGLGetLayoutCharWidth(fixedLayout, 0));
    WGLRECT rect{w * first, 0, w * last + 4, 0x3FFFFFFF};
    bool laid = false;
    if (first < last) {
        // Set just around LayoutCell, so that other layouts of the renderer do not take the cell
        // for a field.
        fixedWidth = uint32_t(last - first);
        laid = LayoutCell(column, r, rect, fixedLayout);
        fixedWidth = 0;
    }
    if (laid) {
        std::string padded = PadAligned(fixedLayout, first, last);
        // The formula flag is masked out so that a formula's text result is treated like a typed
        // text.
        uint8_t kind = value.kind & ~kCEValueFromFormula;
        char end = padded.empty() ? ' ' : padded.back();
        if (kind == kCEValueString || end == ' ' || end == '%' || end == ')' || end == '*') {
            *out = padded;
        } else {
            // The field's last place stays blank: the number moves one place to the left.
            std::string second = !padded.empty() && padded[0] == ' '
                                     ? padded.substr(1)
                                     : std::string(size_t(last - first - 1), '*');
            *out = second + (second.empty() || second[0] != '*' ? ' ' : '*');
        }
    }
    // The forced format and style live in the renderer, so they must be cleared before another
    // cell is drawn.
    forcedFormat_ = false;
    forcedStyle_ = 0;
    ForgetLaidStyles();
    // Given back last, when neither forcedStyle_ nor the remembered laid styles can still refer to
    // it.
    if (styled) WSMUnsubscribe(manager, styled, 1);
    bandValid = false;
}
