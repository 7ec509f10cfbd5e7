// Cell collections of a range object, their enumerators and the range to an offset cell.
#include "cellengine/cecells.h"

#include "cellengine/cefolder.h"
#include "core/cellmgr/cmref.h"
#include "framework/kernel/tkreport.h"

namespace {

constexpr uint32_t kErrOffset = 0x800cc10b;

// The range's normalised extent, false when it does not resolve.
bool ExtentOf(RGcRange* range, uint16_t e[6])
{
    range->Extent(e, kRGFlagNormalised);
    // A first column of 0xFFFF marks a range that does not resolve; the rest of e must not be used
    // then.
    return e[0] != 0xFFFF;
}

// The cell at the position in the order of the rows of a column, then columns, then sheets.
void CellAt(const uint16_t e[6], uint64_t i, uint16_t out[6])
{
    // Rows run fastest, then columns, then sheets. With columns 1 to 2, rows 2 to 4 and sheets 0
    // to 1, position 7 goes to column 1 (7 % 6 / 3 = 0), row 3 (7 % 3 = 1) and sheet 1 (7 / 6 =
    // 1).
    uint64_t rows = e[4] - e[1] + 1u, columns = e[3] - e[0] + 1u;
    out[0] = out[3] = uint16_t(e[0] + (i % (rows * columns)) / rows);
    out[1] = out[4] = uint16_t(e[1] + i % rows);
    out[2] = out[5] = uint16_t(e[2] + i / (rows * columns));
}

}  // namespace

CECellCollection::CECellCollection(RGcRange* of, uint16_t zone) : TKcNRoot(of), range(of)
{
    classTag = "Cels";
    TKPtrCellInit(&cell);
    TKConstructed(this, zone);
}

CECellCollection::~CECellCollection()
{
    // An enumerator can outlive the collection. With its back pointer cleared, its Next returns
    // null and its destructor leaves this list alone.
    while (!enumerators.Empty()) {
        TKListLink* link = enumerators.First();
        enumerators.Remove(link, 1, 1);
        static_cast<CECellEnumerator*>(link->object)->collection = nullptr;
    }
    TKPtrFree(&cell, 0);
}

void* CECellCollection::CastTo(TKClassId id)
{
    if (id == kTKTraitEnumIface) return static_cast<TKcEnumIface*>(this);
    return TKcNRoot::CastTo(id);
}

uint32_t CECellCollection::Count()
{
    RGcRange* r = range;
    uint16_t e[6];
    if (!r || !ExtentOf(r, e)) return 0;
    return uint32_t(e[3] - e[0] + 1) * uint32_t(e[4] - e[1] + 1) * uint32_t(e[5] - e[2] + 1);
}

RGcRange* CECellCollection::Item(int64_t position)
{
    RGcRange* r = range;
    // Count is 0 for a range that does not resolve, so this test refuses every position then and
    // the extent read below needs no check.
    if (!r || position < 0 || position >= int64_t(Count())) return nullptr;
    uint16_t e[6], one[6];
    ExtentOf(r, e);
    CellAt(e, uint64_t(position), one);
    RGcRange* current = RGRangeOf(cell.object);
    // Someone else holds the cached object: the next cell gets an object of its own.
    if (!current || cell.object->useCount > 1) {
        current = CENewRangeObject(r->document, &r->holder);
        if (!current) return nullptr;
        TKPtrSet(&cell, current);
    }
    // The kept object is moved, not replaced: a caller that keeps the result without a hold of its
    // own sees it change cell at the next call.
    current->SetExtent(one);
    return current;
}

TKcObject* CECellCollection::FindItem(const TKEnumKey* key)
{
    if (key->kind != 2 && key->kind != 3) return nullptr;
    return Item(int64_t(int32_t(key->key)));
}

TKcIterIface* CECellCollection::NewIterator()
{
    auto* e = new (kTKAllocUnmanaged, kTKGeneralPool) CECellEnumerator(this);
    enumerators.Append(&e->link, 1);
    return e;
}

CECellEnumerator::CECellEnumerator(CECellCollection* of) : TKcBasicObject(kTKModeBase), collection(of)
{
    link.MakeSelfLinked(this);
    link.next = link.prev = nullptr;
    TKConstructed(this, 0);
}

CECellEnumerator::~CECellEnumerator()
{
    // The pointer is null when the collection went first, which has then already unlinked this
    // enumerator.
    if (collection) collection->enumerators.Remove(&link, 1, 1);
}

TKcObject* CECellEnumerator::Next()
{
    if (!collection) return nullptr;
    // The position starts at -1, so the first call reads cell 0.
    return collection->Item(++position);
}

TKcObject* CECellEnumerator::First()
{
    position = -1;
    return Next();
}

RGcRange* CERangeToOffset(RGcRange* range, uint32_t rowOffset, uint32_t columnOffset, uint32_t sheetOffset)
{
    CLcFolder* doc = range->document;
    if (!doc) TKReportError(kCMRefErrNotLoaded, nullptr, nullptr, nullptr, 0, 0);
    uint16_t e[6];
    ExtentOf(range, e);
    // The sums are unsigned, so a negative row or column offset works by wrapping: first row 5
    // with offset 0xFFFFFFFF gives 4, while first row 0 gives 0xFFFFFFFF and fails the limit
    // below.
    uint32_t row = e[1] + rowOffset, column = e[0] + columnOffset, sheet = e[2] + sheetOffset;
    if (e[0] == 0xFFFF || row > 65535 || column > 255 || int32_t(sheet) >= doc->SheetCount())
        TKReportError(kErrOffset, nullptr, nullptr, nullptr, 0, 0);
    RGcRange* made = CENewRangeObject(doc, &range->holder);
    if (!made) return nullptr;
    const uint16_t to[6] = {e[0], e[1], e[2], uint16_t(column), uint16_t(row), uint16_t(sheet)};
    made->SetExtent(to);
    return made;
}
