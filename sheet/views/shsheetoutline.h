// The worksheet's outline interface: the levels, collapsed groups and folded-away lines of the
// current sheet's rows and columns, its summary sides, the SHEET tool's outline pixmaps, the
// selected whole-column and whole-row blocks, and the outline commands run by id on a range
// over the lines (the %RangeOutline methods). One per worksheet, made on first demand with the
// level grid of the worksheet's drawing context and kept until the worksheet goes.
#pragma once

#include "framework/kernel/tklink.h"
#include "sheet/views/shoutlinemetrics.h"

#include <cstdint>

class SHcMVDS;

class SHSheetOutline final : public SHOutlineMetrics, public TKcListenIface {
public:
    explicit SHSheetOutline(SHcMVDS* ws);  // listens for the worksheet going
    ~SHSheetOutline() override;

    TKcObject* GetNamedObject() override;  // the worksheet
    // The worksheet's going notice: the interface is dropped with it.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    uint32_t RowLevel(uint32_t row) override;
    void CollapseRows(uint32_t row, TKcLinkIface* owner) override;
    void ExpandRows(uint32_t row, TKcLinkIface* owner) override;
    uint32_t AddRowLevels(uint32_t first, uint32_t count, uint32_t levels, TKcLinkIface* owner) override;
    uint32_t SubtractRowLevels(uint32_t first, uint32_t count, uint32_t levels, TKcLinkIface* owner) override;
    void MoveRowGroup(uint32_t from, uint32_t to, uint32_t count, uint32_t toLevel, uint32_t fromLevel,
                      TKcLinkIface* owner) override;
    uint32_t RowShown(uint32_t row) override;
    uint32_t RowCollapsed(uint32_t row) override;
    // Entries 0 and 1 none, 2 the line, 3 and 4 the row buttons and 5 and 6 the column buttons
    // of the sheet's summary sides.
    void FillSymbolSet(std::array<WGLHPIXMAP, kSHOutlineSymbols>& out) override;
    WGLHPIXMAP DirectionPixmap(uint32_t direction, bool collapsed, bool summaryFirst) override;
    uint32_t ColumnLevel(uint32_t column) override;
    void CollapseColumns(uint32_t column, TKcLinkIface* owner) override;
    void ExpandColumns(uint32_t column, TKcLinkIface* owner) override;
    uint32_t AddColumnLevels(uint32_t first, uint32_t count, uint32_t levels, TKcLinkIface* owner) override;
    uint32_t SubtractColumnLevels(uint32_t first, uint32_t count, uint32_t levels,
                                  TKcLinkIface* owner) override;
    void MoveColumnGroup(uint32_t from, uint32_t to, uint32_t count, uint32_t toLevel, uint32_t fromLevel,
                         TKcLinkIface* owner) override;
    uint32_t ColumnShown(uint32_t column) override;
    uint32_t ColumnCollapsed(uint32_t column) override;
    uint32_t SummarySetting(uint32_t direction) override;  // the sheet's summary side
    // The current member of the active selection, when it is whole columns (rows) of the
    // current sheet that hold the line.
    void SelectedColumnBand(uint32_t* column, uint32_t* last) override;
    void SelectedRowBand(uint32_t* row, uint32_t* last) override;
    // A target line whose level reaches the searched one is the answer at once; otherwise the
    // searches of the stand-alone interface.
    uint32_t HorizontalSearch(uint32_t x, uint32_t y, uint32_t toX, uint32_t* outX, uint32_t* outFlag,
                              uint32_t direction) override;
    uint32_t VerticalSearch(uint32_t x, uint32_t y, uint32_t toY, uint32_t* outY, uint32_t* outFlag,
                            uint32_t direction) override;

private:
    uint32_t Flags(bool rows, uint32_t line);
    // Runs a %RangeOutline method over lines first..last of the current sheet: 1 when it acted.
    uint32_t Run(uint32_t id, bool rows, uint32_t first, uint32_t last, uint32_t levels, bool withLevels);
    void SelectedBand(bool rows, uint32_t* line, uint32_t* last);

    SHcMVDS* ws_;
};

// The worksheet's outline interface (made on first demand), or null for no worksheet.
SHOutlineMetrics* SHWorksheetOutline(SHcMVDS* ws);
// When the current sheet shows an outline bar: the interface's symbol set filled while it
// holds none, then the symbols loaded for the column bar and the row bar that are shown.
void SHSheetOutlineLoadSymbols(SHcMVDS* ws);
