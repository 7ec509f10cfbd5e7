// Sizes of the display database in graphic units, and in the stream.
#include "sheet/model/shunits.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "udf/ufwidth.h"

namespace {

// Converts sizes between characters, font points, device pixels and stored archive values. Most
// results pass through SHCharsToUnits or a pair of WGLMapGRULogRel calls, which snaps them to
// whole pixels of the given context.
constexpr int32_t kCharHundredths = 1740;
constexpr uint32_t kToLogicalY = 9;
constexpr uint32_t kFromLogicalY = 10;
constexpr uint32_t kDateNewUnits = 971021;  // archives up to this date keep sizes x 128 / 10

bool OldUnits(const SHStream& s) { return s.OldForm(); }

}  // namespace

int32_t SHCharsToUnits(WGLHCTX context, int32_t chars)
{
    // Multiplied before dividing to keep the fraction: 255 characters give 443700 / 100 = 4437
    // units.
    int32_t units = chars * kCharHundredths / 100;
    return WGLMapGRULogRel(context, WGLMapGRULogRel(context, units, kToLogicalY), kFromLogicalY);
}

int32_t SHClampToMaxWidth(WGLHCTX context, int32_t size)
{
    int32_t most = SHCharsToUnits(context, int32_t(kSHMaxChars));
    return size < most ? size : most;
}

int32_t SHFontSizeToUnits(WGLHCTX context, int32_t points)
{
    return SHCharsToUnits(context, int32_t(CEColumnWidthChars(points < 0 ? 0 : uint32_t(points))));
}

int32_t SHDefaultTextHeight(WSMHANDLE manager, WSMID style)
{
    WGLHCTX sys = WGLGetSysContext(manager);
    WSMTEXTATTRS attrs{};
    // The measuring call takes no style, so the style has to be applied first.
    WSMApplyTextID(manager, style, &attrs);
    int32_t width = 0, height = 0, line = 0;
    WGLGetTextDimensions(sys, "", 0, 0, &width, &height, &line);
    return WGLMapGRULogRel(sys, line, kFromLogicalY);
}

int32_t SHFontRowHeight(WGLHCTX context, WSMHANDLE manager, WSMID style)
{
    int32_t line = SHDefaultTextHeight(manager, style);
    // Whole pixels of the context, rounded up so that the line still fits.
    int32_t pixels = WGLMapGRULogRel(context, line, kToLogicalY);
    int32_t height = WGLMapGRULogRel(context, pixels, kFromLogicalY);
    // With 15 units to a pixel, a line of 200 maps to 13 pixels or 195 units, too low, so 14
    // pixels or 210 are taken.
    if (height < line) height = WGLMapGRULogRel(context, pixels + 1, kFromLogicalY);
    return SHClampToMaxWidth(context, height);
}

int32_t SHSizeToStream(int32_t size, const SHStream& s)
{
    return OldUnits(s) ? int32_t(int64_t(size) * 128 / 10) : size;
}

int32_t SHSizeFromStream(int32_t stored, const SHStream& s)
{
    // Adding 64 before the shift rounds to nearest: 17 is stored as 217 and comes back as 2234 >>
    // 7 = 17. The 64-bit product cannot overflow before the range check.
    const int64_t size = OldUnits(s) || s.date <= kDateNewUnits ? (int64_t(stored) * 10 + 64) >> 7 : stored;
    if (stored < 0 || size > kSHMaxStreamSize) TKThrow(kTKErrReadFailed);
    return int32_t(size);
}
