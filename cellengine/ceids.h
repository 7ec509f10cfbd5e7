// The CELLENGINE tool's ids: its tool id, the classes its factory makes, the traits (interfaces)
// its objects answer, and the framework ids the engine's objects answer besides their own.
#pragma once

#include "framework/kernel/tkclass.h"

#include <cstdint>

inline constexpr uint32_t kCEToolGroup = 12;
inline constexpr TKClassId kCEToolId = TKToolIdOfGroup(kCEToolGroup);  // 0x01300000

// X(name, index)  the classes of the tool's factory
// clang-format off
#define CE_CLASSES(X) \
    X(FPcCalc, 1) /* the calculation object, one for the application */ \
    X(CLcFolder, 2) /* the engine document, one per open workbook file */ \
    X(RGcRange, 3) /* the 3-D range object */ \
    X(CLcRangeNameIDX, 4) /* the range-name index of a document */
// clang-format on

enum : TKClassId {
#define CE_CLASS_ID(name, index) k##name##Id = TKMakeClassId(kCEToolGroup, index),
    CE_CLASSES(CE_CLASS_ID)
#undef CE_CLASS_ID
};

// X(name, index)  the traits of the tool's objects; property ids are a trait plus a member number
// clang-format off
#define CE_TRAITS(X) \
    X(kCETraitReservedNames, 1) /* the reserved range names of a document */ \
    X(kCETraitRangeNames, 2) /* the range names of a document */ \
    X(kCETraitDocument, 3) /* a document: file id, sheet count, cell-type queries */ \
    X(kCETraitRangeData, 4) /* the cell data of a range object */ \
    X(kCETraitCalcSettings, 5) /* the calculation settings */ \
    X(kCETraitRangeSignal, 6) /* a range object's one signal */ \
    X(kCETraitRangeWatch, 7) /* a range object's change notices */ \
    X(kCETraitDocNames, 8) /* the names interface that range objects use */ \
    X(kCETraitCellContents, 9) /* the cell contents of a document */ \
    X(kCETraitDocSettings, 10) /* the settings that data commands keep with a document */ \
    X(kCETraitRangeGeometry, 11) /* a range object's corners and commands */ \
    X(kCETraitRangeNamesOf, 12) /* the range names and database operations of a range object */ \
    X(kCETraitCalcServices, 13) /* the calculation services of the calculation object */ \
    X(kCETraitRangeCells, 14) /* the cells of a range object as a collection */
// clang-format on

enum : TKClassId {
#define CE_TRAIT_ID(name, index) name = TKMakeTraitId(kCEToolGroup, index),
    CE_TRAITS(CE_TRAIT_ID)
#undef CE_TRAIT_ID
};

// Framework traits the engine's objects answer or ask for.
inline constexpr TKClassId kCETraitChildContainer = TKMakeTraitId(kTKFrameworkGroup, 26);  // 0x01FC3400
inline constexpr TKClassId kCETraitScriptHolder = TKMakeTraitId(kTKFrameworkGroup, 6);  // 0x01FC0C00
inline constexpr TKClassId kCETraitViewSet = TKMakeTraitId(kTKFrameworkGroup, 25);  // 0x01FC3200
inline constexpr TKClassId kCETraitRangeCommands = TKMakeTraitId(0, 91);  // 0x0100B600
// Classes of other tools that the engine makes or asks for.
inline constexpr TKClassId kCESheetRangeClass = 0x011A0600;  // the worksheet range (SHEET tool)
inline constexpr TKClassId kCESheetDisplayClass = 0x011A0800;  // the worksheet display database

TKClassId CEClassIdFromShort(uint16_t v);  // an id from a packed {index byte, group byte} word
// The resource index of a reserved-name or setting id (its text is 0xC0900 + the index).
uint32_t CEIdToResIndex(uint32_t id);
