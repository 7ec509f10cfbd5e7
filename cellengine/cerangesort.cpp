// The sort commands of a range object: the rows of its data range sorted by the document's
// numbered items as keys, below its header rows; or exactly its own rows.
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

// The keys of the document's numbered items, two bytes each (column, direction); each key's
// column and first sheet must lie within the data range.
std::vector<uint8_t> SortKeys(CLcFolder* doc, const uint16_t data[6])
{
    std::vector<uint8_t> keys;
    for (uint32_t i = 0; i < doc->words[kKeyCountWord]; ++i) {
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
    return keys;
}

void SortRows(CLcFolder* doc, const uint16_t rows[6], const std::vector<uint8_t>& keys)
{
    CMRefRecord block;
    CERangeFromExtent(doc->record, rows, &block);
    const uint8_t* entries = keys.data();
    Report(CMDataSort(&block, &entries, uint32_t(keys.size() / 2)));
}

CLcFolder* DocumentOf(RGcRange* range)
{
    if (!range->document) CEReportError(kCMRefErrNotLoaded);
    return range->document;
}

}  // namespace

void RGRangeSort(RGcRange* range)
{
    CLcFolder* doc = DocumentOf(range);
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
    if (!doc->words[kKeyCountWord]) return;
    const std::vector<uint8_t> keys = SortKeys(doc, data);
    uint16_t whole[6];
    std::copy(data, data + 6, whole);
    if (doc->words[kHeaderFlagWord]) {
        const int32_t header = int32_t(doc->words[kHeaderRowsWord]);
        if (header < 1 || data[1] + header > data[4]) CEReportError(kCEErrHeaderRows);
        data[1] = uint16_t(data[1] + header);
    }
    SortRows(doc, data, keys);
    char text[kCENameRoom];
    CEReservedNameText(kCEReservedDataRange, text);
    CMRefRecord current;
    CEDocDefineRangeName(doc, text, CERangeFromExtent(doc->record, whole, &current));
}

void RGRangeSortRows(RGcRange* range)
{
    CLcFolder* doc = DocumentOf(range);
    uint16_t rows[6];
    ExtentOf(&range->holder, rows);
    if (!doc->words[kKeyCountWord]) return;
    SortRows(doc, rows, SortKeys(doc, rows));
}
