// What the worksheet keeps in step with the selection of its sheet: the class of a selection
// kind and the context menu that fits it; and the worksheet's small utilities that lie with
// these: renumbering sheets, the guard against changing a hidden sheet, and the column and
// row flag queries of the pane-layout part.
#pragma once

#include <cstdint>
#include "framework/ids/ids.h"

class SHcMVDS;
class TKcMenuBar;
class TKcObject;
struct TKTemplateSet;

// Bits of the selection-kind word the views compute for a selection.
enum : uint32_t {
    kSHSelWholeSheet = 0x80000000,  // kind A (the sign)
    kSHSelKindB = 0x40000000,
    kSHSelKindC = 0x20000000,
    kSHSelColumnsA = 0x01000000,
    kSHSelRowsA = 0x02000000,
    kSHSelColumns = 0x00010000,
    kSHSelAllColumns = 0x00020000,  // with kSHSelColumns
    kSHSelRows = 0x00040000,
    kSHSelAllRows = 0x00080000,  // with kSHSelRows
    kSHSelDrawing = 0x00100000,  // a drawn object is selected
    kSHSelEdit = 0x00200000,
    kSHSelMultiple = 0x00400000,  // several ranges
    kSHSelProtected = 0x00000100,
    kSHSelChart = 0x00000010,
    kSHSelChartSecond = 0x00000020,
};

// SHSelectionClass: the word's class bits (first match of the masked word), 0x40 added for
// several ranges.
uint32_t SHSelectionClass(uint32_t word);
// The popup menu for a selection kind (0: none), and the item to check while it shows (0: none).
uint32_t SHContextPopup(uint32_t word, bool byDefault, uint32_t* checkItem);
// SHcMVDS::ShowContextMenu: the popup for the selection, with the items of the active view's
// menu set brought up to date for cell selections.
void SHShowContextMenu(SHcMVDS* ws, uint32_t word, bool byDefault);

// SHcMVDS::UpdateMenus: the menu states of the active worksheet's selection (its kind word)
// on the bar, by the worksheet's templates (the set): on, the selection's template, then the
// template of its class and the one of several ranges; off, the template of a worksheet that
// is no longer active.
void SHUpdateMenus(uint32_t word, bool on, const TKTemplateSet* templates, TKcMenuBar* bar);

// Sheet number -1 detaches the worksheet (no own range, no cell pointer); otherwise this
// worksheet and every following one take the number and the next ones; the views hear 0x60221.
void SHRenumberSheets(SHcMVDS* ws, int32_t first, uint16_t zone);
// 1, or 0 after reporting 0x8006C110 when the worksheet's sheet is hidden.
uint32_t SHCheckSheetNotHidden(SHcMVDS* ws);

// Entry e of the current sheet's column or row list: the summary of a collapsed group (flag
// 0x40000), not hidden by a collapsed group (no flag 0x100000), its outline level (the low 16
// bits with flag 0x80000, else 0).
uint32_t SHColumnCollapsedSummary(SHcMVDS* ws, uint32_t e);
uint32_t SHRowCollapsedSummary(SHcMVDS* ws, uint32_t e);
uint32_t SHColumnNotOutlineHidden(SHcMVDS* ws, uint32_t e);
uint32_t SHRowNotOutlineHidden(SHcMVDS* ws, uint32_t e);
uint32_t SHColumnOutlineLevel(SHcMVDS* ws, uint32_t e);
uint32_t SHRowOutlineLevel(SHcMVDS* ws, uint32_t e);
