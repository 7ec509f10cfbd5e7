// The WSL tool: the factory of script sessions, the application's own session and the run of a
// script file through it, and the entries of the engine's library that make the script instance.
#include "script/wsltool.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkvalue.h"
#include "platform/win32/w32module.h"
#include "script/wslsession.h"

namespace {

constexpr uint16_t kNoEngineStatus = 1;

void ClearValue(void* value) { TKValueClear(static_cast<TKValue*>(value)); }

}  // namespace

WSLcTool::WSLcTool(uint32_t module, uint16_t zone) : TKcTool(module, kTKModeBase)
{
    TKConstructed(this, zone);
}

WSLcTool::~WSLcTool()
{
    // Session and tool hold plain pointers to each other, and whichever goes first clears the
    // other's. The test leaves alone a session that no longer names this tool.
    if (session && session->tool == this) session->tool = nullptr;
}

void* WSLcTool::CastTo(TKClassId id)
{
    // The base class is asked about these three ids and no others; a further id that it could
    // answer still gives null.
    if (id == kTKcSafeObjId || id == kTKcRefCountObjId || id == 0) return TKcTool::CastTo(id);
    return nullptr;
}

TKcObject* WSLcTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    if (classId != kSEcSessionId) return nullptr;
    return new (kTKAllocTracked, kTKGeneralPool)
        SEcSession(TKCastTo<TKcNRoot>(owner, kTKcNRootId), reinterpret_cast<uintptr_t>(this), mode);
}

TKcTool* WSLToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) WSLcTool(module, 0); }

SEcSession* GetAddinSession(WSLcTool* tool)
{
    if (tool->session) return tool->session;
    TKcAppl* app = TKGetApp();
    auto* owner = TKCastTo<TKcDSet>(app, kTKcDSetId);
    auto* session =
        TKCastTo<SEcSession>(TKCreateByClassId(kSEcSessionId, owner, 0, nullptr, false), kSEcSessionId);
    // On failure tool->session stays null, so the next call tries again.
    if (!session) return nullptr;
    session->SetName(kWSLAddinSessionName);
    session->tool = tool;
    tool->session = session;
    if (auto* items = static_cast<TKcCollectionIface*>(app->CastTo(kTKTraitCollectionIface)))
        TKCollectionIfaceAdd(items, session, kSEcSessionId, 0);
    return session;
}

void RunScriptFile(const char* path)
{
    TKMarkScope frame;
    auto* tool = static_cast<WSLcTool*>(TKToolFromId(TKAppToolRegistry(), kVRDWSLToolId));
    SEcSession* session = tool ? GetAddinSession(tool) : nullptr;
    if (!session) return;
    // The session's operations refuse to work until this is set, so it is set at each run,
    // whatever the state before.
    session->open = 1;
    TKValue mode;
    TKValueInitRecord(&mode);
    TKValueSet(&mode, kWSLModeFromPath, kTKValShort);
    TKValue args[2];
    TKValueInitRecord(&args[0]);
    TKValueInitRecord(&args[1]);
    TKValueSetString(&args[0], path, 0);
    // The record holds the path text; its cleanup is tied to the frame so that it is cleared even
    // when a script's error leaves ExecuteScriptFile early. args[1] stays an initialised, unset
    // record, as this mode takes the name from the path.
    TKRegisterCleanup(&args[0], ClearValue, kTKCleanupFrame);
    session->iface.ExecuteScriptFile(&mode, args);
}

void WSLNoOperation() {}

uint16_t MakeScriptInstance(const char* application, const char* kind, SEHostCallback host,
                            const char* language, uint32_t country, uint32_t size, uint32_t codePage,
                            SEcInstance** out, uint32_t reserved, uint32_t version)
{
    // Each successful load takes one more reference on the library, which is not given back here
    // and so keeps it loaded for FreeScriptInstance, whose GetModuleHandleA takes none.
    // MAKEINTRESOURCEA makes GetProcAddress look the entry up by ordinal, not by name. Without an
    // entry, out is not written, so callers must go by the status.
    auto make = reinterpret_cast<SEMakeInstanceFn>(
        GetProcAddress(LoadLibraryA(kSEScriptLibrary), MAKEINTRESOURCEA(kSEMakeInstanceEntry)));
    return make ? make(application, kind, host, language, country, size, codePage, out, reserved, version)
                : kNoEngineStatus;
}

void FreeScriptInstance(SEcInstance* instance)
{
    // The library is loaded while an instance of it lives.
    auto release = reinterpret_cast<SEFreeInstanceFn>(
        GetProcAddress(GetModuleHandleA(kSEScriptLibrary), MAKEINTRESOURCEA(kSEFreeInstanceEntry)));
    if (release) release(instance);
}
