// The cells of a range object as a collection: its count, the n-th cell as a range object and
// enumerators that step through the cells, down the rows of a column first, then the next
// column, then the next sheet. One single-cell range object is kept and moved from cell to cell
// while nobody else holds it. And the range from a range's first cell to an offset cell.
#pragma once

#include "cellengine/cerange.h"
#include "framework/kernel/tkiter.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

class CECellEnumerator;

class CECellCollection final : public TKcNRoot, public TKcEnumIface {
public:
    CECellCollection(RGcRange* range, uint16_t zone);
    ~CECellCollection() override;  // its enumerators let go of it

    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return this; }
    uint32_t GetOleClassTag() override { return 0x29130061; }

    uint32_t Count() override;  // rows x columns x sheets; 0 without a range
    // The cell at the position (kind 2 or 3) as a range object, null outside the range.
    TKcObject* FindItem(const TKEnumKey* key) override;
    TKcIterIface* NewIterator() override;  // a new enumerator, owned by the caller
    RGcRange* Item(int64_t position);

    RGcRange* range;  // whose cells are walked: the range keeps the collection, not the other way
    TKPtrCell cell;  // the single-cell range object moved from cell to cell
    TKcList enumerators;
};

class CECellEnumerator final : public TKcBasicObject, public TKcIterIface {
public:
    explicit CECellEnumerator(CECellCollection* collection);
    ~CECellEnumerator() override;  // out of its collection's list

    TKcObject* GetNamedObject() override { return this; }
    TKcObject* Next() override;  // the next cell, null at the end
    TKcObject* First() override;  // the iteration again from the first cell

    CECellCollection* collection;
    int64_t position = -1;
    TKListLink link;
};

// The range from the range's first cell to the cell at the offsets, as a new range object:
// 0x800cc10b for a row past 65535, a column past 255 or a sheet past the document's last,
// 0x800cc105 for a range without a document (both reported).
RGcRange* CERangeToOffset(RGcRange* range, uint32_t rowOffset, uint32_t columnOffset, uint32_t sheetOffset);
