// The renderer's zero display and texts: the replacement of zero values with its alignment,
// the device forms of the replacement, the error and the not-available text, and record 647
// of the worksheet's stream that keeps the zero display.
#include "cellengine/ceformat.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shstream.h"

#include <cstring>

namespace {

enum : uint16_t { kTagZeroText = 647 };
constexpr uint32_t kDeviceTextBytes = 1540;
constexpr uint32_t kArchiveWholeDocument = 0x04000000;
constexpr uint32_t kDateAlignmentSaved = 961104;
constexpr uint32_t kMostZeroText = 0xFFFF;

uint16_t Mode(bool undo) { return undo ? kTKUndoMode : 0; }

// The alignment that a label prefix gives.
uint32_t PrefixAlignment(char c)
{
    switch (c) {
    case '\'':
        return 1;
    case '"':
        return 2;
    case '^':
        return 3;
    case '\\':
        return 5;
    default:
        return 4;
    }
}

bool IsPrefix(char c) { return c == '\'' || c == '"' || c == '^' || c == '\\'; }

// The cell engine's text of an error or not-available value. (Its string ids 0x000C0202 and
// 0x000C0201 hold the formula engine's @ERR and @NA keywords here.)
std::string ValueText(uint32_t kind)
{
    char buffer[8];
    CESpecialValueText(buffer, kind);
    return buffer;
}

}  // namespace

void SHCellRenderer::ZeroTextSet(const char* text, bool undo)
{
    uint16_t mode = Mode(undo);
    if (replaceZeros) *TKUndoSaveWord(&replaceZeros, mode) = 0;
    haveDevice = false;
    if (!text || !*text || std::strcmp(text, defaultZero) == 0) return;
    size_t length = std::strlen(text);
    auto* block = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(length + 1), 0,
                                                undo && !TKUndoIsSuspended() ? kTKCleanupUndo : 0));
    std::memcpy(block, text, length + 1);
    char* old = replacement;
    *TKUndoSaveWord(&replacement, mode) = block;
    if (old) TKUndoFree(old, mode);
    *TKUndoSaveWord(&replaceZeros, mode) = 1;
    uint32_t align = PrefixAlignment(text[0]);
    if (align != replacementAlign) *TKUndoSaveWord(&replacementAlign, mode) = align;
}

const char* SHCellRenderer::ZeroText() const
{
    if (!showZeros) return nullptr;
    return replaceZeros && replacement ? replacement : defaultZero;
}

const char* SHCellRenderer::TextVariant(uint32_t kind)
{
    switch (kind) {
    case 1:
        if (!haveDevice) {
            const char* text = replacement ? replacement : "";
            if (IsPrefix(text[0])) ++text;
            char converted[kDeviceTextBytes];
            TKStrToSecondCodePage(text, converted, sizeof converted);
            deviceReplacement = converted;
            haveDevice = true;
        }
        return deviceReplacement.c_str();
    case 2:
        if (!haveError) errorText = ValueText(kCEValueErr);
        haveError = true;
        return errorText.c_str();
    default:
        if (!haveNA) naText = ValueText(kCEValueNA);
        haveNA = true;
        return naText.c_str();
    }
}

void SHCellRenderer::ZeroTextSave(SHStream& s)
{
    s.Begin(kTagZeroText);
    s.PutU16(1);
    s.PutU16(uint16_t(showZeros));
    s.PutU16(uint16_t(replaceZeros));
    if (replaceZeros) {
        const char* text = replacement ? replacement : "";
        size_t length = std::strlen(text);
        s.PutU16(uint16_t(length));
        s.PutBytes(text, uint32_t(length + 1));
        s.PutU32(replacementAlign);
    }
    s.End();
}

void SHCellRenderer::ZeroTextLoad(SHStream& s, bool sheetInGroup)
{
    s.Begin(kTagZeroText);
    if ((s.flags & kArchiveWholeDocument) && sheetInGroup) {
        s.End();  // the group's settings stay as they are
        return;
    }
    s.GetU16();
    showZeros = uint32_t(int32_t(int16_t(s.GetU16())));
    replaceZeros = uint32_t(int32_t(int16_t(s.GetU16())));
    if (replaceZeros) {
        uint32_t length = s.GetU16();
        if (length && length <= kMostZeroText) {
            TKMemFree(replacement);
            replacement = static_cast<char*>(TKMemAlloc(kTKGeneralPool, length + 1, 0, 0));
            s.GetText(replacement, length + 1);  // a longer stored text is cut to its length
            if (s.date > kDateAlignmentSaved) replacementAlign = s.GetU32();
        }
    }
    s.End();
    haveDevice = false;
    if (replacement) TextVariant(1);
}
