// The IDE trait's global-sub statements: the procedure they apply to, the sub made or changed
// from the editor's menu text, prompt and quick key, and the preset properties that show the
// current record to the editor's dialog.
#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkvalue.h"
#include "script/ideglobalsubs.h"
#include "script/idemodule.h"

namespace {

constexpr TKCodePage kKeyCodePage = 1;
constexpr uint32_t kKeyMapping = kTKMapUpper | kTKMapBaseLetters;

// Gives an empty string, never null, for an argument that is absent, empty or not text, so callers
// can test the first character directly.
const char* Text(const TKMemberCall& call, uint32_t index)
{
    if (index >= call.count || !call.args) return "";
    const TKValue& arg = call.args[index];
    if ((arg.flags & (kTKValEmpty | kTKValMissing)) || arg.type != kTKValText || !arg.payload) return "";
    return TKValueText(&arg);
}

bool Flag(const TKMemberCall& call, uint32_t index)
{
    if (index >= call.count || !call.args) return false;
    const TKValue& arg = call.args[index];
    // Any nonzero payload counts as true; an absent or empty argument is false.
    return !(arg.flags & (kTKValEmpty | kTKValMissing)) && arg.payload != 0;
}

// The quick key of a key text: its first character mapped to its upper base letter.
uint32_t KeyOf(const char* text)
{
    if (!*text) return 0;
    char mapped[8] = {};
    // Only one source character is mapped, and the room is given as one byte less than the zeroed
    // buffer, so a terminator always remains.
    TKCopyMappedRecord copy{text, 1, mapped, sizeof mapped - 1, kKeyMapping, kKeyCodePage};
    TKStrCopyMapped(&copy);
    // For "a" the mapped byte is 0x41 and the key 0x1000041. The cast to uint8_t keeps a character
    // above 127 from being added as a negative number. A mapping that yields nothing means no key.
    return copy.targetSize ? uint8_t(mapped[0]) + kIDEQuickKeyBase : 0;
}

void AddGlobalSubName(IDEcMViewDSet* module, const TKMemberCall& call)
{
    // The statement acts on the name set by IDESetProcedureName; without one there is nothing to
    // apply it to.
    if (module->procedure.empty()) return;
    const bool withMenu = Flag(call, 3);
    // With its flag off the key is 0 whatever the key text says, just as the menu texts are passed
    // empty without theirs.
    const uint32_t key = Flag(call, 4) ? KeyOf(Text(call, 2)) : 0;
    // The result replaces the current record even when null, since the call may have removed the
    // very record that was current.
    module->currentGlobalSub = IDESetGlobalSub(
        module, module->procedure.c_str(), withMenu ? Text(call, 0) : "", withMenu ? Text(call, 1) : "", key);
    if (TKcObject* document = VHGetTarget(module->documentHandle)) document->NoteModified(0, 0);
}

// The preset of the current record, or nothing (an empty value).
void Preset(IDEcMViewDSet* module, uint32_t id, TKValue* value)
{
    const IDEGlobalSub* sub = module->currentGlobalSub;
    // Cleared first, so each path that sets nothing answers with an empty value.
    TKValueClear(value);
    if (!sub) return;
    const bool menu = sub->menuText[0] != 0;
    switch (id) {
    case kIDEPropGlobalSubMenuPreset:
        if (menu) TKValueSetString(value, sub->menuText, 0);
        break;
    case kIDEPropGlobalSubPromptPreset:
        if (menu) TKValueSetString(value, sub->prompt, 0);
        break;
    case kIDEPropGlobalSubQKPreset:
        if (sub->key) {
            // Takes the base off again: 0x1000041 shows as "A".
            const char key[2] = {char(sub->key - kIDEQuickKeyBase), 0};
            TKValueSetString(value, key, 0);
        }
        break;
    case kIDEPropGlobalSubMenuCBPreset:
        TKValueSet(value, menu ? 1 : 0, kTKValLong);
        break;
    // The one id left of those IDEGlobalSubMember passes here is kIDEPropGlobalSubQKeyCBPreset.
    default:
        TKValueSet(value, sub->key ? 1 : 0, kTKValLong);
        break;
    }
}

}  // namespace

void IDESetProcedureName(IDEcMViewDSet* module, const char* name)
{
    module->procedure = name ? name : "";
    // The name is kept even when no record matches, so a later AddGlobalSubName can make one. An
    // empty name is looked up as null and leaves no current record.
    module->currentGlobalSub = IDEGlobalSubFind(module, module->procedure.empty() ? nullptr : name);
}

bool IDEGlobalSubMember(IDEcMViewDSet* module, TKMemberCall& call)
{
    switch (call.id) {
    case kIDECmdAddGlobalSubName:
        // True tells the caller the id belongs here, even when the call's reason is another and
        // nothing was done.
        if (call.reason == kTKCallCommand) AddGlobalSubName(module, call);
        return true;
    case kIDEPropGlobalSubMenuPreset:
    case kIDEPropGlobalSubPromptPreset:
    case kIDEPropGlobalSubQKPreset:
    case kIDEPropGlobalSubMenuCBPreset:
    case kIDEPropGlobalSubQKeyCBPreset:
        if (call.reason == kTKCallGet && call.value) Preset(module, call.id, call.value);
        return true;
    default:
        return false;
    }
}
