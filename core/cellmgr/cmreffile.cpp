// What the formula engine reads of the store's files and sheets, and the external-file links.
#include "core/cellmgr/cmref.h"

#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkmemory.h"

#include <cctype>
#include <cstring>

namespace {

constexpr uint32_t kSheetNameRoom = 16;
constexpr uint32_t kMaxLinks = 256;  // link ids stay far from -1 and -2

struct LinkExtent {
    uint32_t lastSheet, lastRow;
};

char* g_links[kMaxLinks];
LinkExtent g_extents[kMaxLinks];
uint32_t g_linkCount;

// The index of a link id in use, or kMaxLinks.
uint32_t LinkIndex(int16_t linkId)
{
    uint32_t index = uint16_t(linkId) & 0x7FFF;
    return linkId < -2 && index < g_linkCount ? index : kMaxLinks;
}

int16_t LinkId(uint32_t index) { return int16_t(index | 0x8000); }

}  // namespace

uint32_t CMFileSheetRange(int16_t fileId, uint32_t* last)
{
    int32_t first = fileId >= 0 ? CMFileFirstSheet(uint32_t(fileId)) : -1;
    int32_t end = fileId >= 0 ? CMFileLastSheet(uint32_t(fileId)) : -1;
    if (first < 0 || end < first) {
        *last = 255;
        return 0;
    }
    *last = uint32_t(end);
    return uint32_t(first);
}

int32_t CMSheetIndexByName(const char* name, uint32_t length, int16_t fileId)
{
    if (length == 0 || length >= kSheetNameRoom || fileId < 0) return -1;
    uint32_t last = 0;
    uint32_t first = CMFileSheetRange(fileId, &last);
    for (uint32_t s = first; s <= last; ++s) {
        const char* n = CMSheetName(s - first, uint32_t(fileId));
        if (!n || std::strlen(n) != length) continue;
        uint32_t i = 0;
        while (i < length && std::toupper(static_cast<unsigned char>(n[i])) ==
                                 std::toupper(static_cast<unsigned char>(name[i])))
            ++i;
        if (i == length) return int32_t(s);
    }
    return -1;
}

uint32_t CMFileNameCheck(char* out, uint32_t room, const char* name)
{
    size_t length = std::strlen(name);
    if (length == 0 || length >= room) return kCMRefErrFileName;
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(name[i]) < 32) return kCMRefErrFileName;
    std::memcpy(out, name, length + 1);
    return 0;
}

int16_t CMLinkFind(const char* name, uint32_t* code)
{
    *code = 0;
    for (uint32_t i = 0; i < g_linkCount; ++i)
        if (std::strcmp(g_links[i], name) == 0) return LinkId(i);
    char* copy = g_linkCount < kMaxLinks ? TKStrDupIn(kTKGeneralPool, 0, kTKCleanupNone, name) : nullptr;
    if (!copy) {
        *code = kCMRefErrFileName;
        return 0;
    }
    g_links[g_linkCount] = copy;
    g_extents[g_linkCount] = LinkExtent{255, 0xFFFF};
    return LinkId(g_linkCount++);
}

const char* CMLinkName(int16_t linkId)
{
    uint32_t index = LinkIndex(linkId);
    return index < kMaxLinks ? g_links[index] : nullptr;
}

void CMLinkExtent(int16_t linkId, uint32_t* lastSheet, uint32_t* lastRow)
{
    uint32_t index = LinkIndex(linkId);
    LinkExtent e = index < kMaxLinks ? g_extents[index] : LinkExtent{255, 0xFFFF};
    *lastSheet = e.lastSheet;
    *lastRow = e.lastRow;
}

void CMLinkSetExtent(int16_t linkId, uint32_t lastSheet, uint32_t lastRow)
{
    uint32_t index = LinkIndex(linkId);
    if (index < kMaxLinks) g_extents[index] = LinkExtent{lastSheet & 0xFF, lastRow & 0xFFFF};
}

// The store keeps no other workbook open yet: every link points at a file on disk.
bool CMLinkIsLoaded(int16_t) { return false; }

void CMLinkForgetAll()
{
    for (uint32_t i = 0; i < g_linkCount; ++i) TKMemFree(g_links[i]);
    g_linkCount = 0;
}
