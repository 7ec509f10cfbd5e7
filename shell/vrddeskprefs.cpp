// The desktop preferences' placement of the last document window: kept when it closes, read
// from and written to its two registry records.
#include "shell/vrddeskprefs.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwapp.h"

#include <cstring>

namespace {

constexpr uint16_t kRecordMaximised = 215;
constexpr uint16_t kRecordPlacement = 216;
constexpr uint32_t kRegBinaryKind = 2;

}  // namespace

PREFcDeskPrefs::PREFcDeskPrefs(uint16_t mode) : TKcBasicObject(kTKModeBase)
{
    classTag = "DskP";
    TKConstructed(this, mode);
}

PREFcDeskPrefs::~PREFcDeskPrefs() { TKDeskPrefsFree(this); }

void* PREFcDeskPrefs::CastTo(TKClassId id)
{
    if (id == kTKIfaceDeskPrefs) return static_cast<TKcPlacementPrefs*>(this);
    return TKcBasicObject::CastTo(id);
}

void PREFcDeskPrefs::RememberPlacement(bool isMaximised, const int32_t placement[8])
{
    maximised = isMaximised;
    std::memcpy(words, placement, sizeof words);
    remembered = true;
}

void VRDReadWindowPlacement(PREFcDeskPrefs* prefs)
{
    TKQuietSection quiet;
    TKRegData flag{};
    uint32_t size = sizeof(uint32_t);
    TKCatch([&] {
        if (TKRegReadIfPresent(kRecordMaximised, &flag, &size)) prefs->maximised = flag.number != 0;
    });
    int32_t words[8] = {};
    TKRegData block{};
    block.data = words;
    block.kind = kRegBinaryKind;
    size = sizeof words;
    bool present = false;
    TKCatch([&] { present = TKRegReadIfPresent(kRecordPlacement, &block, &size) != 0; });
    if (present && size == sizeof words) std::memcpy(prefs->words, words, sizeof words);
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return;
    std::memcpy(&app->placement, prefs->words, sizeof app->placement);
    if (prefs->maximised)
        app->flags |= kTKAppOpenMaximised;
    else
        app->flags &= ~kTKAppOpenMaximised;
}

void VRDSaveWindowPlacement(const PREFcDeskPrefs* prefs)
{
    if (!prefs->remembered) return;
    TKQuietSection quiet;
    TKRegData flag{};
    flag.number = prefs->maximised ? 1 : 0;
    TKCatch([&] { TKRegWrite(kRecordMaximised, &flag, sizeof(uint32_t), true); });
    TKRegData block{};
    block.data = const_cast<int32_t*>(prefs->words);
    block.kind = kRegBinaryKind;
    TKCatch([&] { TKRegWrite(kRecordPlacement, &block, sizeof prefs->words, true); });
}
