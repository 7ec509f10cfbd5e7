// A document container for tests whose children are pages: objects of one class that save
// and load their values as records of tag 300.
#pragma once

#include "shell/vrdappl.h"
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkpersist.h"

#include <vector>

constexpr TKClassId kPageId = 0x01320400;
constexpr uint16_t kPageTag = 300;

// A loaded object that reads its records of tag 300, one word each.
class Page : public TKcNRoot {
public:
    explicit Page(TKcNRoot* owner) : TKcNRoot(owner) { TKConstructed(this, 0); }
    ~Page() override { ++destroyed; }
    TKClassId GetClassId() override { return classId; }
    void Save(TKArchiveRecord* r) override
    {
        for (uint32_t v : values) {
            r->saving->BeginRecord(kPageTag);
            TKArchivePutWord(r->saving, v);
            r->saving->EndRecord();
        }
    }
    void Load(TKArchiveRecord* r) override
    {
        uint16_t tag = 0;
        while (r->loading->Peek(&tag, nullptr) && tag == kPageTag) {
            r->loading->BeginRecord(kPageTag);
            values.push_back(TKArchiveGetWord(r->loading));
            r->loading->EndRecord();
        }
    }
    std::vector<uint32_t> values;
    TKClassId classId = kPageId;
    static inline int destroyed = 0;
};

// A container whose children are pages, and nothing else.
class Book : public VRDcCNVardle {
public:
    Book() : VRDcCNVardle(nullptr, 0) {}
    TKcObject* NewChild(TKClassId classId, const char*, TKcObject*, uint16_t, bool) override
    {
        ++made;
        return classId == kPageId || classId == kVRDApplId ? new (kTKAllocUnmanaged, kTKGeneralPool)
                                                                 Page(this)
                                                           : nullptr;
    }
    int made = 0;
};
