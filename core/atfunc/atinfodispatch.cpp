// The entries of the cell information @functions and the dispatch of their keyword to its
// handler.
#include "core/atfunc/atinfo.h"

#include "core/atfunc/atinfo_internal.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmwords.h"
#include "framework/kernel/tkresource.h"
#include "resources/stringids.h"

#include <cstring>

// Brings the entries down to AtInfoDispatch with a keyword on top of the stack and a cell address.
// AtCellInfo takes the current cell, AtRangeInfo the first cell of the reference that lies above
// the keyword, and the fixed-keyword entries build the stack that AtRangeInfo expects. The
// dispatch leaves the keyword's index, or -1 for none, in this variable, which handlers of several
// keywords read during their call.
int32_t gATInfoKeyword = -1;

namespace {

// clang-format off
constexpr ATInfoHandler kHandlers[44] = {
    AtInfoRangeProperty, AtInfoAddress,       AtInfoRangeProperty, AtInfoRangeProperty,  // 0
    AtInfoRangeProperty, AtInfoRangeProperty, AtInfoColumn,        AtInfoFormatBit,      // 4
    AtInfoContents,      AtInfoAddress,       AtInfoCellType,      AtInfoFileDate,       // 8
    AtInfoFileName,      AtInfoRangeProperty, AtInfoRangeProperty, AtInfoFormatText,     // 12
    AtInfoCellType,      AtInfoRangeProperty, AtInfoRangeProperty, AtInfoRangeProperty,  // 16
    AtInfoRangeProperty, AtInfoRangeProperty, AtInfoRangeProperty, AtInfoFormatBit,      // 20
    AtInfoRangeProperty, AtInfoRangeProperty, AtInfoPrefix,        AtInfoRangeProperty,  // 24
    AtInfoRangeProperty, AtInfoRangeProperty, AtInfoRangeProperty, AtInfoRow,            // 28
    AtInfoSheet,         AtInfoSheetName,     AtInfoRangeProperty, AtInfoRangeProperty,  // 32
    AtInfoRangeProperty, AtInfoValueKind,     AtInfoCellType,      AtInfoCellType,       // 36
    AtInfoRangeProperty, AtInfoRangeProperty, AtInfoRangeProperty, AtInfoRangeProperty,  // 40
};
// clang-format on

// The keyword of a fixed-keyword function pushed under its reference, then as AtRangeInfo.
void RangeInfoFixed(int32_t count, int32_t keyword)
{
    if (count != 1 || !FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint16_t size = 0;
    // The loaded word goes back through the lookup in AtInfoDispatch, so the string at this offset
    // must be the word of the same index: the one at kStrInfoKeywords + 31 must be found as 31
    // again for the row.
    const char* text = TKLoadString(kStrInfoKeywords + uint32_t(keyword), &size);
    if (!text || !FMNStackRoom()) {
        TKResourceRelease(text);
        NStackDropPushErr(1);
        return;
    }
    FMNStackPushString(text);
    TKResourceRelease(text);
    // AtRangeInfo takes the reference from the top and the keyword from below it, but the keyword
    // was pushed last.
    NStackSwap();
    AtRangeInfo(2);
}

}  // namespace

void AtInfoDispatch(CMCellAddr cell)
{
    const char* keyword = FMNStackStringAt(0);
    gATInfoKeyword = keyword ? FMWordIndex(kFMWordsInfo, keyword, uint32_t(std::strlen(keyword))) : -1;
    // Dropped only after the lookup has read the text, and before the handler runs, so that the
    // result takes the keyword's place.
    FMNStackDrop();
    if (gATInfoKeyword < 0 || gATInfoKeyword >= int32_t(std::size(kHandlers))) {
        FMNStackPushErr();
        return;
    }
    kHandlers[gATInfoKeyword](cell);
}

void AtCellInfo(int32_t count)
{
    if (count != 1 || !FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!NStackArgToString()) return;
    AtInfoDispatch(FMCurrentCell());
}

void AtRangeInfo(int32_t count)
{
    if (count != 2 || FMNStackDepth() < 2) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!NStackCheckPatI()) return;
    const CMRefRecord* r = CMRefGet(FMNStackAt(0)->ref);
    CMRefRecord range;
    if (!r || CMRefIsUnresolved(r) || CMRefResolve(r, &range, 0)) {
        NStackDropPushErr(2);
        return;
    }
    // The resolved range is held in a local record, so the reference can go; that brings the
    // keyword to the top, where the dispatch reads it.
    FMNStackDrop();
    AtInfoDispatch(range.first);
}

void AtSheetOfRange(int32_t count) { RangeInfoFixed(count, kATKeywordSheet); }
void AtColumnOfRange(int32_t count) { RangeInfoFixed(count, kATKeywordColumn); }
void AtRowOfRange(int32_t count) { RangeInfoFixed(count, kATKeywordRow); }
