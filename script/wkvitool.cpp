// The scripting-interface tool: construction with the script instance, the bridge and the
// placeholder handles, the start report, the global names and the handle services.
#include "script/wkvitool.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkscript.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32resource.h"
#include "script/scbridge.h"
#include "script/scerror.h"

#include <iterator>

namespace {

constexpr uint32_t kOutOfMemoryStatus = 14;
constexpr uint32_t kInstanceOptions = 0x8000;
constexpr uint32_t kGlobalHelpText = 0xF0703;
constexpr uint32_t kGlobalFlags = 0x2E00;

WKVIcTool* gTool = nullptr;

struct GlobalName {
    uint32_t text;
    uint32_t typeWord;
    uint32_t number;
};
const GlobalName kGlobals[] = {
    {0xF0307, 0x778209, 1}, {0xF0309, 0x78209, 3}, {0xF0308, 0, 2},
    {0xF030A, 0x28209, 4},  {0xF030B, 0x78209, 8},
};

}  // namespace

std::string WKVIText(const WKVIcTool* tool, uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadStringFrom(tool->resourceModule, id, &length);
    std::string copy = text ? text : "";
    if (text) TKResourceRelease(text);
    return copy;
}

WKVIcTool::WKVIcTool(uint32_t module, uint16_t zone) : TKcTool(module, kTKModeBase)
{
    gTool = this;
    startStatus = CreateInstance();
    if (startStatus == 0) {
        bridge = new (kTKAllocTracked, kTKGeneralPool) SCcBridge(instance, this, &handles, 0);
        bridge->addinCallWord = &addinCallWord;
        SCRegisterClassControl(bridge);
        for (uint32_t i = 0; i < kWKVIPlaceholders; ++i)
            new (kTKAllocTracked, kTKGeneralPool) VHandle(nullptr, kVHPlaceholder, &placeholders, 0);
    }
    TKConstructed(this, zone);
}

WKVIcTool::~WKVIcTool()
{
    if (instance && freeInstance) freeInstance(instance);
    delete bridge;
    if (gTool == this) gTool = nullptr;
}

void* WKVIcTool::CastTo(TKClassId id)
{
    if (id == kTKcSafeObjId || id == kTKcRefCountObjId || id == 0) return TKcTool::CastTo(id);
    return nullptr;
}

TKcObject* WKVIcTool::CreateObject(TKClassId, TKcObject*, TKcObject*, uint16_t) { return nullptr; }

uint16_t WKVIcTool::CreateInstance()
{
    HMODULE library = LoadLibraryA(kSEScriptLibrary);
    auto make =
        reinterpret_cast<SEMakeInstanceFn>(GetProcAddress(library, MAKEINTRESOURCEA(kSEMakeInstanceEntry)));
    freeInstance =
        reinterpret_cast<SEFreeInstanceFn>(GetProcAddress(library, MAKEINTRESOURCEA(kSEFreeInstanceEntry)));
    // Without the engine's library the product has no engine: a status of its own, reported once.
    if (!make || !freeInstance) return 1;
    uint16_t status = make("TVYNR6", "DOCUMENT", WKVIHostEntry, "en", 1, 256, 5, &instance, 0, 1);
    if (status || !instance) {
        instance = nullptr;
        return status ? status : 1;
    }
    instance->SetHost(this);
    instance->SetOptions(kInstanceOptions);
    return 0;
}

void WKVIcTool::Initialise()
{
    if (startStatus) {
        if (!startReported)
            TKReportError(
                startStatus == kOutOfMemoryStatus ? uint32_t(kTKErrOutOfMemory) : uint32_t(kSCErrStartFailed),
                nullptr, nullptr, nullptr, 0, kTKReportReturn);
        startReported = true;
        return;
    }
    std::string help = WKVIText(this, kGlobalHelpText);
    for (const GlobalName& global : kGlobals)
        instance->RegisterGlobal(5, WKVIText(this, global.text).c_str(), global.typeWord, global.number,
                                 SCGetTypeLibrary(), help.c_str(), kGlobalFlags);
}

TKcTool* WKVIToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) WKVIcTool(module, 0); }

VHandle* SCMakeHandleFor(TKcObject* object, TKScriptClassIdRecord* classId)
{
    auto* handle =
        new (kTKAllocTracked, kTKGeneralPool) VHandle(object, 0, gTool ? &gTool->handles : nullptr, 0);
    handle->userWord = 0;
    if (classId) *classId = handle->classId;
    return handle;
}

void SCSetHandleWord(VHandle* handle, uintptr_t word)
{
    if (handle) handle->userWord = word;
}

const TKScriptTypeLibrary* SCGetTypeLibrary()
{
    const TKScriptTablesRecord* tables = TKScriptTables();
    return tables ? tables->typeLibrary : nullptr;
}
