// Range-pointing mode of a worksheet view, and what follows the SHEET tool's active view while
// a range is pointed at there. While a range field points, the application refuses input to
// windows that take no part in pointing; a view in pointing mode and its panes take part, so
// the user's clicks, drags and arrow keys select the range there.
#pragma once

#include "framework/kernel/tklink.h"

#include <cstdint>

class SheetToolBase;
class SHWorksheetViewBase;

// Counted: the view and its panes take part in pointing from the first enter to the last leave.
void SHViewEnterPointing(SHWorksheetViewBase* view);
void SHViewLeavePointing(SHWorksheetViewBase* view);
bool SHViewPointing(const SHWorksheetViewBase* view);

// Follows the SHEET tool's active worksheet view (held in pointing mode when asked) and tells
// each change of its selection, until stopped; a view that stops being the active one is let go.
class SHcSelectionFollower : public TKcListenIface {
public:
    SHcSelectionFollower() = default;
    ~SHcSelectionFollower() override { Stop(); }
    void Follow(bool point);
    void Stop();
    SHWorksheetViewBase* View() const { return view_; }
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
    virtual void SelectionChanged() {}

private:
    void Take(SHWorksheetViewBase* view);
    SheetToolBase* tool_ = nullptr;
    SHWorksheetViewBase* view_ = nullptr;
    bool point_ = false;
};

// The range-selection client the worksheet views give range fields: while a field points, the
// active view is in pointing mode and the field follows its selection.
void SHRangeSelectStartup();
void SHRangeSelectShutdown();
