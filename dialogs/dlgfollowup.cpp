// The dialogs that lead to another over the text of their field.
#include "dialogs/dlgfollowup.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "shell/vrdappl.h"
#include "shell/vrdsystemtool.h"

namespace {

// Maps a dialog id to the one that follows it and, at OK, runs that second dialog over the text
// typed in the first. CommandItem stores the text, CanEnd wraps it in an event, and OnItemEvent
// hands it to the dialog manager. The first dialog ends whether or not the second one ran.
constexpr uint32_t kFollowUps[][2] = {{6018, 6019}, {12162, 12163}};

}  // namespace

uint32_t DLGFollowUpOf(uint32_t dialogId)
{
    for (const auto& pair : kFollowUps)
        if (pair[0] == dialogId) return pair[1];
    return 0;
}

DLGcOpenFollowUpDlg::DLGcOpenFollowUpDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                         uint32_t dialogId, uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase),
      context(context),
      followUp(DLGFollowUpOf(dialogId))
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

uint32_t DLGcOpenFollowUpDlg::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGFollowUpField) return UIMScDialog::CommandItem(item);
    // A missing buffer gives an empty text, and OnItemEvent then opens nothing.
    text = item->Buffer() ? item->Buffer() : "";
    return 1;
}

void DLGcOpenFollowUpDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    const DLGItemArg* given = event->Arg(0);
    VRDcAppl* app = VRDGetApp();
    if (!given || given->text.empty() || !app) return;
    // This cast has to come before dialogManager is read.
    app->CastTo(kTKIfaceAppDialogs);  // the manager is made on first use
    auto* manager = dynamic_cast<DLGcMgr*>(app->dialogManager);
    if (!manager) return;
    // The second record holds the text; the first is none.
    static constexpr TKDlgValueEntry kEntries[] = {{0, 0}, {1, 0}};
    static constexpr uint16_t kIds[] = {kDLGFollowUpText - 1, kDLGFollowUpText};
    const char* texts[] = {nullptr, given->text.c_str()};
    // The table points at locals and at the event's text, so it holds only until this method
    // returns.
    const TKDlgValueTable records{2, kEntries, texts, kIds};
    manager->RunDialog(followUp, this, context, reinterpret_cast<uintptr_t>(&records), nullptr,
                       kDLGPlaceDefault, kDLGPlaceDefault, nullptr);
}

uint32_t DLGcOpenFollowUpDlg::CanEnd(TKValue*, uint16_t endCode)
{
    // Other end codes close the dialog without opening the next.
    if (endCode != 1) return 1;
    DLGItemEvent event;
    event.target = event.context = context;
    event.args = {DLGTextArg(text.c_str())};
    OnItemEvent(&event);
    return 1;
}
