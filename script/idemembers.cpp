// The member table of the scripting-interface tool's traits as the dispatcher knows them: the
// add-in manager's (trait Addin) and the commands and properties of a document's script module
// (trait IDE) that are served.
#include "framework/ids/ids.h"
#include "framework/kernel/tkmember.h"
#include "script/amaddinmgr.h"
#include "script/idemodule.h"

#include <iterator>

namespace {

constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kBool = TKTypeWord(1, 5);
constexpr uint32_t kReadOnly = kTKMemberReadable | kTKMemberReadOnly;
constexpr uint32_t kLong = TKTypeWord(1, 2);
constexpr uint32_t kShort = TKTypeWord(1, 3);

// A run leaves no undo step of its own behind (kind 0x400): it opens the empty one it names.
constexpr uint32_t kRunArgs[] = {kText, kBool | kTKTypeOptional, kBool | kTKTypeOptional};
const TKCommandRecord kRun[] = {{0x400, 3, kRunArgs}, {0x400, 2, kRunArgs}, {0x400, 1, kRunArgs}};
constexpr uint32_t kNameArg[] = {kText};
const TKCommandRecord kName[] = {{0x400, 1, kNameArg}};
const TKCommandRecord kNoArguments[] = {{0x400, 0, nullptr}};
constexpr uint32_t kModeArg[] = {kShort};
const TKCommandRecord kMode[] = {{0x400, 1, kModeArg}};
// CreateCustomAtFunction: the text; a missing one is the command's own refusal.
constexpr uint32_t kAtFunctionArgs[] = {kText | kTKTypeOptional};
const TKCommandRecord kAtFunction[] = {{0x400, 1, kAtFunctionArgs}, {0x400, 0, kAtFunctionArgs}};
// CreateGlobalSub: the procedure name, its value, and the answer it gives back; defining changes
// nothing of the document to undo.
constexpr uint32_t kDefineArgs[] = {kText, kLong | kTKTypeOptional, kShort | kTKTypeOptional};
const TKCommandRecord kDefine[] = {{0x400 | kTKMemberResultLast2, 3, kDefineArgs}, {0x400, 2, kDefineArgs}};

// AddGlobalSubName: the menu text, prompt and quick-key text, and whether the menu entry and
// the quick key are wanted.
constexpr uint32_t kAddSubArgs[] = {kText, kText, kText, kBool, kBool};
const TKCommandRecord kAddSub[] = {{0x400, 5, kAddSubArgs}};

constexpr TKCommandRow kCommandRows[] = {
    {kTKCmdRunScript, {"RunScript", 0, kRun, uint8_t(std::size(kRun)), 0, 0}},
    {kIDECmdShowScriptEditor, {"ShowScriptEditor", 0, kMode, 1, 0, 0}},
    {kIDECmdCustomAtFunction, {"CustomAtFunction", 0, kNoArguments, 1, 0, 0}},
    {kIDECmdImportScript, {"ImportScript", 0, kName, 1, 0, 0}},
    {kIDECmdCreateCustomAtFunction,
     {"CreateCustomAtFunction", 0, kAtFunction, uint8_t(std::size(kAtFunction)), 0, 0}},
    {kIDECmdCreateGlobalSub, {"CreateGlobalSub", 0, kDefine, uint8_t(std::size(kDefine)), kTKValShort, 0}},
    {kIDECmdSetGlobalSubName, {"SetGlobalSubName", 0, kName, 1, 0, 0}},
    {kIDECmdClearGlobalSubName, {"ClearGlobalSubName", 0, kNoArguments, 1, 0, 0}},
    {kIDECmdAddGlobalSubName, {"AddGlobalSubName", 0, kAddSub, 1, 0, 0}},
};
constexpr TKPropertyRow kPropertyRows[] = {
    {kIDEPropGlobalSubMenuPreset, {"GlobalSubMenuPreset", 0, {kReadOnly, kText}, 0}},
    {kIDEPropGlobalSubPromptPreset, {"GlobalSubPromptPreset", 0, {kReadOnly, kText}, 0}},
    {kIDEPropGlobalSubQKPreset, {"GlobalSubQKPreset", 0, {kReadOnly, kText}, 0}},
    {kIDEPropGlobalSubNamePreset, {"GlobalSubNamePreset", 0, {kReadOnly, kText}, 0}},
    {kIDEPropGlobalSubMenuCBPreset, {"GlobalSubMenuCBPreset", 0, {kReadOnly, kLong}, 0}},
    {kIDEPropGlobalSubQKeyCBPreset, {"GlobalSubQKeyCBPreset", 0, {kReadOnly, kLong}, 0}},
    {kIDEPropNextAvailableSubName, {"NextAvailableSubName", 0, {kReadOnly, kText}, 0}},
    {kIDEPropGlobalSubList, {"GlobalSubList", 0, {kTKMemberReadable, kText}, 0}},
};
constexpr auto kCommands = TKMemberTable<kCommandRows>();
constexpr auto kProperties = TKMemberTable<kPropertyRows>();

// Class index 1 is the add-in manager's trait.
const TKClassTable kClasses[] = {
    kAMAddinClass,
    {kCommands.data(), uint16_t(kCommands.size()), kProperties.data(), uint16_t(kProperties.size()), nullptr,
     0},
};
static_assert(TKClassSlot(kSBIfaceMacroCommands) == 0 && TKClassSlot(kTKIfaceDocScripts) == 1);
const TKToolTable kTool = {uint16_t(std::size(kClasses)), kClasses};

}  // namespace

void IDERegisterMembers() { TKRegisterToolTable(TKClassGroup(kTKIfaceDocScripts), &kTool); }
void IDEWithdrawMembers() { TKRegisterToolTable(TKClassGroup(kTKIfaceDocScripts), nullptr); }
