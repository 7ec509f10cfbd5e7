// A document's print settings manager (PRcSetMgmt): the data set that holds the document's
// working print settings and answers %PrintSet with them, made for the document on the first
// ask and saved with it.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdset.h"

#include <cstdint>

class PRcSetObj;
class TKcTool;

class PRcSetMgmt final : public TKcDSet {
public:
    // The working settings with the preference store's defaults.
    PRcSetMgmt(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    ~PRcSetMgmt() override;  // the working settings

    // %PrintSet: the working settings' part; the class and the data set's ids.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kPRcSetMgmtId; }
    uint32_t GetOleClassTag() override { return 0x2913000E; }
    TKcObject* GetNamedObject() override { return TKGetNamedObject(this); }
    void GetTypeName(char* buffer, size_t size) override;  // "PRINT SETTINGS MANAGER"
    // The data set's header, an empty member list, a list with the working settings and an
    // empty list of classic sets.
    void Save(TKArchiveRecord* record) override;
    // The same; working settings that cannot be read are reported (kPRWarnSettingsRecord) and
    // left at their defaults, and the rest of the document loads.
    void Load(TKArchiveRecord* record) override;

    // The manager's members by id: the names of the named settings but the default (a new
    // list; the manager keeps no named settings of its own, so it is empty), and whether a
    // preview is open (none is: the print preview is not part of this build).
    class ManagerPart final : public TKcMemberIface {
    public:
        void Invoke(TKMemberCall& call) override;
    };

    TKcTool* tool;
    PRcSetObj* working;
    ManagerPart managerPart;
};
