// The sort command of a range object: the rows of its data range sorted by the document's
// numbered items as keys, below its header rows.
#include "cellengine/cedocnames.h"
#include "cellengine/cefolder.h"
#include "cellengine/cenames.h"
#include "cellengine/cerangecmd.h"
#include "cellengine/cereport.h"
#include "core/cellmgr/cmsort.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kHeaderFlagWord = 3, kHeaderRowsWord = 4, kKeyCountWord = 5;

void Report(uint32_t rc)
{
    if (rc) CEReportError(rc);
}

// The extent of a resolvable holder, normalised; 0x800cc12b when it does not resolve.
void ExtentOf(CEcRefHolder* holder, uint16_t out[6])
{
    if (!CERefHolderIsResolvable(holder)) CEReportError(kCMSortErrNotTarget);
    Report(holder->GetExtent(out, kRGFlagNormalised));
}

}  // namespace

void RGRangeSort(RGcRange* range)
{
    CLcFolder* doc = range->document;
    if (!doc) CEReportError(kCMRefErrNotLoaded);
    uint16_t data[6];
    ExtentOf(&range->holder, data);
    if (data[0] == data[3] && data[1] == data[4]) {
        // One cell stands for the document's current data range, when it has one.
        char text[kCENameRoom];
        CEReservedNameText(kCEReservedDataRange, text);
        CEcRefHolder current;
        if (!CERefHolderParseRef(&current, text, doc->record)) return;
        ExtentOf(&current, data);
    }
    const uint32_t count = doc->words[kKeyCountWord];
    if (!count) return;
    std::vector<uint8_t> keys;
    for (uint32_t i = 0; i < count; ++i) {
        char text[kCENameRoom];
        CENumberedItemName(i, text);
        CEcRefHolder key;
        if (!CERefHolderParseRef(&key, text, doc->record)) CEReportError(kCEErrNoSortKey);
        uint16_t k[6];
        ExtentOf(&key, k);
        if (k[0] < data[0] || k[0] > data[3] || k[2] < data[2] || k[2] > data[5])
            CEReportError(kCEErrKeyOutside);
        const bool descending = (doc->sheetFlags[i / 32] >> (i % 32)) & 1;
        keys.push_back(uint8_t(k[0]));
        keys.push_back(descending ? kCMSortDescending : 0);
    }
    uint16_t whole[6];
    std::copy(data, data + 6, whole);
    if (doc->words[kHeaderFlagWord]) {
        const int32_t header = int32_t(doc->words[kHeaderRowsWord]);
        if (header < 1 || data[1] + header > data[4]) CEReportError(kCEErrHeaderRows);
        data[1] = uint16_t(data[1] + header);
    }
    CMRefRecord rows;
    CERangeFromExtent(doc->record, data, &rows);
    const uint8_t* entries = keys.data();
    Report(CMDataSort(&rows, &entries, count));
    char text[kCENameRoom];
    CEReservedNameText(kCEReservedDataRange, text);
    CMRefRecord current;
    CEDocDefineRangeName(doc, text, CERangeFromExtent(doc->record, whole, &current));
}
