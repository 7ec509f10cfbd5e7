// The page-name index (BKcNameIDX, class 0x01160C00): the framework's name index through which
// a workbook's pages are found by name, letter case ignored. One per index host, made on first
// use with the order number 9900; pages enter it when they are named and leave it when they go.
#pragma once

#include "book/bkids.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tknameindex.h"

#include <cstdint>
#include <string>

class BKcNameIDX final : public TKcNameIndexObj {
public:
    BKcNameIDX(TKcNRoot* owner, uint16_t mode);

    void* CastTo(TKClassId id) override;  // its class, then the name index's ids
    TKClassId GetClassId() override { return kBKcNameIDXId; }
    // Kinds 0, 1 and 2: the tool's texts 0x50103 to 0x50105 (null while they are missing);
    // no text for other kinds.
    const char* GetEntryName(int which) override;
    bool AcceptsId(uint32_t kindId) override { return kindId == kBKPageKindId; }

private:
    std::string names_[3];
};
