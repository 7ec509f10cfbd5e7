// Run collectors: the runs of one row of a cell layer across a band of columns, as records
// {first column, last column, run}, with the span of rows over which every collected run
// holds. The renderer and the sort support read layers through them. A collector watches its
// layer and forgets what it collected when the layer tells of a change; collected copies are
// its own until they are applied.
#pragma once

#include "framework/kernel/tklink.h"
#include "sheet/model/shlayer.h"

#include <cstdint>

struct SHCollectedRun {
    uint32_t first;
    uint32_t last;
    SHcCadbNode* run;
};

class SHcCadbRunCollector final : public TKcObject, public TKcListenIface {
public:
    explicit SHcCadbRunCollector(uint16_t mode);
    ~SHcCadbRunCollector() override;  // the records (and copies it owns) and the watch go

    TKcObject* GetNamedObject() override { return this; }
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
    void Resize(uint32_t count);  // SHcCadbRunCollectorResize: room for count records
    void Clear();  // no records; owned copies deleted
    void Watch(SHcCadbLayer* layer);  // hears the layer's notices from now on
    bool Holds(uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn, uint32_t row) const;

    SHcCadbLayer* layer = nullptr;  // what it collected from and watches
    SHCollectedRun* records = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
    bool valid = false;
    bool owned = false;  // the runs are copies of its own
    uint32_t sheet = 0, firstColumn = 0, lastColumn = 0;
    uint32_t firstRow = 0, lastRow = 0;  // where every collected run holds
    uint32_t row = 0;  // the row collected
};

// SHCadbCollectRuns (ordinal 1023): fills the collector with the runs of a row of the sheet
// across the columns (equal neighbours joined when merge is set) and answers it.
SHcCadbRunCollector* SHCadbCollectRuns(SHcCadbLayer* layer, uint32_t sheet, uint32_t row,
                                       uint32_t firstColumn, uint32_t lastColumn,
                                       SHcCadbRunCollector* collector, bool merge);
// Collects (merged) unless the collector holds that already, then makes every run a copy.
void SHCadbCollectCopies(SHcCadbLayer* layer, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                         uint32_t row, SHcCadbRunCollector* collector);
// Sets each record's run over its columns of rows first..first + rows - 1 of the sheet; the
// copies are deleted afterwards when asked; the collector is emptied.
void SHCadbApplyCollected(SHcCadbLayer* layer, uint32_t sheet, uint32_t firstRow,
                          SHcCadbRunCollector* collector, uint32_t rows, bool deleteValues, bool undo);
// The record of the collected runs that holds a column, or null; from starts the search and
// moves on with it (a cursor that advances with the column).
const SHCollectedRun* SHCollectedAt(const SHcCadbRunCollector* collector, uint32_t column, uint32_t* from);
// The content of a block of a layer copied, run by run, to the block of the same size at the
// destination's corner; everything is read before anything is written, so the two may overlap.
void SHLayerCopyBlock(SHcCadbLayer* layer, const SHCadbBlock& from, int32_t sheet, int32_t column,
                      int32_t row, bool undo);
