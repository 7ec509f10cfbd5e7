// The sub-object tool's factory.
#include "script/sbtool.h"

#include "framework/kernel/tknew.h"
#include "script/sbcolors.h"
#include "script/sbdattim.h"
#include "script/sbobj.h"

namespace {

class SubObjectTool final : public TKcTool {
public:
    SubObjectTool(uint32_t module, uint16_t zone) : TKcTool(module, zone) {}
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode) override
    {
        switch (classId) {
        case kVRDColorsClass: {
            auto* named = TKCastTo<TKcNRoot>(owner, kTKcNRootId);
            return new (kTKAllocTracked, kTKGeneralPool) VirtualColorList(named, mode);
        }
        case kSBcBkgrndId:
        case kSBcFontId:
        case kSBcColorId:
        case kSBcRngbdrId:
        case kSBcHsColorCollId:
        case kSBcHsFontClrCollId:
        case kSBcHsBkGdCollId:
        case kSBcColorCollId:
            return new (kTKAllocTracked, kTKGeneralPool) SBcSubObject(classId, mode);
        // The date-time object.
        case kVRDDateTimeClass:
            return new (kTKAllocTracked, kTKGeneralPool) SBcDattim(mode);
        default:
            return nullptr;
        }
    }
};

}  // namespace

TKcTool* SBOBJToolCt(uint32_t module)
{
    return new (kTKAllocTracked, kTKGeneralPool) SubObjectTool(module, 0);
}
