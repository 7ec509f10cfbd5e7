// Class and trait ids: bit 24 always set, the tool group in bits 18-23 (63 the framework,
// 0 its application-level classes), bit 17 set for a class and clear for a trait, the
// 1-based index within the group in bits 9-16, bits 0-8 zero (a member number in command
// and property ids). A tool's own id is the bare group value.
#pragma once

#include <cstdint>

using TKClassId = uint32_t;

inline constexpr uint32_t kTKFrameworkGroup = 63;

constexpr TKClassId TKToolIdOfGroup(uint32_t group) { return 0x01000000u + (group << 18); }
constexpr TKClassId TKMakeClassId(uint32_t group, uint32_t index)
{
    return TKToolIdOfGroup(group) | 0x20000u | (index << 9);
}
constexpr TKClassId TKMakeTraitId(uint32_t group, uint32_t index)
{
    return TKToolIdOfGroup(group) | (index << 9);
}
constexpr uint32_t TKClassGroup(TKClassId id) { return (id >> 18) & 0x3F; }
constexpr uint32_t TKClassIndex(TKClassId id) { return (id >> 9) & 0xFF; }
// The id of the tool that owns a class, trait, command or property id.
constexpr TKClassId TKClassToolId(TKClassId id) { return id & ~0x3FFFFu; }
// A class id proper: index set, member bits clear, bits 17 and 24 set.
constexpr bool TKIsClassId(TKClassId id)
{
    return TKClassIndex(id) != 0 && (id & 0x1FF) == 0 && (id & 0x1020000) == 0x1020000;
}

// Framework classes (group 63), X(name, index).
// clang-format off
#define TK_FRAMEWORK_CLASSES(X)                                                         \
    X(TKcFrame, 1) X(TKcDSet, 2) X(TKcSimpleDSet, 3) X(TKcMViewDSet, 4)                  \
    X(TKcRefCountObj, 5) X(TKcPersistentObj, 6) X(TKcSafeObj, 7) X(TKcToolObj, 8)        \
    X(TKcNRoot, 9) X(TKcViewData, 10) X(TKcNameIndex, 11) X(TKcBentoRootStorage, 12)     \
    X(TKcStreamRootStorage, 13) X(TKcMemoryRootStorage, 14) X(OLEcRootStorage, 15)       \
    X(TKcSubObject, 16) X(OLEcDocRootStorage, 17) X(WAIcItemProxy, 18) X(TKcTabMgr, 19)  \
    X(DRcDLMember, 20) X(TKcAppView, 21) X(TKcAppl, 22) X(TKcCONTAINER, 23)              \
    X(TKcAppViewData, 24) X(TKcSimpleSubObject, 25) X(TKMinimalDDMgr, 26) X(ThisApp, 27) \
    X(TKcItem, 28) X(TKcCustomItem, 29) X(TKcWindow, 30) X(TKcNewDialog, 31)             \
    X(TKcInfo, 32) X(UIMScDialog, 33) X(UIMScPanel, 34) X(UIMScPopup, 35)                \
    X(TKcRgEditProxy, 36) X(TKcInfoProxy, 37) X(TKcStatusBar, 38) X(TKcSMIL, 39)         \
    X(TKcView, 40) X(TDcMVDS, 41)
// clang-format on

// Application-level classes (group 0), X(name, index).
// clang-format off
#define TK_APPLICATION_CLASSES(X)                                                       \
    X(TKcAppMDIViewData, 1) X(TKcAppSDIViewData, 2) X(TKcNullAppViewData, 3)             \
    X(VRDcFileIDX, 4) X(TKcFluffNullAppViewData, 5) X(VRDcHasRangeSelector, 6)           \
    X(VRDcRangeSelector, 7) X(TKcAppViewDataIDX, 8) X(VRDcHasRun, 9) X(VRDcRun, 10)
// clang-format on

// k<name>Id: the class id of each listed class.
enum : TKClassId {
#define TK_CLASS_ID_FRAMEWORK(name, index) k##name##Id = TKMakeClassId(kTKFrameworkGroup, index),
#define TK_CLASS_ID_APPLICATION(name, index) k##name##Id = TKMakeClassId(0, index),
    TK_FRAMEWORK_CLASSES(TK_CLASS_ID_FRAMEWORK) TK_APPLICATION_CLASSES(TK_CLASS_ID_APPLICATION)
#undef TK_CLASS_ID_FRAMEWORK
#undef TK_CLASS_ID_APPLICATION
};

// Traits of the kernel's object model.
inline constexpr TKClassId kTKTraitLinkIface = TKMakeTraitId(kTKFrameworkGroup, 3);  // source side of notices
inline constexpr TKClassId kTKTraitListenIface = TKMakeTraitId(kTKFrameworkGroup, 18);  // listening side

// The name of a class id of the class-name table, or null (a static text).
const char* TKClassName(TKClassId id);
