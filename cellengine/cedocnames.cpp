// The hidden names of range objects.
#include "cellengine/cedocnames.h"

#include "core/cellmgr/cellmgr.h"

#include <cstdio>

namespace {

constexpr char kHiddenLead = 0x19;
uint32_t g_counter;

}  // namespace

CMRefHandle CEMakeHiddenName(const CEcRefHolder* holder)
{
    const CMRefRecord* r = holder->Reference();
    CMRefRecord range;
    if (!r || CMRefResolve(r, &range, 0)) return 0;
    int16_t file = CMRefRangeFile(&range);
    char text[16];
    std::snprintf(text, sizeof text, "%cT%u", kHiddenLead, ++g_counter);
    CMRefHandle name = 0;
    range.flags = r->flags;
    if (CMNameDefine(text, &range, file, &name)) return 0;
    CMRefUse(name, 1);
    return name;
}

uint32_t CERedefineHiddenName(CMRefHandle name, const CMRefRecord* range)
{
    const char* text = CMRefNameText(name);
    const CMRefRecord* r = CMRefGet(name);
    if (!text || !r) return kCMRefErrUnusable;
    CMRefRecord global = *range;
    if (global.fileId >= 0) {
        CMCellAddr first, last;
        if (CMAddrToGlobal(global.first, uint16_t(global.fileId), &first) ||
            CMAddrToGlobal(global.last, uint16_t(global.fileId), &last))
            return kCMRefErrUnusable;
        global.first = first, global.last = last, global.fileId = -1;
    }
    CMRefHandle same = 0;
    return CMNameDefine(text, &global, r->fileId, &same);
}

bool CEIsHiddenName(CMRefHandle name)
{
    const char* text = CMRefNameText(name);
    return text && text[0] == kHiddenLead;
}

void CEDeleteHiddenName(CMRefHandle name) { CMNameDelete(name); }

uint32_t CERangeNameCheck(const char* text)
{
    return text && *text && text[0] != kHiddenLead ? 0u : uint32_t(kCMRefErrUnusable);
}
