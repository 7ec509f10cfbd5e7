// Tools: the tool object of every component (its code and resource modules, id and menu
// bar, and the class factory that makes its objects by class id), loading a tool on first
// use from its registry entry, and the lookup of the tool that serves an id.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkvalue.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcMemberIface;

// Flags of a tool entry.
enum : uint16_t {
    kTKToolIdGiven = 0x02,  // TOOLID was present
    kTKToolPreload = 0x04,  // loaded at start-up
    kTKToolNoIntlResource = 0x08,  // the resource library is a plain library
    kTKToolHasMenuResource = 0x10,  // the menu bar is built from the tool's resources
};

// Creation kinds of CreateObjectEx for the helper objects of scripts: plain (the class's own
// binding), bound (the id map in record 1) and detached (a palette colour by record 1, a name
// when record 2 is set).
enum : uint32_t { kTKCreatePlain = 1, kTKCreateBound = 2, kTKCreateDetached = 3 };

class TKcTool : public TKcSafeObj {
public:
    // The tool base over a code module; construction completes with zone.
    TKcTool(uint32_t module, uint16_t zone);
    // Frees a resource module that is neither the code module nor the framework tool's
    // modules, and empties the menu-bar cell; the code module stays loaded.
    ~TKcTool() override;

    TKcObject* GetNamedObject() override;  // null: a tool has no named object
    TKClassId GetClassId() override;  // 0

    // The class factory: an object of one of the tool's classes, or null for any other id.
    virtual TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                                    uint16_t mode) = 0;
    // The factory with creation arguments: an object of the class made for owner at the
    // requester's asking, with its argument records and creation kind; null here.
    virtual TKcObject* CreateObjectEx(TKClassId classId, TKcObject* owner, TKcObject* requester,
                                      TKArgRecord* args, uint32_t kind, uint16_t zone);
    virtual void Initialise();  // nothing
    // An inter-process request (code, the requester to answer, its data and their size, the
    // data followed by a zero byte): 0 here, when the tool answers none.
    virtual uint32_t HandleRequest(uint32_t code, uintptr_t requester, const void* data, uint32_t size);

    uint32_t module = 0;  // the library of the tool's code
    uint32_t resourceModule = 0;  // the library of its resources, set by the loader
    TKClassId toolId = 0;  // set by the loader from the registry entry
    TKPtrCell menuBar;  // the tool's menu bar, set by the loader
};

// The framework's tool class, from which the application tool derives: it makes no objects.
class VRDcTool : public TKcTool {
public:
    VRDcTool(uint32_t module, uint16_t mode);
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;  // null
    virtual uint32_t GetToolCaption(char* buffer, uint32_t size);  // 0
    virtual uint32_t GetToolShortCaption(char* buffer, uint32_t size);  // 0
};
// Builds a VRDcTool in memory of sizeof (VRDcTool) bytes that the caller got from TKNew
// (for libraries that reach the kernel through the ordinal table).
TKcTool* VRDToolCtor(void* memory, uint32_t module, uint16_t mode);

// The entry that a tool library exports as <name>ToolCt: makes the tool over its module.
using TKToolCtFn = TKcTool* (*)(uint32_t module);

// One registered tool (plain data; the registry's owner keeps the texts).
struct TKToolEntry {
    TKClassId toolId;
    uint16_t flags;
    char* library;  // DLLFILE, without extension
    char* name;  // the tool's name: its entry is name + "ToolCt"
    char* resourceLibrary;  // resource library prefix, or null: the code library
    TKcTool* tool;  // null until loaded
};
// An id that a tool serves (the object records of the registry).
struct TKClassMapRecord {
    uint16_t toolIndex;
    TKClassId id;
    uint32_t extra;
};
// The tools and the class map; the application owns it (the shell fills it).
struct TKToolRegistry {
    TKToolEntry* tools = nullptr;
    uint16_t toolCount = 0;
    uint16_t toolCapacity = 0;
    TKClassMapRecord* classMap = nullptr;
    uint16_t classCount = 0;
    uint16_t classCapacity = 0;
    TKcTool* frameworkTool = nullptr;  // answers kTKBareToolId and kTKFrameworkToolId
};

// The application's registry (null: none yet); setting it also routes the tools' resource
// modules (TKGetToolResModule) through it.
void TKSetAppToolRegistry(TKToolRegistry* registry);
TKToolRegistry* TKAppToolRegistry();

// What loading asks of the layers above; registered by them at start-up, every entry may
// be null (and so may the table).
struct TKToolServices {
    uint32_t (*setPointerMode)(uint32_t mode) = nullptr;  // the application's; returns the old mode
    // A library by prefix (+ the language code when asked) + ".DLL"; the name tried goes to
    // nameBuffer (80 bytes). Without it: "EN" and the Win32 layer's module loading.
    uint32_t (*loadLanguageModule)(const char* prefix, bool withLanguage, char* nameBuffer) = nullptr;
};
void TKSetToolServices(const TKToolServices* services);  // the table stays the caller's

// The application's pointer mode set for a scope (setPointerMode of the tool services) and
// restored however the scope ends; nothing without the service. 25 is the frame mode that
// the OLE tool's loading and some commands run under.
inline constexpr uint32_t kTKFrameMode = 25;
class TKModeScope {
public:
    explicit TKModeScope(uint32_t mode);
    ~TKModeScope();
    TKModeScope(const TKModeScope&) = delete;
    TKModeScope& operator=(const TKModeScope&) = delete;

private:
    uint32_t previous_ = 0;
    bool set_ = false;
};

// The library of a tool: mode 1 a language resource library, 0 a plain one; raises
// kTKErrLibraryLoad with the name that failed.
uint32_t TKLoadToolLibrary(TKToolRegistry* registry, const char* library, uint32_t mode);
// An entry of a loaded library by name, or null.
void* TKGetToolEntry(TKToolRegistry* registry, uint32_t module, const char* name);
// The tool of an entry, loaded on first use: library, <name>ToolCt, resource library,
// Initialise, menu bar. Raises kTKErrLibraryLoad, kTKErrNoToolEntry or kTKErrNoToolObject and then leaves the
// entry, the library and the registry as they were.
TKcTool* TKLoadTool(TKToolRegistry* registry, TKToolEntry* entry);
// The cursor of a resource id: the tool named by bits 16 to 29 (loaded when needed), the cursor
// number in the low 16 bits, from that tool's resource module; 0 when the tool or the cursor is
// not there.
HCURSOR TKLoadToolCursor(uint32_t resourceId);
// The framework tool's resource ids: its group in bits 16 to 29 and the resource bit.
inline constexpr uint32_t kTKFrameworkResources = 0x803F0000;
// The tool of a tool id (loading it); kTKErrNotSupported for an id the registry does not hold.
TKcTool* TKToolFromId(TKToolRegistry* registry, TKClassId toolId);
// The same without loading: null while the tool is not loaded.
TKcTool* TKToolIfLoaded(TKToolRegistry* registry, TKClassId toolId);
// The tool serving a class id (by its group), or another id (by the class map; else the
// framework's tool).
TKcTool* TKFindToolById(TKToolRegistry* registry, TKClassId id);
constexpr TKClassId TKToolIdOf(TKClassId id) { return id & 0xFFFC0000u; }
// An object of the tool's factory, named and hooked as asked; zones other than 0 and
// 0x2000 delete it when the calling frame ends as that clean-up kind says. Null for an
// unknown class.
TKcObject* TKToolCreateObject(TKcTool* tool, TKClassId classId, TKcObject* owner, const char* name,
                              TKcObject* attachObject, uint16_t zone, bool attachFlag);
// The same through the tool that serves the class in the application's registry.
TKcObject* TKCreateObject(TKcObject* owner, TKClassId classId, const char* name, TKcObject* attachObject,
                          uint16_t zone, bool attachFlag);
// The same through the tool's factory with creation arguments (CreateObjectEx); when attach
// is set, the new object's Attached (args, kind) follows. Null for an unknown class or kind.
TKcObject* TKCreateObjectEx(TKcObject* requester, TKClassId classId, TKcObject* owner, TKArgRecord* args,
                            uint32_t kind, uint16_t zone, bool attach);
// The object that serves a class or command-class id in the active context (the command
// target search from the active view), with the serving interface in *iface; null for none.
TKcObject* TKFindClassObject(TKClassId id, TKcMemberIface** iface);
