// Row and column dimension lists: for every sheet the width of every column or the height of
// every row with its marks (hidden, outline level, collapsed group, manual page break), as a
// two-level component (sheets, then indexes) with its own sheet group, the sheet's default
// sizes from the display context (cached for the last sheet asked), and band notices that
// tell the worksheets and views what changed.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "sheet/model/shcomponent.h"
#include "sheet/model/shgroup.h"

#include <cstdint>

class SHcCadbDisplayContext;

enum : uint32_t { kSHColumnList = 1, kSHRowList = 2 };

// Flags of an entry.
enum : uint32_t {
    kSHDimLevel = 0x0000FFFF,  // the outline level, with kSHDimLevelPresent
    kSHDimOwnSize = 0x00010000,
    kSHDimHidden = 0x00020000,
    kSHDimCollapsed = 0x00040000,  // the summary of a collapsed outline group
    kSHDimLevelPresent = 0x00080000,
    kSHDimOutlineHidden = 0x00100000,
    kSHDimPageBreak = 0x00200000,
    kSHDimOwnSecond = 0x00400000,
    kSHDimCollapseMark = 0x00800000,
    kSHDimExplicit = 0x01000000,
    kSHDimAnyHidden = 0x00120000,
    kSHDimOutlineMarks = 0x001CFFFF,
    kSHDimOutlineAndHidden = 0x001EFFFF,
};

// Operations of a band record.
enum : uint32_t { kSHBandSheets = 1, kSHBandInserted = 2, kSHBandDeleted = 3, kSHBandWhole = 4 };

struct SHBandRecord {
    uint32_t kind;
    uint32_t operation;
    uint32_t firstSheet, firstIndex, lastSheet, lastIndex;
    uint32_t reserved;
    uint32_t phase;  // 0 before the change, 1 after
    uint32_t value;
    uint32_t refresh;
    class SHDimensionList* list;  // in an undo record
};

// flags = (flags AND NOT mask) OR (mask AND values); size and second measure taken when the
// values carry kSHDimOwnSize and kSHDimOwnSecond.
struct SHDimUpdate {
    uint32_t mask;
    uint32_t values;
    int32_t size;
    int32_t second;
};

class SHDimEntry final : public SHRun<SHDimEntry> {
public:
    bool Equals(const SHcCadbNode* other) const;
    void TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo);
    SHcCadbNode* Clone(SHcCadbComponent* c) const;
    uint16_t ChecksumValue() const { return uint16_t(flags ^ uint32_t(size)); }
    void Reset(SHcCadbComponent* c, bool undo);
    void SaveBody(SHStream& s) const;
    void LoadBody(SHcCadbComponent* c, SHStream& s);
    void ApplyChange(SHcCadbComponent* c, const void* change, bool undo);  // SHDimEntrySetFlags
    void Change(SHcCadbComponent* c, const void* change);

    int32_t size = 0;
    int32_t second = 0;
    uint32_t flags = 0;
};

class SHDimensionList final : public SHcCadbComponent, public TKcLinkIface {
public:
    // kind 1 columns, 2 rows; zero counts: the loader builds the lists.
    SHDimensionList(TKPoolId pool, uint32_t kind, uint32_t sheets, uint32_t count,
                    SHcCadbDisplayContext* context, uint16_t mode);

    TKcObject* GetNamedObject() override { return this; }
    void* CastTo(TKClassId id) override;
    SHcCadbNode* NewValue() override { return new (this) SHDimEntry(); }

    SHDimEntry* EntryAt(uint32_t sheet, uint32_t index);  // SHDimEntryAt
    // SHDimRunEnd: the first index after the run of index whose entry differs under the mask;
    // false when none does. SHDimRunStart: the last index before the run that differs.
    bool RunEnd(uint32_t sheet, uint32_t index, uint32_t mask, uint32_t* next);
    bool RunStart(uint32_t sheet, uint32_t index, uint32_t mask, uint32_t* previous);
    int32_t DefaultSize(uint32_t sheet);  // SHDimDefaultSize, through the cache
    int32_t SecondDefault(uint32_t sheet);  // SHDimSecondDefault
    int32_t Size(uint32_t sheet, uint32_t index);  // the effective size with the list's show-hidden
    // SHDimBandApply: the update over sheets first..last (widened to the group), indexes first..last.
    void BandApply(uint32_t firstSheet, uint32_t firstIndex, uint32_t lastSheet, uint32_t lastIndex,
                   const SHDimUpdate& update, bool undo);
    // SHSetDimensionBand: the band notice (recorded for undo in zone 0x2000), sheets widened.
    void BandNotice(uint32_t operation, uint32_t firstSheet, uint32_t firstIndex, uint32_t lastSheet,
                    uint32_t lastIndex, uint32_t phase, uint32_t value, uint16_t zone, bool refresh);
    // Indexes first..last inserted or deleted over sheets first..last (between band notices).
    void InsertIndexes(uint32_t firstSheet, uint32_t lastSheet, uint32_t first, uint32_t last, bool undo);
    void DeleteIndexes(uint32_t firstSheet, uint32_t lastSheet, uint32_t first, uint32_t last, bool undo);
    void InsertSheets(uint32_t first, uint32_t last, bool undo);
    void DeleteSheets(uint32_t first, uint32_t last, bool undo);
    // The template sheet's entries copied over first..last, which become the group.
    void GroupCopy(uint32_t first, uint32_t last, uint32_t templateSheet, bool undo);
    void ForgetCachedSheet() { cachedSheet = -1; }
    void SaveTo(SHStream& s);  // record 665 with the group, then the runs
    void LoadFrom(SHStream& s);
    uint32_t Count() const { return lastIndex + 1; }

    SHSheetGroup group;
    uint32_t kind;
    SHcCadbDisplayContext* context;
    int32_t cachedSize = 0;
    int32_t cachedSecond = 0;
    int64_t cachedSheet = -1;  // none yet: every sheet number is a real one
    uint32_t zero = 0;
    uint32_t lastIndex;
    uint32_t showHidden = 0;
    uint32_t changeWord = 0;

private:
    void LoadDefaults(uint32_t sheet);
};

// SHDimEntrySize: 0 for a hidden entry unless hidden ones are shown, 0 for a collapse mark
// when collapse is asked, else its own size or the default.
int32_t SHDimEntrySize(const SHDimEntry* entry, int32_t defaultSize, uint32_t showHidden, uint32_t collapse);
