// Global subs: procedures of a module that the user starts without the editor, from an entry of
// the Macro menu of every frame or by a quick key. Each is a record of the module's list with
// its procedure name, its menu text and prompt, its key and binding; the records are saved
// with the module.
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
// The step a quick key's run opens; the key hint after a menu text (its last character stands
// for the key); the prompt of an entry given none (%1 the procedure).
inline constexpr uint32_t kIDEGlobalSubKeyStep = 0xF6406;
inline constexpr uint32_t kIDEKeyHintText = 0xF640C;
inline constexpr uint32_t kIDEDefaultPromptText = 0xF640E;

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
// and key; a key already bound to the record is not bound again, a key of 0 unbinds it; a menu
// text adds or changes its entry (with the key hint while the key is bound), none removes it. A
// record left with neither key nor menu entry goes (and the document is changed): null. A
// procedure name or text too long for the record is refused with kTKErrTextTooLong.
IDEGlobalSub* IDESetGlobalSub(IDEcMViewDSet* module, const char* procedure, const char* menuText,
                              const char* prompt, uint32_t key);
// IDEGlobalSubFind: the record of the procedure name (compared by character), or null.
IDEGlobalSub* IDEGlobalSubFind(IDEcMViewDSet* module, const char* procedure);
// IDEGlobalSubsInstall: every record's key bound and menu entry added again (after the module
// was reopened).
void IDEGlobalSubsInstall(IDEcMViewDSet* module);
// IDEGlobalSubsRemove: the record of the name (every record for null) loses its menu entry and
// key binding; unless the zone is 0x2000 it is freed.
void IDEGlobalSubsRemove(IDEcMViewDSet* module, const char* procedure, uint16_t zone);
// IDERunGlobalSub: the record's procedure runs through the module handle.
void IDERunGlobalSub(IDEGlobalSub* sub);

// The entries of the Macro menu (ideglobalsubmenu.cpp). IDEMenuAddItem: a new command item with
// the text and the prompt (the default one naming the procedure when empty) at the end of the
// global subs' entries of every frame's Macro menu; its command id. The first entry of all
// puts a separator before the menu's own entries (and shows a menu without any).
uint32_t IDEMenuAddItem(IDEGlobalSub* sub, const char* text, const char* prompt);
// IDEMenuUpdateItem: the record's entry takes the text and prompt.
void IDEMenuUpdateItem(IDEGlobalSub* sub, const char* text, const char* prompt);
// IDEMenuRemoveItem: the entry leaves every menu; with the last one goes the separator (and a
// menu left empty is hidden).
void IDEMenuRemoveItem(uint32_t commandId);
