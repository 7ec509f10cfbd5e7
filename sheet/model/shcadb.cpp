// The display database container: construction and its components in their order,
// temporary containers, destruction with the pool, and the notices it listens to.
#include "sheet/model/shcadb.h"

#include "sheet/model/shborderlayer.h"

#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkstylepart.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shstylelayer.h"

namespace {

// Components are objects of the container's pool (allocation type 0).
constexpr auto kComponentAlloc = TKAllocType(0);

}  // namespace

// Only registers listeners and leaves every component pointer null. InitForOwner or CreateTemp
// must run before the layers can be used, and until then OnNotice relies on its null checks.
SHcCADB::SHcCADB(uintptr_t ctx, TKcNRoot* owner, uint16_t mode) : TKcDSet(ctx, owner, kTKModeBase)
{
    classTag = "CADB";
    if (ownerContext) {
        if (auto* link = static_cast<TKcLinkIface*>(ownerContext->CastTo(kTKTraitLinkIface)))
            link->AddLink(this, kVRDNoticeDocReady, 0);
    }
    TKAppListen(this, kTKNoticeSystemColors);
    TKConstructed(this, mode);
}

// Users go before what they use: the border entries give back their style uses while namedStyles
// still exists, and the layers and lists were built with displayContext. The pool follows because
// the components were allocated from it, and the manager comes last. A partly built container
// passes through too, since deleting a null pointer does nothing.
SHcCADB::~SHcCADB()
{
    TKAppUnlisten(this, kTKNoticeSystemColors);
    delete styleCollector;
    delete formatCollector;
    delete edgeCollector;
    delete formatLayer;
    delete styleLayer;
    delete borderLayer;
    delete columnList;
    delete rowList;
    delete namedStyles;
    delete displayContext;
    if (pool) TKPoolDestroy(pool);
    // A manager taken from the document or from a temporary container's owner stays alive here.
    if (ownsManager) WSMTerm(manager);
}

void SHcCADB::UndoableDelete()
{
    TKcListenIface::ReleaseLinks();
    TKcLinkIface::Disconnect();
    TKcDSet::UndoableDelete();
}

void* SHcCADB::CastTo(TKClassId id)
{
    // Each static_cast yields the address of that base part, which can differ from this. The
    // result is a void pointer, so a caller must read it as exactly the type it asked for.
    if (id == kSHcCADBId) return this;
    if (void* part = TKcDSet::CastTo(id)) return part;
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    return nullptr;
}

void SHcCADB::InitForOwner(TKcObject*)
{
    TKcNRoot* document = GetContainer();
    auto* part = document ? static_cast<TKcStylePart*>(document->QueryIface(kTKTraitStylePart)) : nullptr;
    if (part) {
        manager = part->StyleManager();
    } else {
        // Without a style part the container creates a manager, and ownsManager makes the
        // destructor end it.
        manager = WSMInit(1);
        ownsManager = true;
    }
    pool = TKPoolCreate(0, 0, "CADB", kTKCleanupKeep);
    Build(kSHMaskContext | kSHMaskStyle | kSHMaskFormat | kSHMaskBorder | kSHMaskColumns | kSHMaskRows,
          document);
}

// The counts, manager and pool must be set beforehand, as they are read here once. The context and
// the style table come first because their pointers are handed to later components; a mask without
// kSHMaskContext hands over a null context.
void SHcCADB::Build(uint32_t mask, TKcObject* document)
{
    auto sheets = uint32_t(sheetCount), columns = uint32_t(columnCount), rows = uint32_t(rowCount);
    namedStyles = new (kComponentAlloc, pool) SHNamedStyleTable(manager, 0);
    if (mask & kSHMaskContext) {
        displayContext = new (kComponentAlloc, pool) SHcCadbDisplayContext(0, manager, pool, 0);
        displayContext->Init(sheets, document);
    }
    if (mask & kSHMaskFormat)
        formatLayer = new (kComponentAlloc, pool)
            SHcCadbFormatLayer(pool, sheets, columns, rows, displayContext, namedStyles, 0);
    if (mask & kSHMaskStyle)
        styleLayer = new (kComponentAlloc, pool)
            SHcCadbStyleLayer(pool, sheets, columns, rows, manager, displayContext, namedStyles, 0);
    // With the default counts this gives 257 columns and 65537 rows per sheet.
    if (mask & kSHMaskBorder)
        borderLayer = new (kComponentAlloc, pool)
            SHcCadbBorderLayer(pool, sheets, columns + 1, rows + 1, namedStyles, 0);
    if (mask & kSHMaskColumns)
        columnList = new (kComponentAlloc, pool)
            SHDimensionList(pool, kSHColumnList, sheets, columns, displayContext, 0);
    if (mask & kSHMaskRows)
        rowList =
            new (kComponentAlloc, pool) SHDimensionList(pool, kSHRowList, sheets, rows, displayContext, 0);
}

SHcCADB* SHcCADB::CreateTemp(uint32_t sheets, uint32_t columns, uint32_t rows, SHcCADB* owner, uint32_t mask)
{
    auto* temp = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, owner, 0);
    temp->sheetCount = int32_t(sheets);
    temp->columnCount = int32_t(columns);
    temp->rowCount = int32_t(rows);
    // Borrowed: ownsManager stays false, so the temporary container must not outlive a manager its
    // owner ends.
    temp->manager = owner->manager;
    temp->pool = TKPoolCreate(0, 0, "TEMP_CADB", kTKCleanupKeep);
    temp->Build(mask, owner->GetContainer());
    return temp;
}

uint32_t SHcCADB::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t)
{
    if (code == kVRDNoticeDocReady) {
        if (displayContext && displayContext->group.on) {
            // The notice carries the address of a local, valid only until this block ends.
            SHGroupNotice n{displayContext->group.first, displayContext->group.last, 1, 1};
            PostNotice(kSHNoticeGroup, reinterpret_cast<uintptr_t>(&n));
        }
        return 0;
    }
    if (code == kTKNoticeSystemColors && styleLayer) {
        auto last = uint32_t(sheetCount - 1);
        UndoRefresh(kSHMaskStyle, 0, last, false);
        if (displayContext) displayContext->ResetColours();
        styleLayer->ForgetCachedSheet();
        // The ends go column, row, sheet, unlike the sheet-first order of blocks: 255, 65535, 255
        // with the default counts.
        styleLayer->UpdateRect(0, 0, 0, columnCount - 1, rowCount - 1, sheetCount - 1);
        TKUndoFlush();
    }
    return 0;
}

// These bits are not the kSHMask values: 0x04 is the border layer here but the format layer in
// Build. Combined bits such as 0x03 give null.
SHcCadbLayer* SHcCADB::LayerOf(uint32_t bit)
{
    if (bit == 0x01) return formatLayer;
    if (bit == 0x02) return styleLayer;
    if (bit == 0x04) return borderLayer;
    return nullptr;
}

std::array<SHcCadbLayer*, 2> SHcCADB::CellLayers() { return {formatLayer, styleLayer}; }
// Entries are null for layers the Build mask left out, so callers must check each one.
std::array<SHcCadbLayer*, 3> SHcCADB::AllLayers() { return {formatLayer, styleLayer, borderLayer}; }

SHcCADB* SHCadbOf(TKcObject* object) { return TKCastTo<SHcCADB>(object, kSHcCADBId); }
