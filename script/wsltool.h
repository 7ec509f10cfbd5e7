// The WSL tool: its factory makes script sessions (SEcSession); it keeps the application's own
// session "AddinMgr", through which a script file given by its path is run, and the entries
// through which the script instance of the engine's library is made and freed.
#pragma once

#include "framework/kernel/tktool.h"
#include "script/seengine.h"

#include <cstdint>

class SEcSession;

inline constexpr const char* kWSLAddinSessionName = "AddinMgr";

class WSLcTool final : public TKcTool {
public:
    WSLcTool(uint32_t module, uint16_t zone);
    ~WSLcTool() override;  // the session stays with the application that holds it

    void* CastTo(TKClassId id) override;  // the safe and counted object, 0
    // A session for kSEcSessionId (in the general pool, with the mode as its zone); null for
    // every other class.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;

    SEcSession* session = nullptr;  // "AddinMgr", made on first use
};

TKcTool* WSLToolCt(uint32_t module);
// GetAddinSession: the tool's session, made on first use as the application's child named
// "AddinMgr" and aggregated on the application under kSEcSessionId.
SEcSession* GetAddinSession(WSLcTool* tool);
// RunScriptFile (ordinal 2948): the application's session, opened, runs the script file at the
// path. A script's error passes to the caller.
void RunScriptFile(const char* path);
void WSLNoOperation();  // ordinal 2949: nothing
// The script instance made and freed by the engine's library (ZEPKUR6 entries 10 and 11); 1
// when the library has no such entry.
uint16_t MakeScriptInstance(const char* application, const char* kind, SEHostCallback host,
                            const char* language, uint32_t country, uint32_t size, uint32_t codePage,
                            SEcInstance** out, uint32_t reserved, uint32_t version);
void FreeScriptInstance(SEcInstance* instance);
