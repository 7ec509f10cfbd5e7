// The SHEET tool's edit-line host part: the name of the active worksheet selection for the
// navigator, the marks of the edit line's other boxes, and the edit target of an entry.
#include "sheet/views/shtool.h"

#include "framework/kernel/tknroot.h"
#include "framework/windows/tkwview.h"

namespace {

constexpr uint32_t kRead = 16;

}  // namespace

void* SHcEditLineHost::CastTo(TKClassId id) { return tool_->CastTo(id); }

TKcObject* SHcEditLineHost::EditTarget() { return tool_->editTarget; }

void SHcEditLineHost::Access(uintptr_t, TKValue* value, uint32_t id, uint32_t kind)
{
    if (kind != kRead) return;
    if (id == kSHLinePropFunctionList || id == kSHLinePropFunctionText) {
        value->flags = kTKValMixed;
        return;
    }
    if (id != kSHTraitEditLineHost) return;
    TKcObject* view = TKGetActiveView();
    TKcNRoot* named = view && view->CastTo(kSHTraitRange) ? TKCastTo<TKcNRoot>(view, kTKcNRootId) : nullptr;
    if (!named) {
        value->flags = kTKValMixed;
        return;
    }
    char text[kSHNameTextBytes] = {};
    named->GetName(text, sizeof text);
    TKValueSetString(value, text, 0);
}
