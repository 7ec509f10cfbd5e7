// The UDF tool object, its class factory, and the catalogue's data set with its number-format
// part.
#include "udf/uftool.h"

#include "udf/ufautoformat.h"
#include "udf/ufsection.h"

#include "framework/kernel/tknroot.h"

int UFcNumberFormatPart::FormatValue(UFFormatRequest* request)
{
    // The manager is fetched through the data set on each call and not kept in the part, because
    // the part is constructed before the data set's constructor has made the manager.
    return UFMgrFormatValue(set_->manager, request);
}

uint32_t UFcNumberFormatPart::ParseByCategory(UFParseRequest* request)
{
    return UFParseByCategory(set_->manager, request);
}

uint32_t UFcNumberFormatPart::ParseByFormat(UFParseRequest* request, uint32_t number, bool dateScanner)
{
    // Cleared first, so an unknown number or an empty text leaves no stale count. The date scanner
    // may answer a partial match; the other way takes the whole text or nothing.
    request->used = 0;
    UFcFormat* entry = UFMgrFormatAt(set_->manager, number);
    if (!entry || request->length == 0) return 0;
    return dateScanner ? UFParseEntryDate(entry, request) : UFParseEntry(entry, request);
}

uint32_t UFcNumberFormatPart::FormatCode(uint32_t category) { return UFFormatCode(set_->manager, category); }

bool UFcNumberFormatPart::EntryAt(uint32_t number, uint32_t* category, uint32_t* flags)
{
    UFcFormat* entry = UFMgrFormatAt(set_->manager, number);
    if (!entry) return false;
    // Borrowed from the manager, not owned. A failed lookup leaves this and both outputs as they
    // were.
    lastEntry = entry;
    *category = entry->category;
    *flags = entry->flags;
    return true;
}

UFcFmtMgr* UFcNumberFormatPart::Manager() const { return set_->manager; }

TKcLinkIface* UFcNumberFormatPart::FormatNotices() { return Manager(); }

void UFSelectCategory(UFcNumberFormatPart* services, uint32_t category)
{
    // An unknown category changes nothing, so the previous selection stays.
    if (!UFMgrCategoryAt(services->Manager(), category)) return;
    services->currentCategory = int32_t(category);
    TKCollection* names = nullptr;
    uint32_t count = 0;
    // Called for its effect of building the list; the names and count it hands back are not used.
    UFGetCategoryFormatNames(services->Manager(), category, &names, &count);
}

uint32_t UFFormatCategory(UFcNumberFormatPart* services, uint32_t number, bool select)
{
    UFcFormat* entry = UFMgrFormatAt(services->Manager(), number);
    if (!entry) return 0;
    if (!select) return entry->category;
    // With select, a frequent date entry answers kUFCategoryFrequent, not kUFCategoryDates, and
    // that category becomes the current one. Without select nothing is changed.
    uint32_t category = (entry->flags & kUFEntryFrequent) ? kUFCategoryFrequent : entry->category;
    UFSelectCategory(services, category);
    return category;
}

UFcUdfFmtDB::UFcUdfFmtDB(TKcNRoot* owner, uint16_t mode) : TKcListDSet(0, owner, kTKModeBase)
{
    classTag = "UFDB";
    // Owned by the data set alone and deleted in its destructor. It is made before TKConstructed,
    // so the manager is already there when construction is declared complete.
    manager = new (kTKAllocUnmanaged, kTKGeneralPool) UFcFmtMgr();
    TKConstructed(this, mode);
}

UFcUdfFmtDB::~UFcUdfFmtDB() { delete manager; }

void* UFcUdfFmtDB::CastTo(TKClassId id)
{
    // The cast to the interface has to come before the conversion to void*: the caller takes the
    // pointer for a CENumberFormatTool, and void* no longer adjusts addresses.
    if (id == kUFNumberFormatIface) return static_cast<CENumberFormatTool*>(&numberFormat);
    return TKcListDSet::CastTo(id);
}

UFcUdfTool::UFcUdfTool(uint32_t module, uint16_t mode) : TKcTool(module, kTKModeBase)
{
    classTag = "UFTl";
    CESetAutoFormatHooks(CEAutoFormatCtxHooks());
    TKConstructed(this, mode);
}

UFcUdfTool::~UFcUdfTool()
{
    // The hooks are taken out only while they are still the ones set by the constructor; hooks
    // that someone else has installed since stay.
    if (CEGetAutoFormatHooks() == CEAutoFormatCtxHooks()) CESetAutoFormatHooks(nullptr);
}

TKcObject* UFcUdfTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    // This factory makes one class; other ids answer null before the owner is looked at.
    if (classId != kUFcUdfFmtDBId) return nullptr;
    TKcNRoot* named = TKCastTo<TKcNRoot>(owner, kTKcNRootId);
    return new (kTKAllocTracked, kTKGeneralPool) UFcUdfFmtDB(named, mode);
}

TKcTool* UDFToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) UFcUdfTool(module, 0); }
