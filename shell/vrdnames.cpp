// The name tables of the application's groups: the framework tool's classes, the preference
// tool's and the SYSTEM tool's classes and traits, the cell engine's and the DATABASE tool's
// classes, the DATABASE tool's traits, the PRINT tool's and the mail tool's classes and traits, the desktop's shared sheet settings and the scripting traits.
#include "shell/vrdnames.h"

#include "framework/kernel/tkclass.h"

#include <array>
#include <cstddef>

namespace {

constexpr uint32_t kDesktopGroup = 0;
constexpr uint32_t kVardleGroup = 4;
constexpr uint32_t kCellEngineGroup = 12;
constexpr uint32_t kDatabaseGroup = 13;
constexpr uint32_t kPrintGroup = 16;
constexpr uint32_t kScriptGroup = 15;
constexpr uint32_t kSystemGroup = 19;
constexpr uint32_t kPrefsGroup = 29;
constexpr uint32_t kMailGroup = 37;
constexpr uint32_t kScriptObjectGroup = 40;

const char* const kVardleClasses[] = {
    "VRDcAppl",
    "VRDcCNVardle",
    "VRDcCNCollection",
    "VRDcCNViewIDX",
    "VRDcCNPackMgr",
    "VRDcCNDefaultPackMgr",
    "VRDcCNExtractPackMgr",
    "VRDcDirtBagManager",
    "SMcDSet",
    "TKcCollection",
    "VRDcCNVDS",
    "TKcMenuItemProxy",
};
const char* const kSystemClasses[] = {"VRDcSystem", "VRDcApplOptions", "DLGcMgr", "VRDcDebug"};
const char* const kSystemTraits[] = {"%ApplOptions", "%System", "%Debug"};
const char* const kPrefsClasses[] = {"PREFcDeskPrefs", "PREFcFilePrefs", "PREFcZintLabel"};
const char* const kPrefsTraits[] = {"%IntlDeskPrefs", "%DeskPrefs", "%FileViewPrefs", "%SessionPrefs"};
// The query tool's traits by index: the manager's, the classic query's, a query table's and the
// connection's.
const char* const kDatabaseTraits[] = {"%DBMGR", "DataClassic", "Query", "DBConnect"};
// The PRINT tool's traits by index: the settings', the print model's, the print manager's, the
// classic sets' and a document's settings manager's.
const char* const kPrintTraits[] = {"%PrintSet", "%Preview", "%PrintMgmt", "%ClassicPrint", "%PrintSetMgmt"};
// The mail-routing tool's traits by index: the routing object's inner one, the application's mail
// object's and the routing operations.
const char* const kMailTraits[] = {"%Corvex", "%Mail", "%Mailable"};
// The scripting-interface tool's traits by index: the add-in manager's and a document's script
// module.
const char* const kScriptTraits[] = {"Addin", "IDE"};

// A group's classes by index, as the class-name table names them.
template <uint32_t Group>
struct NamedClasses {
    static constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const TKClassNameRow& row : kTKClassNames)
            if (TKClassGroup(row.id) == Group && TKClassIndex(row.id) > n) n = TKClassIndex(row.id);
        return n;
    }();
    std::array<const char*, count> names{};
    constexpr NamedClasses()
    {
        for (const TKClassNameRow& row : kTKClassNames)
            if (TKClassGroup(row.id) == Group) names[TKClassIndex(row.id) - 1] = row.name;
    }
};
constexpr NamedClasses<kCellEngineGroup> kCellEngineClasses;
constexpr NamedClasses<kDatabaseGroup> kDatabaseClasses;
constexpr NamedClasses<kMailGroup> kMailClasses;
constexpr NamedClasses<kPrintGroup> kPrintClasses;
constexpr NamedClasses<kScriptGroup> kScriptClasses;

const char* const kScriptObjectTraits[] = {
    "SubObject",      "DateTime",        "QOIStyle",        "Font",
    "Background",     "Revert",          "ClassInfo",       "ColorProp",
    "RangeBorder",    "HasTabColorObj",  "HasRngBorderObj", "HasFrameColorObj",
    "HasDocInfoObj",  "HasInitColorObj", "HasGridColorObj", "HasEdgeColorObj",
    "HasBackgrndObj", "HasFontObj",      "HasDaTimeObj",    "HasFontColorProp",
};

// The desktop's traits by index; only the sheet display settings (0x0100AA00) and the label
// synonyms (0x0100DA00) are named.
constexpr uint16_t kWksViewPrefsIndex = 85;
constexpr uint16_t kZintLabelIndex = 109;
struct DesktopTraits {
    const char* names[kZintLabelIndex] = {};
    constexpr DesktopTraits()
    {
        names[kWksViewPrefsIndex - 1] = "%WksViewPrefs";
        names[kZintLabelIndex - 1] = "%ZintLabel";
    }
};
constexpr DesktopTraits kDesktopTraits;

template <std::size_t N>
constexpr TKNameList List(const char* const (&names)[N])
{
    return {names, uint16_t(N)};
}

TKNameDescriptor Make()
{
    TKNameDescriptor d{};
    d.classes[kVardleGroup] = List(kVardleClasses);
    d.classes[kSystemGroup] = List(kSystemClasses);
    d.classes[kPrefsGroup] = List(kPrefsClasses);
    d.classes[kCellEngineGroup] = {kCellEngineClasses.names.data(), uint16_t(kCellEngineClasses.count)};
    d.classes[kDatabaseGroup] = {kDatabaseClasses.names.data(), uint16_t(kDatabaseClasses.count)};
    d.traits[kDatabaseGroup] = List(kDatabaseTraits);
    d.classes[kMailGroup] = {kMailClasses.names.data(), uint16_t(kMailClasses.count)};
    d.traits[kMailGroup] = List(kMailTraits);
    d.classes[kPrintGroup] = {kPrintClasses.names.data(), uint16_t(kPrintClasses.count)};
    d.traits[kPrintGroup] = List(kPrintTraits);
    d.classes[kScriptGroup] = {kScriptClasses.names.data(), uint16_t(kScriptClasses.count)};
    d.traits[kScriptGroup] = List(kScriptTraits);
    d.traits[kDesktopGroup] = List(kDesktopTraits.names);
    d.traits[kSystemGroup] = List(kSystemTraits);
    d.traits[kPrefsGroup] = List(kPrefsTraits);
    d.traits[kScriptObjectGroup] = List(kScriptObjectTraits);
    return d;
}

}  // namespace

const TKNameDescriptor* VRDNameDescriptor()
{
    static const TKNameDescriptor descriptor = Make();
    return &descriptor;
}
