// The kernel's code pages: their records and tables, set-up and release.
#include "framework/kernel/tkcodepage.h"

#include "framework/kernel/tktext_internal.h"
#include "platform/services/svcmemory.h"

#include <cstring>
#include <initializer_list>

namespace {

TKCharsetRecord records[7];
char resourceText[20];  // the framework's code-page resource text, cut to 20 bytes

// Flags of the built-in QMBCS lead-byte table for groups 0x10 to 0x17, read once.
bool leadFlags[8][256];
bool leadFlagsRead = false;

void ReadLeadFlags()
{
    const uint8_t* table = CPLBuiltinTable("T4QMBCS Lead Byte Table");
    for (unsigned g = 0; g < 8; ++g) {
        for (unsigned b = 0x80; b < 256; ++b) {
            char out[8];
            TKConvResult r;
            leadFlags[g][b] =
                table && TKTableLookup(table, (0x10 + g) << 8 | b, &records[0], 0, out, sizeof out, &r) &&
                r.length > 0 && out[0] != 0;
        }
    }
    leadFlagsRead = true;
}

// Scratch memory of the code-page library comes from a pool of its own straight from the
// memory service: a failure answers null and the operation gives up with a status, without
// the out-of-memory recovery of the other pools (text operations never raise).
SvcPool scratchPool = 0;

void* PoolAlloc(size_t bytes, void*) { return SvcMemoryService().Allocate(scratchPool, bytes, 0); }
void PoolFree(void* block, void*) { SvcMemoryService().Free(block); }
const CPLAllocator kPoolAllocator = {PoolAlloc, PoolFree, nullptr};

const char* const kFullPitchTables[] = {
    "T4To Full Pitch Table alnum only",
    "T4Korean To Full Pitch Table",
    "T4Big-5 To Full Pitch Table",
    "T4PRC To Full Pitch Table",
};

}  // namespace

uint32_t TKTextScratchPool() { return scratchPool; }

bool TKQmbcsLeadByte(uint8_t group, uint8_t byte)
{
    if (group < 0x10 || group > 0x17) return false;
    if (!leadFlagsRead) ReadLeadFlags();
    return leadFlags[group - 0x10][byte];
}

uint16_t TKSetUpCodePages(uint8_t group, uint32_t country, const char* language, uint32_t codePage,
                          const char* resource)
{
    if (!scratchPool) scratchPool = SvcMemoryService().CreatePool("TKText", 0, 0, 0);
    CPLSetAllocator(&kPoolAllocator);
    CPLSetCurrentCodePage(codePage);
    std::memset(resourceText, 0, sizeof resourceText);
    if (resource) std::strncpy(resourceText, resource, sizeof resourceText - 1);
    char lower[8] = {};
    for (size_t i = 0; language && i + 1 < sizeof lower && language[i]; ++i)
        lower[i] = language[i] >= 'A' && language[i] <= 'Z' ? char(language[i] + 32) : language[i];

    const uint16_t charset = CPLCharsetId(codePage);
    const uint16_t sets[7] = {kTKQmbcs, charset, charset, kTKQmbcs, charset, charset, 82};
    for (int i = 0; i < 7; ++i) {
        uint16_t status = CPLLoadTableSet(&records[i], country, lower, sets[i]);
        if (status != 0) return status;
        if (sets[i] == kTKQmbcs) records[i].group = group;
    }
    const int pitch = CPLTableSlot(kTKTableFullPitch);
    records[0].tables[pitch] =
        group >= 16 && group <= 19 ? CPLBuiltinTable(kFullPitchTables[group - 16]) : nullptr;
    for (int i : {0, 1, 2, 4}) records[i].resource = resourceText;
    ReadLeadFlags();
    return 0;
}

uint16_t TKReleaseCodePages()
{
    for (int i : {0, 1, 2, 5, 6})
        if (uint16_t status = CPLReleaseTableSet(&records[i])) return status;
    return 0;
}

TKCharsetRecord* TKResolveCodePage(TKCodePage cp)
{
    if (cp == 0) return nullptr;
    if (cp <= 7) return &records[cp - 1];
    return reinterpret_cast<TKCharsetRecord*>(cp);
}

const TKCharsetRecord* TKRecordOf(TKCodePage cp)
{
    const TKCharsetRecord* r = TKResolveCodePage(cp);
    return r ? r : &records[0];
}

const uint8_t* TKTableOf(const TKCharsetRecord* record, unsigned type)
{
    int slot = CPLTableSlot(type);
    return slot < 0 ? nullptr : record->tables[slot];
}

TKCharsetRecord* TKGetCodePage(uint16_t n)
{
    if (n > 6) return nullptr;
    if (n == 3) records[3] = records[0];
    if (n == 4) records[4] = records[1];
    return &records[n];
}

size_t TKCharsetRecordSize() { return sizeof(TKCharsetRecord); }

uint16_t TKCharsetGetTable(TKCodePage cp, unsigned type, const uint8_t** table)
{
    *table = nullptr;
    if (type < 1 || type > 18) return kTKTextBadArgument;
    *table = TKTableOf(TKRecordOf(cp), type);
    return kTKTextDone;
}

uint16_t TKCharsetGetInfo(TKCodePage cp, uint16_t* id, uint8_t* group)
{
    const TKCharsetRecord* r = TKRecordOf(cp);
    if (id) *id = r->id;
    if (group) *group = r->group;
    return kTKTextDone;
}

uint16_t TKCharsetSetInfo(TKCodePage cp, uint16_t id, uint8_t group)
{
    TKCharsetRecord* r = TKResolveCodePage(cp);
    if (!r) return kTKTextBadArgument;
    r->id = id;
    r->group = group;
    return kTKTextDone;
}
