// The application's share of the window layer, its states in progress, the modal counter,
// accelerators, the key table and the beep.
#include "framework/windows/tkwapp.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknotice.h"
#include "framework/windows/tkwindow.h"
#include "platform/win32/w32shim.h"

#include <algorithm>

namespace {

// The one instance, null before TKWindowAppCreate and after TKWindowAppDestroy.
TKWindowApp* gApp = nullptr;

}  // namespace

void TKAppStates::Add(uint32_t bits)
{
    // The counters change before the notice goes out, so a listener that asks for the mask sees
    // the new state.
    TKNestCountersAdd(this, bits);
    TKNoticeHub()->PostNotice(kTKNoticeNestAdded, bits);
}

void TKAppStates::Release(uint32_t bits)
{
    TKNestCountersRelease(this, bits);
    TKNoticeHub()->PostNotice(kTKNoticeNestReleased, bits);
}

TKWindowApp* TKGetWindowApp() { return gApp; }

TKWindowApp* TKWindowAppCreate()
{
    // A second call keeps the existing object with all its state.
    if (gApp) return gApp;
    gApp = new TKWindowApp;
    gApp->defaultCursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    return gApp;
}

void TKWindowAppDestroy()
{
    delete gApp;
    gApp = nullptr;
}

uint32_t TKAppActiveStates()
{
    if (!gApp) return 0;
    uint32_t states = gApp->states.Mask();
    // A state that both hold stays in the union until both have released it.
    if (gApp->documentStates) states |= gApp->documentStates->Mask();
    return states;
}

void TKAppBeginState(uint32_t bits)
{
    if (gApp) gApp->states.Add(bits);
}

void TKAppEndState(uint32_t bits)
{
    if (gApp) gApp->states.Release(bits);
}

const TKAccelerator* TKAppFindAccelerator(uint32_t code)
{
    if (!gApp) return nullptr;
    auto found = gApp->accelerators.find(code);
    // The pointer leads into the map and is good until that entry is erased; adding other entries
    // does not move it.
    return found == gApp->accelerators.end() ? nullptr : &found->second;
}

uint32_t TKReservedKeyIndex(uint32_t code, uint32_t* index)
{
    // Just the code of the first entry is compared; its on field plays no part.
    bool reserved = gApp && !gApp->keyTable.empty() && gApp->keyTable[0].code == code;
    *index = reserved ? 0 : 1;
    return reserved ? 1 : 0;
}

void TKAppMarkUpdate(uint32_t on)
{
    if (TKcAppl* app = TKGetApp()) TKAppSetUpdatePending(app, on);
}

void TKBeep()
{
    if (gApp && gApp->beep) MessageBeep(0);
}

void TKWindowTableAdd(TKcWindow* window)
{
    if (gApp && (window->style & kTKStyleInTable)) gApp->windowTable.push_back(window);
}

void TKWindowTableRemove(TKcWindow* window)
{
    if (!(window->style & kTKStyleInTable)) return;
    // The style bit marks membership. It is cleared even when the application is gone, so a second
    // removal returns at once.
    window->style &= ~kTKStyleInTable;
    if (!gApp) return;
    auto& table = gApp->windowTable;
    // Takes out every entry of the window and keeps the others in order.
    table.erase(std::remove(table.begin(), table.end(), window), table.end());
}

uint32_t VRDIsAsianCountry(uint32_t set)
{
    if (!gApp) return 0;
    uint32_t bit = 0;
    switch (gApp->country) {
    case 86:
        bit = kTKCountryChina;
        break;
    case 82:
        bit = kTKCountryKorea;
        break;
    case 886:
        bit = kTKCountryTaiwan;
        break;
    case 81:
        bit = kTKCountryJapan;
        break;
    default:
        break;
    }
    // A country not listed leaves bit at 0 and so is in no set. For country 81 and the set China
    // with Japan, 9 & 8 is 8, which gives 1.
    return (set & bit) ? 1 : 0;
}

void TKWindowTopLevelAdd(TKcWindow* window)
{
    if (gApp) gApp->topLevels.push_back(window);
}

void TKWindowTopLevelRemove(TKcWindow* window)
{
    if (!gApp) return;
    auto& tops = gApp->topLevels;
    // The remaining windows keep their order, oldest first; a window not in the list changes
    // nothing.
    tops.erase(std::remove(tops.begin(), tops.end(), window), tops.end());
}
