// The worksheet view's keys that run commands of the selection, the application or a
// document: Del and Ctrl+Del clear the selection, the classic menu key, a Ctrl+letter key's
// macro (looked up in the worksheet's own document only), control character 28 in an Asian
// country, and F4, which starts pointing on the active sheet's view.
#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwview.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shpointing.h"
#include "sheet/views/shsheetview.h"

namespace {

constexpr uint32_t kAsianCountries = kTKCountryChina | kTKCountryKorea | kTKCountryTaiwan | kTKCountryJapan;

// Executes a command with one argument (an integer, or the view data as an object).
void Execute(TKcObject* target, uint32_t command, TKValue* argument)
{
    TKExecuteCommand(target, nullptr, command, argument, argument ? 1 : 0, 0, 0);
    if (argument) TKValueClear(argument);
}

TKValue ObjectArgument(TKcObject* object)
{
    TKValue value{};
    TKValueInitRecord(&value);
    TKValueSet(&value, reinterpret_cast<uintptr_t>(object), kTKValObject);
    return value;
}

}  // namespace

uint32_t SHClearSelection(int32_t clearClass)
{
    // A selection of several ranges answers through its members, and the command goes to each.
    TKcObject* active = TKGetActiveView();
    if (!active || !active->QueryIface(kSHTraitRange) || !active->QueryIface(kTKTraitClipboardPart)) return 0;
    TKValue parts{};
    TKValueInitRecord(&parts);
    TKValueSet(&parts, clearClass == kSHKeyClearAll ? kSHClearEverything : kSHClearContents, kTKValShort);
    Execute(active, kSHCmdClearParts, &parts);
    return 0;
}

uint32_t SHClassicMenu(SHWorksheetViewBase* view)
{
    TKcObject* active = TKGetActiveView();
    if ((active && active->QueryIface(kTKTraitPage)) || !view->worksheet) return 0;
    TKValue data = ObjectArgument(view->ViewData());
    Execute(view->worksheet, kSHCmdClassicMenu, &data);
    return 0;
}

TKcNRoot* SHKeyMacroOf(SHcMVDS* ws, uint32_t letter)
{
    // Only the worksheet's own document is searched: a key never runs a macro of another file.
    if (!ws || !ws->doc || !ws->doc->folder || letter == 0) return nullptr;
    char name[3] = {'\\', char(letter), 0};
    TKcNRoot* found = ws->doc->folder->FindChildByName(name);
    return found && found->QueryIface(kSHTraitMacro) ? found : nullptr;
}

uint32_t SHRunKeyMacro(SHcKeyboardMachine* m)
{
    TKcNRoot* found = SHKeyMacroOf(m->view->worksheet, m->macroLetter);
    if (!found) return 0;
    TKValue data = ObjectArgument(m->view->ViewData());
    Execute(found, kSHCmdMacroRun, &data);
    return 0;
}

uint32_t SHAsianCharCommand()
{
    if (!VRDIsAsianCountry(kAsianCountries)) return 0;
    if (TKcAppl* app = TKGetApp()) Execute(app, kSHCmdAsianChar, nullptr);
    return 0;
}

uint32_t SHPointRange(SHWorksheetViewBase* view)
{
    SHcMVDS* sheet = view->worksheet ? SHGetActiveSheet(view->worksheet, false) : nullptr;
    SHWorksheetViewBase* target = sheet ? SHWorksheetViewOf(sheet->activeView) : nullptr;
    if (!target) return kTKErrNotSupported;
    target->controller.BeginPointing(kSHPointAnchored, kSHPointRangeFlags, kSHPointModeActiveView, nullptr,
                                     0);
    return 0;
}
