// The VARDLE tool and its class factory; the document container with its counters and name,
// the container's view data and the frame it makes, the index of views, the package
// managers, the dirt-bag manager and the style pool.
#include "shell/vrdframeworktool.h"

#include "framework/ids/ids.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrdcipher.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddirtbag.h"
#include "shell/vrddocclose.h"
#include "shell/vrddocprops.h"
#include "shell/vrdmainframe.h"
#include "shell/vrdnewdoc.h"
#include "shell/vrdpolltasks.h"
#include "shell/vrdprotection.h"
#include "shell/vrdviewdata.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwindow.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr uint32_t kCounterStep = 16;
constexpr uint32_t kUntitledName = 0x003F0110;
const VRDDocumentPrintHooks* gPrint = nullptr;

TKcNRoot* NamedOf(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

void LoadText(uint32_t id, char* buffer, size_t size) { VRDShellText(id, buffer, uint32_t(size)); }

}  // namespace

VRDcFrameworkTool::VRDcFrameworkTool(uint32_t codeModule) : TKcTool(codeModule, kTKModeBase)
{
    classTag = "VTol";
    TKConstructed(this, kTKAllocTracked);
}

void* VRDcFrameworkTool::CastTo(TKClassId id)
{
    if (id == kTKcSafeObjId || id == kTKcRefCountObjId || id == 0) return static_cast<TKcObject*>(this);
    return nullptr;
}

TKcObject* VRDcFrameworkTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    TKcNRoot* scope = NamedOf(owner);
    switch (classId) {
    case kVRDcCNVardleId:
        return new (kTKAllocTracked, kTKGeneralPool) VRDcCNVardle(scope, 0);
    case kTKViewDSetId:
        return new (TKAllocType(mode), kTKGeneralPool) TKcViewDSet(scope, mode);
    case kVRDcCNViewIDXId:
        return new (kTKAllocTracked, kTKGeneralPool) VRDcCNViewIDX(scope, mode);
    case kVRDcCNDefaultPackMgrId:
        return new (kTKAllocTracked, kTKGeneralPool) VRDcCNDefaultPackMgr(scope, 0);
    case kVRDcCNExtractPackMgrId:
        return new (kTKAllocTracked, kTKGeneralPool) VRDcCNExtractPackMgr(scope, 0);
    case kVRDcDirtBagManagerId:
        return new (kTKAllocTracked, kTKGeneralPool) VRDcDirtBagManager(scope, mode);
    case kVRDSMcDSetId:
        return new (kTKAllocTracked, kTKGeneralPool) SMcDSet(scope, mode);
    case kVRDcCNVDSId: {
        auto* view = new (kTKAllocTracked, kTKGeneralPool) VRDcCNVDS(scope, mode);
        view->InitAfterCreate();
        return view;
    }
    default:
        return nullptr;
    }
}

TKcTool* VARDLEToolCt(uint32_t module)
{
    return new (kTKAllocTracked, kTKGeneralPool) VRDcFrameworkTool(module);
}

// --- The document container ---

VRDcCNVardle::VRDcCNVardle(TKcNRoot* owningScope, uint16_t mode)
    : TKcCONTAINER(owningScope, mode | kTKModeBase)
{
    classTag = "CNVd";
    closeTask = new (kTKAllocTracked, kTKGeneralPool) VRDcCloseTask(0);
    closeTask->owner = this;
    if (TKcAppl* app = TKGetApp()) app->PostNotice(kTKNoticeSystemColors, reinterpret_cast<uintptr_t>(this));
    TKConstructed(this, mode);
}

void VRDSetDocumentPrintHooks(const VRDDocumentPrintHooks* hooks) { gPrint = hooks; }

VRDcCNVardle::~VRDcCNVardle()
{
    if (printPart) printHooks->free(printPart);
    TKPtrHolderDtor(&activeObject, 0);
    TKPtrHolderDtor(&frameView, 0);
    for (TKPtrCell& cell : dates) TKPtrFree(&cell, 0);
    if (closeTask) TKTaskDestroy(closeTask);
    VRDContainerEndPolls(this);
    delete streamObject;
    delete loadedContent;
    delete packManager;
    TKObjRemoveChildren(this, 0);
    delete viewIndex;
    delete password;
    VRDContainerDropReservation(this);
    TKMemFree(counters);
    TKMemFree(substituteName);
    VRDFileNameDtor(fileName, 1);
}

void* VRDcCNVardle::CastTo(TKClassId id)
{
    if (id == kVRDcCNVardleId) return static_cast<TKcObject*>(this);
    if (id == kTKTraitCollectionIface) return static_cast<TKcCollectionIface*>(&collection);
    if (id == kVRDTraitDocument) return static_cast<TKcMemberIface*>(&documentPart);
    if (id == kTKTraitObjectIface || id == kTKIfaceObject) return &objectPart;
    if (id == kVRDTraitHasDaTimeObj) return static_cast<TKcMemberIface*>(&datesPart);
    return TKcCONTAINER::CastTo(id);
}

void VRDcCNVardle::GetName(char* buffer, size_t size)
{
    if (!size) return;
    if (substituteName)
        std::snprintf(buffer, size, "%s", substituteName);
    else if (fileName)
        std::snprintf(buffer, size, "%s", fileName->GetPath());
    else
        LoadText(kUntitledName, buffer, size);
}

TKClassId VRDcCNVardle::GetViewDataClass(TKcObject*) { return kVRDcCNVDSId; }

void* VRDcCNVardle::QueryIface(TKClassId id)
{
    if (id == kTKTraitClose) return static_cast<TKcMemberIface*>(&closePart);
    if (id == kTKIfaceNamed) return static_cast<TKcMemberIface*>(&persistentPart);
    if (gPrint && id == gPrint->iface) {
        if (!printPart) {
            printPart = gPrint->make(this);
            printHooks = gPrint;
        }
        return printPart;
    }
    if (id == kCETraitDocument) {
        // A new document gets its content when its cell-engine part is first asked for.
        if (!streamObject) CreateDocument(std::exchange(documentClass, 0));
        if (streamObject) return streamObject->CastTo(id);
    }
    if (void* answer = TKcCONTAINER::QueryIface(id)) return answer;
    return TKGetAggregateIface(&collection, id, !(flags & kVRDDocFlagContentLow));
}

void VRDcCNVardle::ClosePart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallGet && call.id == kVRDPropActive) {
        TKValueClear(call.value);
        TKListLink* first = doc_->views.First();
        if (first != &doc_->views.sentinel && first->object)
            TKInvokeById(first->object, call.argument, kVRDPropActive, call.value, call.flags);
        else
            TKValueSet(call.value, 0, kTKValBool);
        return;
    }
    if (call.reason != kTKCallCommand) return;
    if (call.id == kTKCmdFrameClose) VRDDocClose(doc_, call.count > 0 ? &call.args[0] : nullptr);
    if (call.id == kTKCmdFrameActivated) VRDDocShow(doc_);
}

uint32_t VRDcCNVardle::NextNumber(uint32_t key, uint32_t start)
{
    for (uint16_t i = 0; i < counterCount; ++i)
        if (counters[i].key == key) return counters[i].next++;
    if (counterCount % kCounterStep == 0)
        counters = static_cast<Counter*>(
            TKMemRealloc(counters, uint32_t((counterCount + kCounterStep) * sizeof(Counter)), 0, 0));
    counters[counterCount++] = {key, start + 1};
    return start;
}

// --- The container's view data ---

VRDcCNVDS::VRDcCNVDS(TKcNRoot* owningModel, uint16_t mode) : TKcViewData(owningModel, mode | kTKModeBase)
{
    classTag = "CNVS";
    TKConstructed(this, mode);
}

VRDcCNVDS::~VRDcCNVDS()
{
    if (indexed)
        if (auto* index = static_cast<VRDcCNViewIDX*>(GetNameIndex()))
            index->GetEntry(this, kTKEntryRemove, 0);
    TKMemFree(title);
    TKPtrHolderDtor(&holder, 0);
}

void* VRDcCNVDS::CastTo(TKClassId id)
{
    if (id == kVRDcCNVDSId) return static_cast<TKcObject*>(this);
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitWindow) return static_cast<TKcMemberIface*>(&windowPart);
    if (id == kTKTraitClose) return static_cast<TKcMemberIface*>(&closePart);
    if (id == kVRDIfaceDocWindow) return static_cast<TKcMemberIface*>(&docWindowPart);
    return TKcViewData::CastTo(id);
}

void* VRDcCNVDS::QueryIface(TKClassId id)
{
    if (id == kTKTraitWindow) return static_cast<TKcMemberIface*>(&windowPart);
    if (id == kTKTraitClose) return static_cast<TKcMemberIface*>(&closePart);
    // The frame asks the view data's class interface for its options.
    if (id == kVRDcCNVDSId) return static_cast<TKViewDataOptions*>(&options);
    if (void* answer = CastTo(id)) return answer;
    return owner ? owner->QueryIface(id) : nullptr;
}

TKcObject* VRDcCNVDS::CreateView(TKcObject*)
{
    if (frame) return frame;
    auto* app = static_cast<TKcAppViewData*>(static_cast<TKcObject*>(holder.object));
    if (!app) return nullptr;
    char text[kVRDCaptionBytes] = {};
    VRDViewCaption(this, text, sizeof text);
    TKcObject* made = app->CreateFrame(this, rect[0], rect[1], rect[2], rect[3], text);
    frame = TKCastTo<TKcWindow>(made, kTKcWindowId);
    return frame;
}

// --- The index of views and the package managers ---

VRDcCNViewIDX::VRDcCNViewIDX(TKcNRoot* owningScope, uint16_t mode)
    : TKcNameIndexObj(owningScope, mode | kTKModeBase)
{
    TKConstructed(static_cast<TKcNRoot*>(this), mode);
}

void* VRDcCNViewIDX::CastTo(TKClassId id)
{
    if (id == kVRDcCNViewIDXId) return static_cast<TKcObject*>(static_cast<TKcNRoot*>(this));
    return TKcNameIndexObj::CastTo(id);
}

VRDcCNPackMgr::VRDcCNPackMgr(TKcNRoot* owningScope, uint16_t mode) : TKcNRoot(owningScope)
{
    classTag = "CNPk";
    TKConstructed(this, mode);
}

void* VRDcCNPackMgr::CastTo(TKClassId id)
{
    if (id == kTKIfaceScript) return &objectIface;
    return TKcNRoot::CastTo(id);
}

VRDcCNDefaultPackMgr::VRDcCNDefaultPackMgr(TKcNRoot* owningScope, uint16_t mode)
    : VRDcCNPackMgr(owningScope, mode | kTKModeBase)
{
    TKConstructed(this, mode);
}

void* VRDcCNDefaultPackMgr::CastTo(TKClassId id)
{
    if (id == kVRDcCNDefaultPackMgrId) return static_cast<TKcObject*>(this);
    return VRDcCNPackMgr::CastTo(id);
}

VRDcCNExtractPackMgr::VRDcCNExtractPackMgr(TKcNRoot* owningScope, uint16_t mode)
    : VRDcCNDefaultPackMgr(owningScope, mode | kTKModeBase)
{
    TKConstructed(this, mode);
}

void* VRDcCNExtractPackMgr::CastTo(TKClassId id)
{
    if (id == kVRDcCNExtractPackMgrId) return static_cast<TKcObject*>(this);
    return VRDcCNDefaultPackMgr::CastTo(id);
}

// --- The dirt-bag manager ---

VRDcDirtBagManager::VRDcDirtBagManager(TKcNRoot* owningScope, uint16_t mode) : TKcNRoot(owningScope)
{
    classTag = "DBag";
    pool = TKPoolCreate(0, 0, "DirtBagRecords", kTKCleanupOnError);
    records = static_cast<Records*>(TKMemAlloc(pool, sizeof(Records), kTKMemZeroFill, 0));
    new (&records->list) TKcList;
    TKConstructed(this, mode);
}

VRDcDirtBagManager::~VRDcDirtBagManager()
{
    VRDDirtBagRemoveAll(this);
    if (records) records->list.~TKcList();
    TKPoolDestroy(pool);
}

void VRDcDirtBagManager::Save(TKArchiveRecord* record) { TKPersistSaveHeader(this, record); }
void VRDcDirtBagManager::Load(TKArchiveRecord* record) { TKPersistLoadHeader(this, record); }

void* VRDcDirtBagManager::CastTo(TKClassId id)
{
    if (id == kVRDcDirtBagManagerId) return static_cast<TKcObject*>(this);
    return TKcNRoot::CastTo(id);
}

// --- The style pool ---

SMcDSet::SMcDSet(TKcNRoot* owningScope, uint16_t mode) : TKcNRoot(owningScope)
{
    classTag = "SMDs";
    styles = WSMInit(0);
    WSMSetStylePoolAttribs(styles, 1);
    TKConstructed(this, mode);
}

SMcDSet::~SMcDSet() { WSMTerm(styles); }

void* SMcDSet::CastTo(TKClassId id)
{
    if (id == kVRDSMcDSetId) return static_cast<TKcObject*>(this);
    if (id == kTKTraitStylePart) return static_cast<TKcStylePart*>(this);
    return TKcNRoot::CastTo(id);
}
