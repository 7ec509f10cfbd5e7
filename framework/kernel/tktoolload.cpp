// Loading a tool on first use: its library, its constructor entry, its resource library,
// its initialisation and its menu bar, undone as a whole when a step fails.
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"

#include "platform/win32/w32cursor.h"
#include "platform/win32/w32module.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Only the pointer is kept, so the table must outlive its use; null selects the defaults.
const TKToolServices* gServices = nullptr;

constexpr size_t kModuleNameBytes = 80;
constexpr uint16_t kOleSupportLibrary = 700;

// Prefix "ABC" gives "ABCEN.DLL" with the language and "ABC.DLL" without. The buffer must hold
// kModuleNameBytes; a longer name is cut to 79 characters.
uint32_t DefaultLanguageModule(const char* prefix, bool withLanguage, char* nameBuffer)
{
    std::snprintf(nameBuffer, kModuleNameBytes, "%s%s.DLL", prefix, withLanguage ? "EN" : "");
    // A module already loaded is found again and counted, so that every free is matched.
    return LoadLibraryA(nameBuffer);
}

// Cleanups take a void pointer, so AsResource widens the 32-bit module handle into one and this
// narrows it back.
void FreeLibraryCleanup(void* module)
{
    FreeLibrary(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(module)));
}
void* AsResource(uint32_t module) { return reinterpret_cast<void*>(static_cast<uintptr_t>(module)); }

}  // namespace

void TKSetToolServices(const TKToolServices* services) { gServices = services; }

TKModeScope::TKModeScope(uint32_t mode)
{
    if (gServices && gServices->setPointerMode) {
        previous_ = gServices->setPointerMode(mode);
        set_ = true;
    }
}

TKModeScope::~TKModeScope()
{
    // The services are tested again because the table may have been replaced since the constructor
    // ran; set_ tells whether there is an old mode to restore.
    if (set_ && gServices && gServices->setPointerMode) gServices->setPointerMode(previous_);
}

uint32_t TKLoadToolLibrary(TKToolRegistry*, const char* library, uint32_t mode)
{
    // Starts empty so that the report can tell whether a name was tried; if none was written, it
    // gives the library argument instead.
    char failed[kModuleNameBytes] = "";
    auto load =
        gServices && gServices->loadLanguageModule ? gServices->loadLanguageModule : DefaultLanguageModule;
    uint32_t module = library ? load(library, mode == 1, failed) : 0;
    if (!module) TKReportError(kTKErrLibraryLoad, failed[0] ? failed : library, nullptr, nullptr, 0, 0);
    return module;
}

void* TKGetToolEntry(TKToolRegistry*, uint32_t module, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}

// Each acquired resource is registered for clean-up on error before the next step that can fail,
// so a failure part-way leaves no half-loaded tool behind.
TKcTool* TKLoadTool(TKToolRegistry* registry, TKToolEntry* entry)
{
    if (entry->tool) return entry->tool;
    TKMarkScope frameA;
    uint32_t pointerMode = 0;
    // The OLE tool needs its support library loaded first and runs its loading in frame mode;
    // other tools load in pointer mode 0.
    if (entry->toolId == kTKOleToolId) {
        TKLoadComponentLibrary(nullptr, kOleSupportLibrary, 0);
        pointerMode = kTKFrameMode;
    }
    TKcTool* tool = nullptr;
    {
        TKMarkScope frameB;
        TKModeScope mode(pointerMode);
        uint32_t library = TKLoadToolLibrary(registry, entry->library, 0);
        std::string entryName = std::string(entry->name ? entry->name : "") + "ToolCt";
        {
            TKMarkScope frameC;
            TKRegisterCleanup(AsResource(library), FreeLibraryCleanup, kTKCleanupOnError);
            auto construct =
                reinterpret_cast<TKToolCtFn>(TKGetToolEntry(registry, library, entryName.c_str()));
            if (!construct)
                TKReportError(kTKErrNoToolEntry, entry->library, entryName.c_str(), nullptr, 0, 0);
            tool = construct(library);
            // Reported while the library's release is still armed, so a null tool frees it.
            if (!tool) TKReportError(kTKErrNoToolObject, entry->library, entryName.c_str(), nullptr, 0, 0);
        }
        // From here a failure deletes the tool and frees its library again.
        TKRegisterCleanup(AsResource(library), FreeLibraryCleanup, kTKCleanupOnError);
        // The tool's destructor is code in that library, so the tool has to be deleted while the
        // library is still loaded. Keep this registration after the library's.
        TKRegisterCleanup(tool, TKObjectAbandon, kTKCleanupOnError);
        // Saves the null in the entry before it is overwritten. Without this, a failure in a later
        // step would leave a deleted tool there, and the next call would return it at once.
        TKFrameSaveValue(&entry->tool, sizeof entry->tool);
        // Set before Initialise, so that a lookup of this entry made during it finds the tool
        // instead of loading it again.
        entry->tool = tool;
        tool->module = library;
        if (entry->resourceLibrary)
            tool->resourceModule = TKLoadToolLibrary(registry, entry->resourceLibrary,
                                                     (entry->flags & kTKToolNoIntlResource) ? 0 : 1);
        else
            tool->resourceModule = library;
        tool->toolId = entry->toolId;
        tool->Initialise();
        TKToolAttachMenuBar(tool, entry);
    }
    return tool;
}

HCURSOR TKLoadToolCursor(uint32_t resourceId)
{
    TKToolRegistry* registry = TKAppToolRegistry();
    if (!registry) return 0;
    // For 0x803F0005 the shift and mask drop the top two bits and give group 0x3F; the low half,
    // 5, is the cursor number.
    TKClassId toolId = TKToolIdOfGroup((resourceId >> 16) & 0x3FFFu);
    TKcTool* tool = toolId == kTKFrameworkToolId ? registry->frameworkTool : nullptr;
    // Reached for other tools, or when the registry has no framework tool set. A failing load
    // raises here rather than returning 0.
    for (uint16_t i = 0; !tool && i < registry->toolCount; ++i)
        if (registry->tools[i].toolId == toolId) tool = TKLoadTool(registry, &registry->tools[i]);
    if (!tool) return 0;
    uint32_t module = tool->resourceModule ? tool->resourceModule : tool->module;
    return LoadCursorA(HINSTANCE(uintptr_t(module)), MAKEINTRESOURCEA(resourceId & 0xFFFF));
}
