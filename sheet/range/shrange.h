// The worksheet range (SHcRange, class 0x011A0600, on its base TDcRange, 0x011A0E00): the
// cell engine's range object grown into every tool's handle on a block of a worksheet. It
// keeps its owner worksheet (the worksheet of its first sheet, found on first use and followed
// when the extent moves), shows a worksheet through its view interface and answers the
// worksheet range property interface (Range, trait 0x01181400) with the contents and display
// text of its first cell.
#pragma once

#include "cellengine/cerange.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkviewiface.h"
#include "sheet/range/shprintable.h"
#include "sheet/range/shrangefind.h"
#include "sheet/range/shrangemovecopy.h"
#include "sheet/range/shrangepanel.h"
#include "sheet/range/shrangestyleparts.h"
#include "sheet/range/shrangesubobjects.h"
#include "sheet/range/shtransfer.h"
#include "shell/vrdscriptholder.h"

#include <cstdint>
#include <memory>

class SHcMVDS;

// Modes of the range's property handlers.
enum : uint16_t { kSHModeGet = 16, kSHModeSet = 32, kSHModeList = 64 };

class TDcRange : public RGcRange {
public:
    // No reference yet (InitFromArgs or SetExtent gives it one), no owner worksheet.
    TDcRange(TKcNRoot* owner, uint16_t zone);
    ~TDcRange() override;  // the view deactivated, the owner cell emptied
    // The owner cell and the view's worksheet undoably, then the engine range's delete.
    void UndoableDelete() override;
    // Unresolvable: the engine range's traits, the view interface's proxy none; resolvable:
    // itself, Range, %Border, %DesignerFrame, %NumberFormat, %Clipboard, %RangeOutline,
    // %TextFindable, the view interface, %Printable, the engine range's traits (its cell-data
    // and geometry traits with the worksheet's move and copy), and 0x0100B800 over sheets.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return 0; }  // never made by id on its own
    // The engine range's records, the attached scripts (unless the record leaves them out),
    // the view interface; deep the owner worksheet (record 645); as the root of a shallow
    // save the worksheets it spans (shrangepersist.cpp).
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;
    // Marks the range and every worksheet it spans, so that they travel with it.
    void SetLoadNumber(TKArchiveRecord* record) override;
    // The cell engine's used area from {column a, row start, sheet b} (ceusedarea.h), with
    // kinds 11 and 12 of the worksheet (shusedarea.h): 0, or the engine's refusal.
    uint32_t UsedArea(uint16_t start, uint16_t a, uint16_t b, uint16_t kind, uint16_t out[3]);

    // The range's name over exactly its cells, else its address (GetRangeText in the name
    // form); "" when neither fits.
    void GetName(char* buffer, size_t size) override;
    // The engine range's operations, then ExtentChanged.
    void SetExtent(const uint16_t extent[6]) override;
    void MakeOneSheet(uint16_t sheet) override;
    void RefreshExtent() override;
    // The owner worksheet follows the extent's first sheet; the viewed worksheet keeps its
    // distance in sheets from the owner.
    virtual void ExtentChanged();
    // The worksheet the view interface shows (undoably in zone 0x2000 unless undo is suspended).
    void SetViewedSheet(SHcMVDS* ws);
    SHcMVDS* ViewedSheet();  // the view's worksheet, else the owner

    // The Range trait: its calls go to SHRangeTraitInvoke.
    class RangePart final : public TKcMemberIface {
    public:
        explicit RangePart(TDcRange* range) : range_(range) {}
        void Invoke(TKMemberCall& call) override;

    private:
        TDcRange* range_;
    };
    // The %Border trait (0x01180C00): its property calls go to SHRangeBorderProperty.
    class BorderPart final : public TKcMemberIface {
    public:
        explicit BorderPart(TDcRange* range) : range_(range) {}
        void Invoke(TKMemberCall& call) override;

    private:
        TDcRange* range_;
    };
    // The %DesignerFrame trait (0x01008E00): its property calls go to
    // SHRangeDesignerFrameProperty.
    class DesignerFramePart final : public TKcMemberIface {
    public:
        explicit DesignerFramePart(TDcRange* range) : range_(range) {}
        void Invoke(TKMemberCall& call) override;

    private:
        TDcRange* range_;
    };
    // The %NumberFormat trait (0x01180800): its properties go to SHRangeNumberFormatProperty,
    // its methods to SHRangeFormat, SHRangeFormatReset and SHRangeModifySymbol.
    class NumberFormatPart final : public TKcMemberIface {
    public:
        explicit NumberFormatPart(TDcRange* range) : range_(range) {}
        void Invoke(TKMemberCall& call) override;

    private:
        TDcRange* range_;
    };
    // The %Clipboard trait (0x01000400): its commands go to SHRangeClipboardInvoke.
    class ClipboardPart final : public TKcMemberIface {
    public:
        explicit ClipboardPart(TDcRange* range) : range_(range) {}
        void Invoke(TKMemberCall& call) override;

    private:
        TDcRange* range_;
    };
    // The %RangeOutline trait (0x01180A00): its calls go to SHRangeOutlineInvoke.
    class OutlinePart final : public TKcMemberIface {
    public:
        explicit OutlinePart(TDcRange* range) : range_(range) {}
        void Invoke(TKMemberCall& call) override;

    private:
        TDcRange* range_;
    };
    // The %RangeOrCltn trait (0x0100B600): its column and row commands go to the guarded
    // inserts and deletes (shinsertdelete.h).
    class LinesPart final : public TKcMemberIface {
    public:
        explicit LinesPart(TDcRange* range) : range_(range) {}
        void Invoke(TKMemberCall& call) override;

    private:
        TDcRange* range_;
    };
    // The view interface of the range: it shows a worksheet.
    class ViewPart final : public TKcViewIface {
    public:
        explicit ViewPart(TDcRange* range) : range_(range) {}
        // The view interface's own; the range events of the views that show the range go to
        // the sink of the worksheet it shows.
        void* CastTo(TKClassId id) override;
        TKcObject* GetNamedObject() override;
        // The collection of several selected ranges (shrangecollection.h).
        TKcObject* NewViewSet(uint16_t cleanupMode) override;
        // Showing and selecting (shrangeshow.cpp): selected when the active view's selection
        // covers the range; a worksheet range can be shown unless hidden lines or its
        // worksheet refuse it (the report raises); the same document as a range the other
        // view shows, or the first range of its selection.
        uint32_t IsActive() override;
        // The framework's; a worksheet range that becomes active while the format painter is
        // armed takes its source's formats (shpasteformats.h).
        void SetActive(uint32_t flag) override;
        uint32_t IsSelectable() override;
        uint32_t ShowsSame(TKcViewIface* other) override;
        // Select, AddToSelection and RemoveFromSelection by id: the worksheet view's selection
        // (the range alone, or one of several ranges) when the views lend one
        // (SHSetRangeSelectHook), else the frame's. Select activates the range itself: an
        // unnamed range's named object is its owner, which is no view.
        uint32_t ActivateByRecord(const uintptr_t* record) override;
        uint32_t ActivateInFrameNow() override;
        void Deselect1() override;
        // Its pages in the property panel (shrangepanel.h).
        void FillPanel(TKcDialogIface* panel) override;
        TDcRange* Range() const { return range_; }

    private:
        TDcRange* range_;
    };

    TKcScriptHolder scripts{this};  // the scripts attached to the range
    RangePart rangePart{this};
    BorderPart borderPart{this};
    DesignerFramePart designerFramePart{this};
    NumberFormatPart numberFormatPart{this};
    ClipboardPart clipboardPart{this};
    OutlinePart outlinePart{this};
    LinesPart linesPart{this};
    SHcRangeTransfer transfer{this};  // copied, cut, pasted and dragged (shtransfer.h)
    ViewPart view{this};
    SHcRangePanelHost panelHost{this};  // its lists of choices in the property panel
    SHcRangePrintable printable{this};  // %Printable (shprintable.h)
    // The engine's range traits with the worksheet's QuickMove and QuickCopy (shrangemovecopy.h).
    SHcRangeMoveCopyPart movePart{this, &dataPart};
    SHcRangeMoveCopyPart copyPart{this, &geometryPart};
    TKPtrCell ownerCell;  // watched: the worksheet of the first sheet, empty until asked for
    std::unique_ptr<SHRangeFindState> find;  // the search steps' walk, made on first use
    SHcRangeFindPart findPart{this};  // %TextFindable (shrangefind.h)
    SHcRangeStylePart textStylePart{this, false};  // %TextStyle (shrangestyleparts.h)
    SHcRangeStylePart fillStylePart{this, true};  // %FillStyle
    SHSubObjectCells* subObjects = nullptr;  // the script sub-objects, made on first request
    SHcSubObjectPart subObjectPart{this, &subObjects, nullptr};  // their traits (shrangesubobjects.h)
};

class SHcRange final : public TDcRange {
public:
    SHcRange(TKcNRoot* owner, uint16_t zone) : TDcRange(owner, zone) {}
    // Its class, then (with a resolvable reference) the SheetRange trait and TDcRange's answers.
    void* CastTo(TKClassId id) override;
    TKClassId GetClassId() override { return kSHcRangeId; }

    // The SheetRange trait (0x01180200): ExecuteZintLabel applies a label's synonym formula.
    class SheetPart final : public TKcMemberIface {
    public:
        explicit SheetPart(SHcRange* range) : range_(range) {}
        void Invoke(TKMemberCall& call) override;

    private:
        SHcRange* range_;
    };
    SheetPart sheetPart{this};
};

// A worksheet range of the owner's allocation in zone (0x2000 undoable), from the general pool.
SHcRange* SHRangeNew(TKcNRoot* owner, uint16_t zone);
// A worksheet range over the extent {first column, row, sheet, last column, row, sheet} of the
// document's file (sheets counted in the file), owned by its engine document when it has one;
// the caller's (deleted by it or its last release).
SHcRange* SHRangeOver(CEDocument* doc, const uint16_t extent[6], uint16_t zone);
// The worksheet range behind an object (its TDcRange class part), or null.
TDcRange* SHRangeOf(TKcObject* object);
