// Reading the tool registry from the configuration: the TOOLS list, each tool's section and
// the sections of its objects, then the PRELOAD tools.
#include "shell/vrdtoolreg.h"

#include "shell/vrdconfig.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknamereg.h"
#include "framework/kernel/tkreport.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kFirstCapacity = 32;
constexpr uint16_t kGrowBy = 16;
constexpr uint32_t kValueBytes = 512;
constexpr const char* kSeparators = " ,\t\n";

struct Source {
    uint32_t mode;
    const char* directory;
    const char* file;
};
// Every source is asked of the built-in table, so the first one always answers.
constexpr Source kSources[] = {{2, "", "TVYNR6.CFG"}, {1, "", "WIN.INI"}, {1, "", "TVYNR6.CFG"}};

enum class ToolKey { Library, Id, Resources, Objects, Flag };
struct ToolKeyRow {
    const char* key;
    ToolKey kind;
    uint16_t flag;
};
constexpr ToolKeyRow kToolKeys[] = {
    {"DLLFILE", ToolKey::Library, 0},
    {"TOOLID", ToolKey::Id, 0},
    {"RESFILE", ToolKey::Resources, 0},
    {"OBJECTS", ToolKey::Objects, 0},
    {"PRELOAD", ToolKey::Flag, kTKToolPreload},
    {"NOINTLRESOURCE", ToolKey::Flag, kTKToolNoIntlResource},
    {"HASMENURESOURCE", ToolKey::Flag, kTKToolHasMenuResource},
};

enum class ObjectKey { Class, Icon, View, Scope, Traits };
struct ObjectKeyRow {
    const char* key;
    ObjectKey kind;
    uint32_t viewBits;
};
constexpr ObjectKeyRow kObjectKeys[] = {
    {"CTORVERB", ObjectKey::Class, 0},
    {"ICONRESID", ObjectKey::Icon, 0},
    {"SHEET", ObjectKey::View, kVRDViewSheet},
    {"FRAME", ObjectKey::View, kVRDViewFrame},
    {"SCOPE", ObjectKey::Scope, 0},
    {"TRAITS", ObjectKey::Traits, 0},
    {"CUSTOMIZE", ObjectKey::View, kVRDViewCustomize},
    {"TOOL", ObjectKey::View, kVRDViewTool},
    {"WINDOW", ObjectKey::View, kVRDViewWindow},
    {"FILE", ObjectKey::View, kVRDViewFile},
    {"DEFFILE", ObjectKey::View, kVRDViewDefFile},
};

// The record at count, zeroed, after growing the array when it is full.
template <typename T>
T* Slot(T*& array, uint16_t count, uint16_t& capacity)
{
    if (count == capacity) {
        if (capacity > 0xFFFF - kGrowBy) TKReportError(kTKErrOutOfMemory, nullptr, nullptr, nullptr, 0, 0);
        uint16_t grown = capacity ? uint16_t(capacity + kGrowBy) : kFirstCapacity;
        array = static_cast<T*>(TKMemRealloc(array, uint32_t(grown * sizeof(T)), 0, 0));
        capacity = grown;
    }
    array[count] = T{};
    return &array[count];
}

char* Copy(const char* text) { return TKStrDupIn(kTKGeneralPool, 0, 0, text); }

std::vector<std::string> Split(const char* list)
{
    std::vector<std::string> names;
    std::string text = list;
    for (size_t at = text.find_first_not_of(kSeparators); at != std::string::npos;) {
        size_t end = text.find_first_of(kSeparators, at);
        names.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? end : text.find_first_not_of(kSeparators, end);
    }
    return names;
}

TKClassId MemberId(const char* name)
{
    bool isCommand = false;
    return TKIdByName(name, nullptr, &isCommand);
}

// A number, else the first lookup's id, else the second's (when there is one); 0 for none.
TKClassId NumberOr(const char* text, TKClassId (*first)(const char*),
                   TKClassId (*second)(const char*) = nullptr)
{
    uint32_t value = 0;
    if (VRDParseNumber(text, &value)) return value;
    TKClassId id = first(text);
    return id || !second ? id : second(text);
}

class Reader {
public:
    Reader(VRDToolRegistry* registry, VRDProfileFn profile, const Source& source)
        : r_(registry), profile_(profile), source_(source)
    {
    }

    bool Ask(const std::string& section, const char* key, char* buffer)
    {
        return profile_(source_.mode, source_.directory, source_.file, section.c_str(), key, "", buffer,
                        kValueBytes) != 0;
    }

    void ReadTool(const std::string& toolName)
    {
        std::string section = "TVYNR6_" + toolName;
        char value[kValueBytes];
        TKToolEntry* entry = nullptr;
        TKToolRegistry& tools = r_->tools;
        for (const ToolKeyRow& row : kToolKeys) {
            if (!Ask(section, row.key, value)) {
                if (row.kind == ToolKey::Library) return;  // no library: not registered
                continue;
            }
            switch (row.kind) {
            case ToolKey::Library:
                entry = Slot(tools.tools, tools.toolCount, tools.toolCapacity);
                entry->library = Copy(value);
                entry->name = Copy(toolName.c_str());
                break;
            case ToolKey::Id:
                entry->toolId = NumberOr(value, VRDToolIdByName);
                entry->flags |= kTKToolIdGiven;
                break;
            case ToolKey::Resources:
                entry->resourceLibrary = Copy(value);
                break;
            case ToolKey::Objects:
                for (const std::string& object : Split(value)) ReadObject(entry, toolName, object);
                break;
            case ToolKey::Flag:
                entry->flags |= row.flag;
                break;
            }
        }
        ++tools.toolCount;
    }

private:
    void ReadObject(TKToolEntry* tool, const std::string& toolName, const std::string& objectName)
    {
        std::string section = "TVYNR6_" + toolName + "_" + objectName;
        char value[kValueBytes];
        TKToolRegistry& tools = r_->tools;
        uint16_t objectIndex = tools.classCount;
        uint32_t iconResId = 0;
        for (const ObjectKeyRow& row : kObjectKeys) {
            if (!Ask(section, row.key, value)) {
                if (row.kind == ObjectKey::Class) return;  // no class: not registered
                continue;
            }
            switch (row.kind) {
            case ObjectKey::Class: {
                TKClassMapRecord* object = Slot(tools.classMap, tools.classCount, tools.classCapacity);
                object->toolIndex = tools.toolCount;
                object->id = NumberOr(value, VRDClassIdByName, MemberId);
                break;
            }
            case ObjectKey::Icon:
                VRDParseNumber(value, &iconResId);
                break;
            case ObjectKey::View: {
                VRDViewKindRecord* view = Slot(r_->viewKinds, r_->viewKindCount, r_->viewKindCapacity);
                *view = {row.viewBits, Copy(value), row.viewBits == kVRDViewFrame ? iconResId : 0,
                         objectIndex};
                ++r_->viewKindCount;
                tool->flags &= uint16_t(~kTKToolIdGiven);
                break;
            }
            case ObjectKey::Scope:
                for (const std::string& name : Split(value)) {
                    VRDScopeRecord* scope = Slot(r_->scopes, r_->scopeCount, r_->scopeCapacity);
                    *scope = {objectIndex, NumberOr(name.c_str(), VRDClassIdByName, MemberId)};
                    ++r_->scopeCount;
                }
                break;
            case ObjectKey::Traits:
                for (const std::string& name : Split(value)) {
                    VRDTraitRecord* trait = Slot(r_->traits, r_->traitCount, r_->traitCapacity);
                    *trait = {NumberOr(name.c_str(), VRDTraitIdByName, VRDClassIdByName), objectIndex};
                    ++r_->traitCount;
                }
                break;
            }
        }
        ++tools.classCount;
    }

    VRDToolRegistry* r_;
    VRDProfileFn profile_;
    const Source& source_;
};

}  // namespace

void VRDReadToolRegistry(VRDToolRegistry* registry, VRDProfileFn profile, bool preload)
{
    if (!profile) profile = TKGetBuiltinProfileString;
    {
        TKMarkScope frame;
        bool answered = false;
        for (const Source& source : kSources) {
            Reader reader(registry, profile, source);
            char list[kValueBytes];
            if (!reader.Ask("TVYNR6", "TOOLS", list)) continue;
            std::string path = std::string(source.directory) + source.file;
            for (const std::string& tool : Split(list)) reader.ReadTool(tool);
            VRDWriteToolCache(registry, path.c_str());
            answered = true;
            break;
        }
        if (!answered) TKReportError(kTKErrNoToolList, nullptr, nullptr, nullptr, 0, 0);
    }
    if (!preload) return;
    TKToolRegistry& tools = registry->tools;
    for (uint16_t i = 0; i < tools.toolCount; ++i)
        if (tools.tools[i].flags & kTKToolPreload) TKLoadTool(&tools, &tools.tools[i]);
}

void VRDLoadPreloadTools(VRDToolRegistry* registry)
{
    TKToolRegistry& tools = registry->tools;
    for (uint16_t i = 0; i < tools.toolCount; ++i) {
        if (!(tools.tools[i].flags & kTKToolPreload)) continue;
        TKQuietSection quiet;
        TKCaught caught = TKCatch([&] { TKLoadTool(&tools, &tools.tools[i]); });
        if (caught && caught.code != kTKErrLibraryLoad && caught.code != kTKErrNoToolEntry &&
            caught.code != kTKErrNoToolObject)
            TKThrow(caught.code);
    }
}

void VRDFreeToolRegistry(VRDToolRegistry* registry)
{
    TKToolRegistry& tools = registry->tools;
    for (uint16_t i = 0; i < tools.toolCount; ++i) {
        TKMemFree(tools.tools[i].library);
        TKMemFree(tools.tools[i].name);
        TKMemFree(tools.tools[i].resourceLibrary);
    }
    for (uint16_t i = 0; i < registry->viewKindCount; ++i) TKMemFree(registry->viewKinds[i].name);
    TKMemFree(tools.tools);
    TKMemFree(tools.classMap);
    TKMemFree(registry->viewKinds);
    TKMemFree(registry->traits);
    TKMemFree(registry->scopes);
    TKcTool* framework = tools.frameworkTool;
    *registry = VRDToolRegistry{};
    registry->tools.frameworkTool = framework;
}
