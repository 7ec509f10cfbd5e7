// Range-pointing mode of a worksheet view (the view and its panes accept the pointing state
// while it lasts), the follower of the active view's selection, and the range-selection client
// of range fields over them.
#include "sheet/views/shviewpointing.h"

#include "framework/ids/ids.h"
#include "framework/windows/tkwrgedit.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtool.h"

namespace {

inline constexpr uint32_t kPointingState = 0x80000000;

// The window and every window below it (the panes and what draws over them) take the
// pointing state, or give it up.
void SetPointing(TKcWindow* window, bool on)
{
    if (on)
        window->acceptance |= kPointingState;
    else
        window->acceptance &= ~kPointingState;
    for (TKcWindow* child = window->firstChild; child; child = child->nextSibling) SetPointing(child, on);
}

class SHcRangeSelectClient final : public TKcRangeSelectClient {
public:
    using TKcRangeSelectClient::TKcRangeSelectClient;
    void BeginPointing(uint32_t flags, uint32_t item, uint32_t kind, TKcObject* range) override
    {
        TKcRangeSelectClient::BeginPointing(flags, item, kind, range);
        follower.Follow(true);
    }
    void EndPointing(uint32_t commit, uint32_t item) override
    {
        TKcRangeSelectClient::EndPointing(commit, item);
        follower.Stop();
    }
    void RestartPointing() override
    {
        TKcRangeSelectClient::RestartPointing();
        follower.Follow(true);
    }

private:
    struct Follower final : SHcSelectionFollower {
        explicit Follower(SHcRangeSelectClient* client) : client(client) {}
        void SelectionChanged() override
        {
            if (client->Pointing() && client->owner) TKRgEditSelectionChanged(client->owner);
        }
        SHcRangeSelectClient* client;
    } follower{this};
};

TKcRangeSelectClient* MakeClient(TKcRgEditProxy* owner) { return new SHcRangeSelectClient(owner); }

}  // namespace

void SHViewEnterPointing(SHWorksheetViewBase* view)
{
    if (view && !view->pointing++) SetPointing(view, true);
}

void SHViewLeavePointing(SHWorksheetViewBase* view)
{
    if (view && view->pointing && !--view->pointing) SetPointing(view, false);
}

bool SHViewPointing(const SHWorksheetViewBase* view) { return view && view->pointing; }

void SHcSelectionFollower::Follow(bool point)
{
    if (tool_) return;
    tool_ = SHGetSheetTool();
    if (!tool_) return;
    point_ = point;
    tool_->AddLink(this, kSHNoticeConsoleRefresh, 0);
    tool_->AddLink(this, kSHNoticeActiveSheetView, 0);
    tool_->AddLink(this, kSHNoticeToolGone, 0);
    Take(SHWorksheetViewOf(tool_->activeSheetView));
}

void SHcSelectionFollower::Stop()
{
    Take(nullptr);
    if (tool_) tool_->RemoveLinksTo(this, kTKAnyCode, 0);
    tool_ = nullptr;
}

void SHcSelectionFollower::Take(SHWorksheetViewBase* view)
{
    if (view == view_) return;
    if (point_) SHViewLeavePointing(view_);
    view_ = view;
    if (point_) SHViewEnterPointing(view_);
}

uint32_t SHcSelectionFollower::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (code == kSHNoticeToolGone) {
        Take(nullptr);
        tool_ = nullptr;
        return 0;
    }
    // A closing view stops being the active one while it still stands: it is let go then.
    if (code == kSHNoticeActiveSheetView) Take(SHWorksheetViewOf(reinterpret_cast<TKcObject*>(data)));
    SelectionChanged();
    return 0;
}

void SHRangeSelectStartup() { TKSetRangeSelectClientMaker(MakeClient); }
void SHRangeSelectShutdown() { TKSetRangeSelectClientMaker(nullptr); }
