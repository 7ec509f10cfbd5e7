// Drawn-object proxies (DRcDrawProxy, class 0x01221400): the framework object through which
// commands, scripts and other tools reach a drawn object, made by the object on first request
// and kept by it. Its link part carries the object's notices to their listeners; its core (trait
// 0x01FC4A00) holds the model, the object and whether the proxy was cut from it. It answers the
// object's name, its kind as the object tag and, for what it does not answer itself, the
// object's interfaces. In the drawing's stream it travels as an embedded object (its header, the
// attached scripts' records and an empty record 899) just before its object's record.
#pragma once

#include "draw/drprintband.h"
#include "draw/drproxyhandlers.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknroot.h"
#include "shell/vrdscriptholder.h"

#include <cstddef>
#include <cstdint>

class DRcDrawMViewDSet;
class DRcDrawObject;

enum : uint16_t { kDRTagDrawProxy = 899 };

struct DRProxyCore {
    DRcDrawMViewDSet* model;
    DRcDrawObject* object;  // null for a proxy the factory made or one cut from its object
    int32_t released;  // 1 once cut from its object
};

// Its link part carries the object's notices to their listeners (the refresh of its changes, a
// button's Click).
class DRcDrawProxy : public TKcNRoot, public TKcLinkIface {
public:
    DRcDrawProxy(DRcDrawMViewDSet* model, DRcDrawObject* object, uint16_t mode);
    ~DRcDrawProxy() override;  // its object forgets it

    // Cut from its object (undoably), then handed to the undo log.
    void UndoableDelete() override;
    void Save(TKArchiveRecord* record) override;  // the header, the attached scripts, then 899
    // A missing 899 or damaged scripts are refused; a proxy stored without scripts has none.
    void Load(TKArchiveRecord* record) override;
    TKcObject* GetNamedObject() override { return TKcNRoot::GetNamedObject(); }
    TKcNRoot* GetContainer() override;  // its model's: the document its scripts belong to
    // Never referenced by an archive: it travels inside the drawing's stream, where no reference
    // to it can be resolved.
    int AcceptsArchive(TKcArchive*) override { return 0; }
    // Its classes, the link part, the parts that serve the object's traits, the named part, and the core;
    // nothing of the object's.
    void* CastTo(TKClassId id) override;
    // CastTo, else the object's answer: the style and font traits are the proxy's parts.
    void* QueryIface(TKClassId id) override;
    TKClassId GetClassId() override { return kDRDrawProxyClass; }
    uint32_t GetOleClassTag() override;  // the object's kind, 0 without one
    uint32_t GetNestMask() override;  // 0x200000 while the object is protected
    void SetName(const char* name) override;  // the object's
    void GetName(char* buffer, size_t size) override;  // the object's; "" for size 0 or no object
    bool HasName() override { return true; }

    TKcScriptHolder scripts{this};  // the scripts attached to the object, saved with the proxy
    DRProxyCore core;
    DRProxyParts parts{this};
    DRcProxyPrintPart printPart{this};  // the printable trait: the object band by band
};

// The object's proxy, made on first request and kept by the object.
DRcDrawProxy* DRGetProxy(DRcDrawObject* object);
// A loaded proxy becomes the object's (a proxy it had goes outright).
void DRAttachProxy(DRcDrawObject* object, DRcDrawProxy* proxy);
// The object lets go of its proxy: outright in zone 0, else cut undoably and deleted with undo.
void DRReleaseProxy(DRcDrawObject* object, uint16_t zone);
