// Global subs: procedures of a module that the user starts without the editor, by a quick key.
// Each is a record of the module's list with its procedure name, the menu text and prompt it
// was given, and its key and binding; the records are saved with the module.
#pragma once

#include <cstdint>
#include <list>

class IDEcMViewDSet;

// The room of a record's texts, terminator included: a longer text is refused, never cut.
inline constexpr uint32_t kIDEProcedureBytes = 124;
inline constexpr uint32_t kIDEMenuTextBytes = 256;
inline constexpr uint32_t kIDEPromptBytes = 256;
// A quick key: a character with this added (the Ctrl shortcut code).
inline constexpr uint32_t kIDEQuickKeyBase = 0x1000000;
// The step a quick key's run opens.
inline constexpr uint32_t kIDEGlobalSubKeyStep = 0xF6406;

struct IDEGlobalSub {
    uint32_t commandId = 0;  // of its menu entry, 0 without one
    uint32_t key = 0;  // 0 when none
    bool keyBound = false;
    bool menuPresent = false;
    IDEcMViewDSet* module = nullptr;
    char procedure[kIDEProcedureBytes] = {};
    char menuText[kIDEMenuTextBytes] = {};  // as given, without the key hint
    char prompt[kIDEPromptBytes] = {};  // empty: the default prompt
};
using IDEGlobalSubs = std::list<IDEGlobalSub>;

// IDESetGlobalSub: the record of the procedure (made when missing) takes the menu text, prompt
// and key; a key already bound to the record is not bound again, a key of 0 unbinds it. A
// record left with neither key nor menu text goes (and the document is changed): null. A
// procedure name or text too long for the record is refused with kTKErrTextTooLong.
IDEGlobalSub* IDESetGlobalSub(IDEcMViewDSet* module, const char* procedure, const char* menuText,
                              const char* prompt, uint32_t key);
// IDEGlobalSubFind: the record of the procedure name (compared by character), or null.
IDEGlobalSub* IDEGlobalSubFind(IDEcMViewDSet* module, const char* procedure);
// IDEGlobalSubsInstall: every record's key bound again (after the module was reopened).
void IDEGlobalSubsInstall(IDEcMViewDSet* module);
// IDEGlobalSubsRemove: the record of the name (every record for null) loses its key binding;
// unless the zone is 0x2000 it is freed.
void IDEGlobalSubsRemove(IDEcMViewDSet* module, const char* procedure, uint16_t zone);
// IDERunGlobalSub: the record's procedure runs through the module handle.
void IDERunGlobalSub(IDEGlobalSub* sub);
