// The %DesignerFrame property handler over the designer frames of each worksheet the range
// spans.
#include "draw/drdesignerframeprops.h"

#include "draw/drdesignerframe.h"
#include "draw/drframepaint.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeborder.h"
#include "sheet/range/shrangeextent.h"

namespace {

// Reads and sets the frame's visibility, style and colour for a range that may span several
// worksheets. DRRangeFrameProperty sorts out the id and mode; Read then merges the frames' values
// into one, while Set either replaces the frames or changes one value on each sheet through
// SetValue. Each pass visits the sheets with SHForEachFrameSheet, which hands over the range's
// block on that sheet.
constexpr int32_t kNoFrameColour = 239;

void SetNumber(TKValue* value, int32_t number, uint8_t type, bool mixed)
{
    TKValueClear(value);
    TKValueSet(value, uint32_t(number), type);
    // Assigned rather than added to, so a mixed mark from an earlier use of the value does not
    // stay.
    value->flags = mixed ? kTKValMixed : 0;
}

void Read(TDcRange* range, TKValue* value, uint32_t id)
{
    int32_t style = 0, colour = kNoFrameColour;
    bool found = false, mixed = false, first = true;
    SHForEachFrameSheet(range, [&](SHcMVDS* ws, const uint16_t block[6]) {
        const bool here = SHFindDesignerFrame(range, ws, block) != nullptr;
        if (here) {
            int32_t s = 0, c = 0;
            SHReadDesignerFrame(range, ws, block, &s, &c);
            // The first frame found supplies the answer, and a later one that differs only marks
            // it: styles 1 and 3 on two sheets read as 1, mixed. A difference in colour marks the
            // style as mixed too.
            if (!found) {
                style = s;
                colour = c;
                mixed = !first;
                found = true;
            } else if (s != style || c != colour) {
                mixed = true;
            }
        }
        first = false;
    });
    // Visibility follows from the style, so a frame of style 0 reads as not shown.
    if (id == kSHPropShowDesignerFrame)
        SetNumber(value, style != 0 ? 1 : 0, kTKValBool, false);
    else
        SetNumber(value, id == kSHPropDesignerFrameStyle ? style : colour, kTKValLong, mixed);
}

// The style (or the colour) of each worksheet's frame; a worksheet without one gets a frame
// given the value and 0 for the other.
void SetValue(TDcRange* range, bool styleValue, int32_t v)
{
    // The styling call writes both values, so the untouched one is read first: setting style 4 on
    // a frame with style 1 and colour 239 gives 4 and 239. A failed creation skips that sheet
    // only, as the return leaves just the lambda.
    SHForEachFrameSheet(range, [&](SHcMVDS* ws, const uint16_t block[6]) {
        int32_t style = 0, colour = 0;
        if (SHFindDesignerFrame(range, ws, block)) {
            SHReadDesignerFrame(range, ws, block, &style, &colour);
        } else if (!SHCreateDesignerFrame(range, ws)) {
            return;
        }
        (styleValue ? style : colour) = v;
        SHStyleDesignerFrame(range, ws, block, style, colour);
    });
}

void Set(TDcRange* range, TKValue* value, uint32_t id)
{
    SHcMVDS* owner = SHRangeOwnerSheet(range);
    if (owner && SHDocumentReadOnly(owner)) TKReportError(kSHErrReadOnly, nullptr, nullptr, nullptr, 0, 0);
    const int32_t v = TKValueLong(value);
    if (id == kSHPropShowDesignerFrame) {
        // Old frames go first even when showing, so each sheet gets a fresh frame instead of a
        // second one over the first. Style and colour start anew with it, hence the two notices
        // below.
        SHForEachFrameSheet(
            range, [&](SHcMVDS* ws, const uint16_t block[6]) { SHRemoveDesignerFrame(range, ws, block); });
        if (!v) return;
        SHForEachFrameSheet(range, [&](SHcMVDS* ws, const uint16_t*) { SHCreateDesignerFrame(range, ws); });
        VRDNotifyPropertyChanged(kSHPropDesignerFrameStyle);
        VRDNotifyPropertyChanged(kSHPropDesignerFrameColor);
        return;
    }
    // Sixteen border styles have a painter; 0 is none.
    if (id == kSHPropDesignerFrameStyle && (v < 0 || v > kDRFrameStyleCount))
        TKReportError(kTKErrOutOfBounds, nullptr, nullptr, nullptr, 0, 0);
    SetValue(range, id == kSHPropDesignerFrameStyle, v);
}

}  // namespace

void DRRangeFrameProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode)
{
    // The ids are tested as a span, so the visibility id must lie between those of style and
    // colour to be handled. Modes other than get and set do nothing.
    if (id < kSHPropDesignerFrameStyle || id > kSHPropDesignerFrameColor) return;
    if (mode == kSHModeGet) Read(range, value, id);
    if (mode == kSHModeSet) Set(range, value, id);
}
