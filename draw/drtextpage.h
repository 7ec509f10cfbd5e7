// The text page of a listing: lines of text, each with its text style, one line every 288
// units down the page; it prints itself through the printable trait, as many lines on each
// page as the room left allows, and its page views carry the lines of their page.
#pragma once

#include "framework/kernel/tkprintable.h"
#include "framework/kernel/tkviewdata.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kDRTextPageLineUnits = 288;  // from one line to the next, graphic units

struct DRTextLine {
    std::string text;
    uint16_t style;
};

class DRcTextPage final : public TKcSafeObj, public PRcPrintable {
public:
    explicit DRcTextPage(uint16_t mode);
    void* CastTo(TKClassId id) override;  // the printable part, then the object's

    // print-page: from the first call of a job, the lines from the next one that fit in the
    // available height (at least one), at the full available width; finished with the page
    // of the last line, or at once on the stop flag. The page view names its lines.
    uint16_t PrintPage(PRPageRequest* request, TKcViewData** pageView, TKcObject** printed) override;
    void StartWatching(TKcListenIface*) override {}  // nothing changes a listing under print
    void StopWatching(TKcListenIface*) override {}

    std::vector<DRTextLine> lines;
};

// The page view of a text page: the lines of its page, copied, since the page may be gone
// before the print tool draws them.
class DRcTextPageView final : public TKcViewData {
public:
    DRcTextPageView(const DRcTextPage* page, uint32_t first, uint32_t count);

    std::vector<DRTextLine> lines;
};

void DRTextPageReset(DRcTextPage* page);  // no lines
void DRTextPageAddLine(DRcTextPage* page, const char* text, uint16_t style);  // below the last
// The distance between two lines in the context's logical units (vertical mapping).
int32_t DRTextPageLineStep(WGLHCTX context);
