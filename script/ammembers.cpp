// The member table of the trait Addin (the add-in manager's): its commands and properties as the
// dispatcher knows them, in the scripting-interface tool's traits.
#include "framework/ids/ids.h"
#include "framework/kernel/tkmember.h"
#include "script/amaddinmgr.h"

#include <iterator>

namespace {

constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kLong = TKTypeWord(1, 2);
constexpr uint32_t kShort = TKTypeWord(1, 3);
constexpr uint32_t kList = TKTypeWord(1, 8);
constexpr uint32_t kObject = TKTypeWord(1, 9);
constexpr uint32_t kReadOnly = kTKMemberReadable | kTKMemberReadOnly;
// The manager's commands change nothing of a document that an undo could give back.
constexpr uint32_t kNoUndo = 0x400;

constexpr uint32_t kNameArg[] = {kText};
const TKCommandRecord kName[] = {{kNoUndo, 1, kNameArg}};
const TKCommandRecord kNoArguments[] = {{kNoUndo, 0, nullptr}};
constexpr uint32_t kStateArgs[] = {kText, kShort};
const TKCommandRecord kState[] = {{kNoUndo, 2, kStateArgs}};
// An application property's number and two texts of the tool's language module.
constexpr uint32_t kChoiceArgs[] = {kLong, kLong, kLong};
const TKCommandRecord kChoice[] = {{kNoUndo, 3, kChoiceArgs}};
// RunKVSFile: the path and the entry (a procedure's name; none: the file's main code).
constexpr uint32_t kRunFileArgs[] = {kText, kText | kTKTypeOptional};
const TKCommandRecord kRunFile[] = {{kNoUndo, 2, kRunFileArgs}, {kNoUndo, 1, kRunFileArgs}};
// AddinDescription: the name, and the text it gives back.
constexpr uint32_t kDescriptionArgs[] = {kText, kText | kTKTypeOptional};
const TKCommandRecord kDescription[] = {{kNoUndo | kTKMemberResultLast2, 2, kDescriptionArgs},
                                        {kNoUndo, 1, kDescriptionArgs}};

constexpr TKCommandRow kCommandRows[] = {
    {kAMCmdLoadAddin, {"LoadAddin", 0, kName, 1, kTKValObject, 0}},
    {kAMCmdUnloadAddin, {"UnloadAddin", 0, kName, 1, 0, 0}},
    {kAMCmdIsAddinLoaded, {"IsAddinLoaded", 0, kName, 1, kTKValShort, 0}},
    {kAMCmdLoadAddinAndCallEntryPoint, {"LoadAddinAndCallEntryPoint", 0, kChoice, 1, 0, 0}},
    {kVRDCmdRunCheck, {"AddListEntry", 0, kName, 1, 0, 0}},
    {kAMCmdDeleteListEntry, {"DeleteListEntry", 0, kName, 1, 0, 0}},
    {kAMCmdSetAddinState, {"SetAddinState", 0, kState, 1, 0, 0}},
    {kAMCmdProcessAddinList, {"ProcessAddinList", 0, kNoArguments, 1, 0, 0}},
    {kVRDCheckCommand, {"IsAddinNameUnique", 0, kName, 1, kTKValShort, 0}},
    {kAMCmdAddinDescription,
     {"AddinDescription", 0, kDescription, uint8_t(std::size(kDescription)), kTKValText, 0}},
    {kAMCmdRecalcUserFunctions, {"RecalcUserFunctions", 0, kNoArguments, 1, 0, 0}},
    {kSBCmdRunMacro, {"RunKVSFile", 0, kRunFile, uint8_t(std::size(kRunFile)), 0, 0}},
    {kAMCmdRunKVSFileFromChoice, {"RunKVSFileFromChoice", 0, kChoice, 1, 0, 0}},
    {kVRDCmdLoadAddinAtStartUp, {"LoadAddinAtStartUp", 0, kName, 1, 0, 0}},
};
constexpr TKPropertyRow kPropertyRows[] = {
    {kAMPropAddins, {"Addins", 0, {kReadOnly, kList}, 0}},
    {kAMPropScriptFileList, {"ScriptFileList", 0, {kReadOnly, kObject}, 0}},
    {kAMPropAddinList, {"AddinList", 0, {kReadOnly, kList}, 0}},
    {kAMPropLoadedAddinList, {"LoadedAddinList", 0, {kReadOnly, kList}, 0}},
    {kAMPropAddinDirectory, {"AddinDirectory", 0, {kReadOnly, kText}, 0}},
};
constexpr auto kCommands = TKMemberTable<kCommandRows>();
constexpr auto kProperties = TKMemberTable<kPropertyRows>();

}  // namespace

const TKClassTable kAMAddinClass = {kCommands.data(),
                                    uint16_t(kCommands.size()),
                                    kProperties.data(),
                                    uint16_t(kProperties.size()),
                                    nullptr,
                                    0};
