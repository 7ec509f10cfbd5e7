// The hidden names of range objects.
#include "cellengine/cedocnames.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmnames.h"

CMRefHandle CEMakeHiddenName(const CEcRefHolder* holder)
{
    const CMRefRecord* r = holder->Reference();
    CMRefRecord range;
    if (!r || CMRefResolve(r, &range, 0)) return 0;
    int16_t file = CMRefRangeFile(&range);
    char text[16];
    CMNameMakeTempText(text);
    CMRefHandle name = 0;
    range.flags = r->flags;
    if (CMNameDefine(text, &range, file, &name, 1)) return 0;
    CMRefUse(name, 1);
    return name;
}

uint32_t CERedefineHiddenName(CMRefHandle name, const CMRefRecord* range)
{
    const char* text = CENameTextOf(name);
    if (!text) return kCMRefErrUnusable;
    CMRefRecord global = *range;
    if (global.fileId >= 0) {
        CMCellAddr first, last;
        if (CMAddrToGlobal(global.first, uint16_t(global.fileId), &first) ||
            CMAddrToGlobal(global.last, uint16_t(global.fileId), &last))
            return kCMRefErrUnusable;
        global.first = first, global.last = last, global.fileId = -1;
    }
    CMRefHandle same = 0;
    return CMNameDefine(text, &global, CMNameFileOf(name), &same, 1);
}

const char* CENameTextOf(CMRefHandle name)
{
    const CMRefRecord* r = CMRefGet(name);
    return r ? CMRefGetName(r) : nullptr;
}

bool CEIsHiddenName(CMRefHandle name)
{
    const char* text = CENameTextOf(name);
    return text && text[0] == kCMGeneratedLead;
}

void CEDeleteHiddenName(CMRefHandle name) { CMNameDelete(name, nullptr); }

uint32_t CERangeNameCheck(const char* text)
{
    return text && *text && text[0] != kCMGeneratedLead ? 0u : uint32_t(kCMRefErrUnusable);
}
