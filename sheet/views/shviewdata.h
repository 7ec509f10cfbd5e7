// The view data of a worksheet view (SHcViewData, class 0x11A0400): where the two panes of a
// split window are scrolled, the frozen title rows and columns with their saved copies, the
// view's limits and display options, and four references. Requests that move the view and
// changes of the titles go to the view's windows as view messages (TKSendToParts).
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkviewdata.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shviewmessage.h"

#include <array>
#include <cstdint>

class SHcMVDS;
struct SHViewState;

inline constexpr uint16_t kSHTagViewData = 641;
inline constexpr uint16_t kSHTagViewDataOuter = 648;
inline constexpr uint32_t kSHDateReferences = 960916;  // later writers store the references
inline constexpr uint32_t kSHOldLastRow = 8191;

// Kinds of a scroll request.
enum : uint16_t {
    kSHScrollStep = 0,  // a count of rows or columns in a direction
    kSHScrollTo = 1,  // every pane to the cell
    kSHScrollFit = 2,  // the cell visible in the primary pane with the least movement
    kSHScrollRevealCell = 3,  // the cell to the top left unless it is wholly visible
    kSHScrollRevealBlock = 4,
};
// Scroll directions (8 to 11 the same by pages).
enum : uint32_t { kSHDirLeft = 0, kSHDirRight = 1, kSHDirUp = 2, kSHDirDown = 3, kSHDirPage = 8 };
// View display options.
enum : uint32_t { kSHViewOwnOptions = 0x1, kSHViewResetOptions = 23 };
// Archive flags the view data tests.
enum : uint32_t { kSHArchiveDeep = 0x01, kSHArchiveMergeLoad = 0x04000000 };

struct SHScrollRequest {
    uint16_t kind;
    uint32_t column;  // or the direction
    uint32_t row;  // or the count
    uint32_t lastColumn, lastRow;
};
// A reference of the view data: a counted cell and 16 spare bytes.
struct SHViewReference {
    TKPtrCell cell;
    uint8_t spare[16];
};

class SHViewDataBase;

// The scroll part (trait 0x1FC4200): requests in worksheet distances.
class SHcViewScrollPart {
public:
    explicit SHcViewScrollPart(SHViewDataBase* view) : view_(view) {}
    virtual ~SHcViewScrollPart() = default;
    virtual void* CastTo(TKClassId id);  // back to the view data
    virtual void ScrollToDistance(int32_t x, int32_t y);  // the cell there, fitted (kind 2)
    virtual void MakePointVisible(int32_t x, int32_t y);  // the cell there, revealed (kind 3)
    virtual void ScrollBy(int32_t dx, int32_t dy);  // rows first, by the default sizes

private:
    SHViewDataBase* view_;
};

// The options part (trait 0x1005800).
class SHcViewOptionsPart {
public:
    explicit SHcViewOptionsPart(SHViewDataBase* view) : view_(view) {}
    virtual ~SHcViewOptionsPart() = default;
    virtual void* CastTo(TKClassId id);  // back to the view data
    virtual void ResetOptions();  // SHViewDataSetOptions with 23
    virtual void SetOwnOptions();  // bit 0, without undo or message

private:
    SHViewDataBase* view_;
};

class SHViewDataBase : public TKcViewData {
public:
    // The view of a worksheet: limits from its own range, no options, empty references.
    SHViewDataBase(TKcNRoot* owner, uint16_t mode);
    ~SHViewDataBase() override;

    void* CastTo(TKClassId id) override;  // the options and scroll parts, then the view data's
    TKcObject* GetNamedObject() override;  // TKGetNamedObject
    TKClassId GetClassId() override { return 0; }
    void Save(TKArchiveRecord* record) override;  // SaveStream in the current form
    void Load(TKArchiveRecord* record) override;
    // Record 641 after the framework's (deep archives); the old form (version 0x1004 or lower)
    // keeps rows below 8192. A merge load (flags 2 and 0x4000000) into a sheet of the current
    // merge interval keeps the titles.
    virtual void SaveStream(TKArchiveRecord* record, SHStream& s);
    virtual void LoadStream(TKArchiveRecord* record, SHStream& s);
    void ShowObject(TKcObject* object) override { ShowWithFlags(object, 0); }
    // SHViewDataShowObject: a range is revealed (cell, or block with flags bit 1) in its
    // worksheet, the viewed object shows the sheet, and (flags bit 0 clear) the worksheet's
    // active view takes the focus.
    void ShowWithFlags(TKcObject* object, uint32_t flags);
    // SHViewDataOnMessage: titles of another view data of a grouped sheet are taken over.
    virtual void OnViewMessage(uint32_t message, uintptr_t data);

    SHcMVDS* Worksheet() const;  // the owner
    uint32_t Sheet() const;  // the worksheet's sheet, 65535 without one
    uintptr_t Send(uint32_t message, uintptr_t data);  // to the two window parts

    SHcViewScrollPart scrollPart{this};
    SHcViewOptionsPart optionsPart{this};
    uint32_t firstRow = 0, firstColumn = 0;
    uint32_t secondRow = 0, secondColumn = 0;
    uint32_t titleStartColumn = 0, titleStartRow = 0, titleEndColumn = 0, titleEndRow = 0;
    uint32_t savedStartColumn = 0, savedStartRow = 0, savedEndColumn = 0, savedEndRow = 0;
    uint32_t rowLimit = 0, columnLimit = 0;
    uint32_t displayOptions = 0;
    std::array<SHViewReference, 4> references{};
    SHViewState* pendingState = nullptr;  // a saved view state not applied yet (owned)
};

class SHcViewData final : public SHViewDataBase {
public:
    SHcViewData(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // itself for 0x11A0400
    // The worksheet view in the parent frame, closed, with its first panes (shsheetview.h).
    TKcObject* CreateView(TKcObject* parent) override;
    TKClassId GetClassId() override;  // 0x11A0400
    void SaveStream(TKArchiveRecord* record, SHStream& s) override;  // then record 648 {1, 0}
    void LoadStream(TKArchiveRecord* record, SHStream& s) override;  // then record 648, ignored
};

// Whether a view data is still there (for undo records that name one).
bool SHViewDataIsLive(const SHViewDataBase* view);
// SHViewDataSetOptions: a changed word is logged for undo (zone 0x2000), stored, and
// announced with the changed bits (kSHMsgOptionsChanged).
void SHViewDataSetOptions(SHViewDataBase* view, uint32_t options);
// SHViewDataSetTitles: the worksheet's title rows (0x1181607) or columns (0x1181608): value 1
// freezes the lines from the top visible one up to the cell pointer's (a beep and the command
// flags 0x20001 when the pointer is at or before the top line or beyond the last visible one),
// any other value unfreezes them; with undo, and the windows hear kSHMsgTitlesChanged.
void SHViewDataSetTitles(SHViewDataBase* view, uint32_t* commandFlags, uint32_t value, uint32_t id);
// SHViewDataSetTitleCount: the title rows (columns) become count lines from the first title
// line; with undo, and the windows hear kSHMsgTitlesChanged.
void SHViewDataSetTitleCount(SHViewDataBase* view, bool rows, uint32_t count);
// The sheet interval that a merge load treats as current (flags 2 and 0x4000000).
struct SHMergeInterval {
    bool active;
    uint32_t firstSheet, lastSheet;
};
SHMergeInterval& SHCurrentMergeInterval();
