// Texts mapped character by character between the widths of the code page: to full pitch, and
// the counterpart mapping to base letters.
#include "core/atfunc/attext.h"

#include "core/atfunc/attext_internal.h"
#include "framework/kernel/tktext.h"

namespace {

constexpr TKCodePage kStackCp = 1;
constexpr unsigned kFullPitchTable = 8;

// The text mapped; a result that passes 512 bytes ends at the last character that fits.
void ReplaceByMapped(int32_t count, const char* text, uint32_t mapping)
{
    char out[kATTextRoom];
    TKCopyMappedRecord r{text, -1, out, kATTextMost, mapping, kStackCp};
    uint16_t status = TKStrCopyMapped(&r);
    if (status != kTKTextDone && status != kTKTextCut) {
        ATReplaceArgsByErr(count);
        return;
    }
    out[r.targetSize] = '\0';
    ATReplaceArgsByText(count, out);
}

}  // namespace

void AtTextWidthMap4(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "s", kATCount16, &a)) return;
    // Only code pages with a full-pitch table map; the others give the text back.
    const uint8_t* table = nullptr;
    if (TKCharsetGetTable(kStackCp, kFullPitchTable, &table) != kTKTextDone) {
        ATReplaceArgsByErr(count);
        return;
    }
    table ? ReplaceByMapped(count, a.text[0], kTKMapFullPitch) : ATKeepFirstArg(count);
}

void AtTextWidthMap8(int32_t count)
{
    ATTextArgs a;
    if (ATTakeTextArgs(count, "s", kATCount16, &a)) ReplaceByMapped(count, a.text[0], kTKMapBaseLetters);
}
