// The display database of a workbook document (SHcCADB, class 0x011A0800): everything its
// sheets show besides the cell contents, kept by a fixed set of components in a pool of its
// own ("CADB", or "TEMP_CADB" for a temporary container): the display context with the
// per-sheet settings, the named-style table, the format and text-style layers and the column
// and row lists. The container runs what must touch all components together: rows, columns
// and sheets inserted and deleted, sheet groups, announcements of changes, per-sheet
// settings, a cell's display data copied over a block, named styles given to blocks, the
// search for unprotected cells and the support of the data sort. Blocks are given as first
// sheet, first column, first row, last sheet, last column, last row, inclusive.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tklink.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shcomponent.h"

#include <array>
#include <cstdint>

class SHcCadbDisplayContext;
class SHNamedStyleTable;
class SHcCadbFormatLayer;
class SHcCadbStyleLayer;
class SHcCadbLayer;
class SHcCadbBorderLayer;
class SHDimensionList;
class SHcCadbRunCollector;
struct SHSheetInfoChange;
struct SHStream;

// Components by mask (moves, copies, temporary containers).
enum : uint32_t {
    kSHMaskContext = 0x01,
    kSHMaskStyle = 0x02,
    kSHMaskFormat = 0x04,
    kSHMaskBorder = 0x08,
    kSHMaskColumns = 0x10,
    kSHMaskRows = 0x20,
};
// Tags of the container's sections in the document's stream, and of its end record.
enum : uint16_t {
    kSHTagContext = 642,
    kSHTagNamedStyles = 643,
    kSHTagStyles = 644,
    kSHTagEnd = 646,
    kSHTagFormats = 659,
    kSHTagBorders = 660,
    kSHTagColumns = 661,
    kSHTagRows = 662,
};
struct SHGroupNotice {
    uint32_t first, last, flag1, flag2;
};

class SHcCADB final : public TKcDSet, public TKcLinkIface, public TKcListenIface {
public:
    // A document's container: 256 sheets, 256 columns, 65536 rows, no components yet (they
    // come with InitForOwner). Listens to the document context and the application.
    SHcCADB(uintptr_t context, TKcNRoot* owner, uint16_t mode);
    ~SHcCADB() override;  // the components, then the pool

    // The listening and the link part let go, then the container goes undoably.
    void UndoableDelete() override;
    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return TKcDSet::GetNamedObject(); }
    TKClassId GetClassId() override { return kSHcCADBId; }
    uint32_t GetOleClassTag() override { return 0; }
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;  // SHCadbNotify
    // The record stream in the current form (SHCadbSave, SHCadbLoad).
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;
    // The same with the archive's version word and writer's date in s: the object header, the
    // sections, the end record. A load takes the stream's components only when all of it was
    // read and agrees with the end record; else it raises and the container is as it was.
    // Copies of ranges (archive flags 2 and 8) are refused with kTKErrNotSupported.
    void SaveStream(TKArchiveRecord* record, SHStream& s);
    void LoadStream(TKArchiveRecord* record, SHStream& s);

    // SHcCADB::InitForOwner: the style manager of the document (a pool of the container's own
    // when the document has no style part), the pool, then the components in their order.
    void InitForOwner(TKcObject* attach);
    // SHCadbCreateTemp: a temporary container with the given counts and the components of
    // the mask (the named-style table always), serving owner (its style manager).
    static SHcCADB* CreateTemp(uint32_t sheets, uint32_t columns, uint32_t rows, SHcCADB* owner,
                               uint32_t mask);

    // --- Rows, columns and sheets ---
    void InsertRows(int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc, int32_t lr);
    void InsertColumns(int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc, int32_t lr);
    void DeleteRows(int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc, int32_t lr);
    void DeleteColumns(int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc, int32_t lr);
    void InsertSheets(uint32_t first, uint32_t last);
    void DeleteSheets(uint32_t first, uint32_t last);
    // Resets the layers of the mask (0x01 format, 0x02 text style, 0x04 borders: the edges
    // the block's own cells set) over the block, in a guarded operation: 0, or the code that
    // ended it.
    uint32_t ClearBlock(uint32_t layerMask, const SHCadbBlock& block, bool undo);

    // --- Sheet groups and announcements ---
    void GroupSheets(uint32_t first, uint32_t last, uint32_t templateSheet);
    void UngroupSheets();
    void RefreshSheets(uint32_t first, uint32_t last);
    void RefreshSheet(uint32_t sheet) { RefreshSheets(sheet, sheet); }
    // Records a refresh of the masked components that undo replays.
    void UndoRefresh(uint32_t mask, uint32_t first, uint32_t last, bool clear);
    void ShowHidden(uint32_t flag);  // SHCadbShowHidden
    // SHCadbApplySheetSettings: entry points 1 (format), 2 (style element), 3 (colour bits),
    // 4 (default column width), 5 (default row height) with the change's values.
    void ApplySheetSettings(uint32_t entry, uint32_t first, uint32_t last, const SHSheetInfoChange& change);

    // --- Blocks ---
    // SHCadbFillFromCell: this container's cell's display data (components of the mask)
    // over the destination's block: 0, or the code that ended it.
    uint32_t FillFromCell(uint32_t sheet, uint32_t column, uint32_t row, SHcCADB* destination,
                          const SHCadbBlock& block, uint32_t mask, bool announce, bool undo);
    // SHCadbApplyNamedStyle: the block takes the named style (0: none) in the format and
    // text-style layers.
    void ApplyNamedStyle(uint32_t index, const SHCadbBlock& block);
    // SHCadbResetBlockFormats: formats and text styles back to what their named styles give.
    void ResetBlockFormats(const SHCadbBlock& block);
    // SHCadbFindUnprotected: the first cell of the block that is not protected, as
    // {column, row, sheet}; false when every cell is protected.
    bool FindUnprotected(const SHCadbBlock& block, uint16_t cell[3]);

    // --- The data sort's support (mask bit 0 the format layer, bit 1 the text-style layer) ---
    uint32_t SortKeepRuns(uint32_t mask, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                          uint32_t row);
    uint32_t SortPutRuns(uint32_t mask, uint32_t sheet, uint32_t row);
    uint32_t SortMoveBlock(uint32_t mask, const SHCadbBlock& source, const SHCadbBlock& destination);
    // Columns (from the band's first) whose runs end before limitRow: found mask, first, last.
    uint32_t SortFindColumns(uint32_t* found, uint32_t* first, uint32_t* last, uint32_t sheet,
                             uint32_t firstColumn, uint32_t lastColumn, uint32_t row, uint32_t limitRow);

    SHcCadbDisplayContext* displayContext = nullptr;
    SHNamedStyleTable* namedStyles = nullptr;
    SHcCadbStyleLayer* styleLayer = nullptr;
    SHcCadbFormatLayer* formatLayer = nullptr;
    SHcCadbBorderLayer* borderLayer = nullptr;
    SHDimensionList* columnList = nullptr;
    SHDimensionList* rowList = nullptr;
    SHcCadbRunCollector* styleCollector = nullptr;
    SHcCadbRunCollector* formatCollector = nullptr;
    SHcCadbRunCollector* edgeCollector = nullptr;  // the border layer's, for the views' painting
    int32_t sheetCount = 256;
    int32_t columnCount = 256;
    int32_t rowCount = 65536;
    uint32_t zero = 0;
    uint32_t shiftOption = 1;  // handed to the layers' inserts and deletes
    uint32_t loadOption = 1;  // handed to the layers' loads
    WSMHANDLE manager = 0;
    bool ownsManager = false;  // a pool of its own, for a document without a style part
    TKPoolId pool = 0;

private:
    void Build(uint32_t mask, TKcObject* document);
    void ShiftHorizontal(bool insert, const SHCadbBlock& b);
    SHcCadbLayer* LayerOf(uint32_t bit);  // 0x01 format, 0x02 text style
    std::array<SHcCadbLayer*, 2> CellLayers();  // the format and the text-style layer (either may be null)
    std::array<SHcCadbLayer*, 3> AllLayers();  // and the border layer
    // The border layer's part of a row insert or delete over whole rows, and the shift of its
    // edges down or up under part of a row.
    void BorderRows(bool insert, const SHCadbBlock& b);
    void ShiftVertical(bool insert, const SHCadbBlock& b);
};

// The display database of an object: its cast to the container, or null.
SHcCADB* SHCadbOf(TKcObject* object);
