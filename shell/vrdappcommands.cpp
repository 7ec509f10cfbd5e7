// The commands of the application interface (0x01006000) beside undo, quit and the window
// arrangement: routines called by their registered handles, the property panel's alternative
// panel, the colour of an RGB value, closing every document of the desktop, the script run at
// start, the zoom-pane flag, a key press read and the drop word.
#include "shell/vrdappl.h"
#include "shell/vrddocclose.h"
#include "shell/vrdtasks.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkcolorpart.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tknameindex.h"
#include "framework/windows/tkwdlgiface.h"
#include "framework/windows/tkwinfo.h"

#include <vector>

namespace {

// The routines scripts may have called, by handle (index + 1); a withdrawn one leaves a gap.
std::vector<VRDAppRoutine>& Routines()
{
    static std::vector<VRDAppRoutine> routines;
    return routines;
}

bool Given(const TKMemberCall& call, uint32_t index)
{
    return call.count > index && !(call.args[index].flags & (kTKValEmpty | kTKValMissing));
}

// The routine a handle stands for; a handle that was never given out (or is withdrawn) is
// refused: an argument of a script never becomes an address to call.
VRDAppRoutine RoutineOf(uintptr_t handle)
{
    std::vector<VRDAppRoutine>& routines = Routines();
    if (handle == 0 || handle > routines.size() || !routines[handle - 1]) TKThrow(kTKErrNotSupported);
    return routines[handle - 1];
}

// The collection's colour at the position its colour part gives the RGB value.
TKcObject* ColourAt(TKcObject* colors, uint32_t rgb)
{
    auto* items = static_cast<TKcEnumIface*>(colors->CastTo(kTKTraitEnumIface));
    auto* part = static_cast<TKcMemberIface*>(colors->CastTo(kTKTraitColor));
    auto* position = part ? dynamic_cast<TKcColorPart*>(part) : nullptr;
    if (!items || !position) return nullptr;
    const TKEnumKey key{position->NearestIndex(rgb), 2};
    return items->FindItem(&key);
}

// DisplayInfoAltPanel on the application's property panel: panel 0 is shown with the value;
// another panel only when it is not the one shown already.
void DisplayAltPanel(VRDcAppl* app, int32_t number, uint32_t value)
{
    // The panel is made with the application's panel manager, on first use.
    TKAppGetPanelManager();
    TKcInfo* panel = TKFrameActiveView(app);
    if (!panel) return;
    if (number == 0)
        TKQandelSetRequest(panel, 0, 0, value);
    else if (number != TKPanelCurrentNumber(panel))
        TKQandelSetRequest(panel, uint32_t(number), 0, 0);
}

}  // namespace

TKcObject* VRDAppColorFromRGB(VRDcAppl* app, uint32_t rgb)
{
    TKcObject* colors = VRDAppColors(app);
    return colors ? ColourAt(colors, rgb) : nullptr;
}

uint32_t VRDRegisterAppRoutine(VRDAppRoutine routine)
{
    std::vector<VRDAppRoutine>& routines = Routines();
    routines.push_back(routine);
    return uint32_t(routines.size());
}

void VRDWithdrawAppRoutine(uint32_t handle)
{
    std::vector<VRDAppRoutine>& routines = Routines();
    if (handle && handle <= routines.size()) routines[handle - 1] = nullptr;
}

void VRDAppIfaceCommand(VRDcAppl* app, TKMemberCall& call)
{
    switch (call.id) {
    case kVRDDispatchCustomMenuCmd:
        if (!Given(call, 1)) TKThrow(kTKErrNotSupported);
        RoutineOf(call.args[1].payload)(call.args, 1);
        break;
    case kVRDDisplayInfoAltPanel:
        DisplayAltPanel(app, Given(call, 0) ? int32_t(call.args[0].payload) : 0,
                        Given(call, 1) ? uint32_t(call.args[1].payload) : 0);
        break;
    case kVRDColorFromRGB:
        if (!Given(call, 0)) TKThrow(kTKErrNotSupported);
        if (call.value) {
            TKValueClear(call.value);
            TKValueSet(call.value,
                       reinterpret_cast<uintptr_t>(VRDAppColorFromRGB(app, uint32_t(call.args[0].payload))),
                       kTKValObject);
        }
        break;
    case kVRDCloseAll:
        // Every document is shown in the desktop's one frame.
        VRDCloseFileViews(app, nullptr, Given(call, 0) ? &call.args[0] : nullptr, false);
        break;
    case kVRDQEAutoStart:
        if (Given(call, 0) && call.args[0].type == kTKValText && call.args[0].payload)
            VRDRunScriptFile(app, reinterpret_cast<const char*>(call.args[0].payload), 1);
        break;
    case kVRDQEAutoEnd:
    case kVRDQEAutoSetInc:
        break;
    case kVRDToggleZoomPaneMode:
        app->zoomPane = app->zoomPane ? 0 : 1;
        break;
    case kVRDGetKey:
        VRDAppGetKey(app, call.value);
        break;
    case kVRDDropRange:
        app->dropWord = 0;
        break;
    case kVRDRangeDblClick:
        if (Given(call, 3) && call.args[3].payload) RoutineOf(call.args[3].payload)(call.args, call.count);
        break;
    default:
        VRDAppMenuCommand(app, call);
        break;
    }
}
