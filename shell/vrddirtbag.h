// The records of a document's record bag (VRDcDirtBagManager): blocks that the file filters
// leave while a file of another format is read, each with an optional name, a class and a
// kind, kept in the bag's pool until the document is laid out (the window settings of class 4).
#pragma once

#include "shell/vrdframeworktool.h"

#include "framework/kernel/tklist.h"

#include <cstdint>

// One record: private copies of its data and name. Transient: it is never saved.
class VRDcDirtBagRecord : public TKcBasicObject {
public:
    VRDcDirtBagRecord() : TKcBasicObject(0) {}
    void Save(TKArchiveRecord*) override {}
    void Load(TKArchiveRecord*) override {}
    TKClassId GetClassId() override { return 0; }

    void* data = nullptr;
    char* name = nullptr;  // null: none
    uint32_t recordClass = 0;
    uint32_t kind = 0;
    uint32_t length = 0;  // of the data
};
inline constexpr uint32_t kVRDDirtBagWindowClass = 4;
inline constexpr uint32_t kVRDDirtBagProtectionClass = 13;  // the data protection, its password text

// Adds a record with copies of the data block and the name (null: none) to the end of the
// bag's list; its link. Nothing is left behind when memory runs out.
TKListLink* VRDDirtBagAddRecord(VRDcDirtBagManager* bag, const char* name, uint32_t recordClass,
                                uint32_t kind, const void* data, uint32_t length);
// Destroys the record whose data block is data, then its link; false, and nothing changes,
// when the bag holds none.
bool VRDDirtBagRemoveRecord(VRDcDirtBagManager* bag, const void* data);
// Destroys every record and link (the bag's end).
void VRDDirtBagRemoveAll(VRDcDirtBagManager* bag);
// With data: the record's block is it; else with a name: the record has that name, byte for
// byte; else its class and kind are those given.
bool VRDDirtBagRecordMatches(const VRDcDirtBagRecord* record, const void* data, const char* name,
                             uint32_t recordClass, uint32_t kind);
// The first link of the bag's list, in order, whose record matches; null when none does.
TKListLink* VRDFindEntry(VRDcDirtBagManager* bag, const void* data, const char* name, uint32_t recordClass,
                         uint32_t kind);
inline VRDcDirtBagRecord* VRDDirtBagRecordOf(TKListLink* link)
{
    return link ? static_cast<VRDcDirtBagRecord*>(link->object) : nullptr;
}

// VRDDocProtectData (ordinal 2236): the data protection a file filter left in the document's
// bag (a record of class 13, its data the password text) is applied: the document's Lock
// runs with true. The document, or null when it has no bag or the bag no such record.
VRDcCNVardle* VRDDocProtectData(VRDcCNVardle* doc);
