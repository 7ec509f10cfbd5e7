// The helper-object tool's factory: each class by its creation kind and datum.
#include "script/sbtool.h"

#include "framework/kernel/tknew.h"
#include "framework/kernel/tknroot.h"
#include "script/sbcolors.h"
#include "script/sbdattim.h"
#include "script/sbobj.h"
#include "script/sbpool.h"
#include "script/scconvert.h"

namespace {

uint32_t SourceMember(const TKArgRecord* args) { return args ? uint32_t(args[0].payload) : 0; }
// Record 1 as an id map (type 8), null when it holds none.
const SBIdMap* MapOf(const TKArgRecord* args)
{
    if (!args || args[1].type != kTKValRecord) return nullptr;
    return reinterpret_cast<const SBIdMap*>(SCHandleTarget(const_cast<TKArgRecord*>(&args[1])));
}

SBcSubObject* Make(TKPoolId pool, TKcObject* owner, const TKArgRecord* args, TKClassId classId,
                   const SBIdMap* map, uint16_t zone)
{
    return new (kTKAllocTracked, pool) SBcSubObject(owner, SourceMember(args), classId, map, zone);
}

// A detached colour (three records): by palette index, or by name when record 2 is set (the
// palette's colours have no names here, so a name finds none).
TKcObject* Detached(TKPoolId pool, TKcObject* owner, const TKArgRecord* args, uint16_t zone)
{
    if (!args || (args[2].payload & 0xFFFF) || args[1].type == kTKValText) return nullptr;
    SBcSubObject* colour = Make(pool, owner, args, kSBcColorId, nullptr, zone);
    colour->Detach(uint16_t(args[1].payload));
    return colour;
}

}  // namespace

SBOBJTool::~SBOBJTool()
{
    SBPoolRelease(helperPool_);
    SBPoolRelease(colourPool_);
}

void SBOBJTool::Initialise() { Helpers(); }

TKPoolId SBOBJTool::Helpers()
{
    if (!helperPool_) helperPool_ = SBPoolCreate("Sbobj", 0);
    return helperPool_;
}

// One "Colors" pool for every list: making a pool per call would lose the earlier one, and
// the lists in it, to the last.
TKcObject* SBOBJTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    if (classId != kVRDColorsClass) return nullptr;
    if (!colourPool_) colourPool_ = SBPoolCreate("Colors", kTKMemZeroFill);
    return new (kTKAllocTracked, colourPool_)
        VirtualColorList(TKCastTo<TKcNRoot>(owner, kTKcNRootId), colourPool_, mode);
}

TKcObject* SBOBJTool::CreateObjectEx(TKClassId classId, TKcObject* owner, TKcObject*, TKArgRecord* args,
                                     uint32_t kind, uint16_t zone)
{
    const bool plain = kind == 0 || kind == kTKCreatePlain;
    const TKPoolId pool = Helpers();
    switch (classId) {
    case kSBcBkgrndId:
    case kSBcFontId:
        if (kind == kTKCreateBound) return Make(pool, owner, args, classId, MapOf(args), zone);
        if (!plain) return nullptr;
        return Make(pool, owner, args, classId, classId == kSBcFontId ? SBFontMap() : SBBackgroundMap(),
                    zone);
    case kSBcColorId:
        if (kind == kTKCreateBound) return Make(pool, owner, args, classId, MapOf(args), zone);
        return kind == kTKCreateDetached ? Detached(pool, owner, args, zone) : nullptr;
    case kSBcRngbdrId:
        return kind == kTKCreateBound ? Make(pool, owner, args, classId, MapOf(args), zone) : nullptr;
    case kVRDDateTimeClass:
        if (kind == kTKCreateBound)
            return new (kTKAllocTracked, pool) SBcDattim(owner, SourceMember(args), MapOf(args), zone);
        if (kind != kTKCreatePlain) return nullptr;
        return new (kTKAllocTracked, pool)
            SBcDattim(owner, SourceMember(args), SBDateMapOf(SourceMember(args)), zone);
    case kSBcHsColorCollId:
    case kSBcHsFontClrCollId:
    case kSBcHsBkGdCollId:
    case kSBcColorCollId:
        // A range collection's serves its items' members through the map it is given.
        return kind == kTKCreatePlain ? Make(pool, owner, args, classId, MapOf(args), zone) : nullptr;
    default:
        return nullptr;
    }
}

TKcTool* SBOBJToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) SBOBJTool(module, 0); }
