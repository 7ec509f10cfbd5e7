// The print model of a preview, its view data, its previewer requests and the preview
// interface that the page view and the preview's controls act through.
#include "print/prpreview.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkprintable.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewset.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwpaneframe.h"
#include "framework/windows/tkwshow.h"
#include "platform/win32/w32gdi.h"
#include "print/prdevice.h"
#include "print/prmgmt.h"
#include "print/prpagewindow.h"
#include "print/prpreviewcommand.h"
#include "print/prpreviewfit.h"
#include "print/prpreviewindex.h"
#include "print/prpreviewrequest.h"
#include "print/prpreviewview.h"
#include "print/prprintjob.h"
#include "print/prsetobj.h"
#include "print/prsource.h"
#include "resources/printstringids.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrddocfile.h"

#include <cstdio>

namespace {

constexpr int32_t kPreviewGap = 80;  // around the page, in the page view's logical units

// The worksheet ranges a source prints: the source itself, or each member of a collection.
std::vector<TDcRange*> SourceRanges(TKcObject* source)
{
    std::vector<TDcRange*> ranges;
    if (!source) return ranges;
    // A source that is itself a range is not searched for members; members that are no range are
    // passed over.
    if (TDcRange* range = SHRangeOf(source)) {
        ranges.push_back(range);
        return ranges;
    }
    if (auto* members = static_cast<TKcViewSetMembers*>(source->CastTo(kTKTraitViewSetMembers)))
        for (int32_t i = 0; i < members->Count(); ++i)
            if (TDcRange* range = SHRangeOf(members->At(i))) ranges.push_back(range);
    return ranges;
}

std::vector<std::array<uint16_t, 6>> SourceExtents(TKcObject* source)
{
    // Paginate keeps this result in the model, and a run with kPRRequestCheck compares a fresh one
    // with it, so a source whose ranges have the same extents is not divided again.
    std::vector<std::array<uint16_t, 6>> extents;
    for (TDcRange* range : SourceRanges(source)) {
        std::array<uint16_t, 6> extent{};
        SHGetRangeExtent(range, extent.data());
        extents.push_back(extent);
    }
    return extents;
}

// Divides the settings' source on the selected printer: false without a usable printer or
// anything printable.
bool Paginate(PRcMViewDSet* model, PRcSetObj* settings)
{
    // The job was built on the printer context, so it goes before the context is deleted; the
    // destructor keeps the same order. The page record is reset here too, so an early return does
    // not leave the former counts behind.
    model->job.reset();
    if (model->printer) DeleteDC(model->printer);
    model->printer = 0;
    model->pages = PRPreviewPages{};
    TKcSafeObj* source = PRGetSource(settings);
    auto* printable = source ? static_cast<PRcPrintable*>(source->QueryIface(kPRTraitPrintable)) : nullptr;
    // Stored ahead of the early returns, so that later checks have something to compare with even
    // when no printer is usable.
    model->extents = SourceExtents(source);
    PRcDevice* device = model->manager ? PRGetPrinterDevice(model->manager, true) : nullptr;
    if (!printable || !device) return false;
    PRGetPrinterDeviceData(model->manager, true, true);
    if (!device->usable) return false;
    PRDeviceApplySettings(device, settings, 1);
    model->printer = PRDeviceCreateDC(device);
    if (!model->printer) return false;
    model->job = std::make_unique<PRPrintJob>(model->printer);
    if (!model->job->Ready()) return false;
    // A worksheet's page views are made by the worksheet of the source's first range.
    const std::vector<TDcRange*> ranges = SourceRanges(source);
    std::string fileName;
    if (VRDFileName* file = model->document ? VRDDocGetFileName(model->document) : nullptr)
        if (const char* part = file->GetName()) fileName = part;
    model->job->Divide({printable, model->document, ranges.empty() ? nullptr : SHRangeOwnerSheet(ranges[0]),
                        fileName.c_str()});
    model->pages.pageCount = model->job->division.pageCount;
    model->pages.firstPage = model->job->division.firstPage;
    model->pages.lastPage = model->job->division.lastPage;
    return true;
}

int32_t NumberOf(TKcObject* object, uint32_t id)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKGetById(object, 0, id, &value);
    const int32_t number = (value.flags & kTKValEmpty) ? 0 : TKValueLong(&value);
    TKValueClear(&value);
    return number;
}

// The fit choice (kPRPropPreviewFit) of the settings' kind of source: its list, a choice by its
// text, the text of the current choice.
void FitProperty(PRcMViewDSet* model, TKValue* value, uint32_t kind)
{
    PRcSetObj* settings = PRPreviewSettings(model);
    if (!settings) return;
    const auto sourceKind = uint16_t(NumberOf(settings, kPRPropPrintUIContext));
    // The kind of source decides both the choices offered and the settings property that holds the
    // pick, so list, set and text below work from the same pair.
    const std::span<const PRFitChoice> choices = PRFitChoices(sourceKind);
    const uint32_t property = PRFitProperty(sourceKind);
    switch (kind) {
    case kPRPropertyGetList: {
        if (!model->fitList) model->fitList = new TKCollection(0, 0);
        TKCollection* list = model->fitList;
        // One list serves repeated requests: it is emptied before it is filled, or the choices
        // would pile up. The model deletes it, so the receiver of the value must not.
        if (list->Count()) TKCollectionDeleteRange(list, 0, list->Count(), 0);
        for (const PRFitChoice& choice : choices)
            TKCollectionAdd(list, PRLoadText(choice.text).c_str(), choice.value, kTKItemOwnsName, 0);
        TKValueClear(value);
        TKValueSet(value, reinterpret_cast<uintptr_t>(list), kTKValCollection);
        return;
    }
    case kPRPropertySet: {
        std::vector<std::string> texts;
        for (const PRFitChoice& choice : choices) texts.push_back(PRLoadText(choice.text));
        const bool text = !(value->flags & kTKValEmpty) && value->type == kTKValText;
        TKValue chosen;
        TKValueInitRecord(&chosen);
        TKValueSet(&chosen, PRFitValueOf(choices, texts, text ? TKValueText(value) : nullptr), kTKValLong);
        // An error from the store waits until the value is cleared and the preview has been run
        // again, and is then thrown on to the caller.
        const TKCaught caught = TKCatch([&] { TKSetById(model->document, 0, property, &chosen, 0); });
        TKValueClear(&chosen);
        PRPreviewerTaskRun(model, kPRRequestPaginate | kPRRequestRepaint);
        if (caught) TKThrow(caught.code);
        return;
    }
    case kPRPropertyGetText:
        TKValueClear(value);
        TKValueSetString(
            value, PRLoadText(PRFitChoiceFor(choices, uint16_t(NumberOf(settings, property))).text).c_str(),
            0);
        VRDNotifyPropertyChanged(kPRPropPreviewPage);
        return;
    default:
        return;
    }
}

bool Turn(PRcMViewDSet* model, PRPageTurn turn, uint32_t notice)
{
    // When PRPreviewTurn answers false, the status and the views stay as they were. Otherwise the
    // status is written first and the views are told after it.
    if (!PRPreviewTurn(&model->pages, turn)) return false;
    PRPreviewCurrentPage(model);
    PRPreviewTellViews(model, notice);
    return true;
}

}  // namespace

// --- The preview interface ---

void PRcPreviewIface::FirstPage() { Turn(model_, PRPageTurn::First, kPRPreviewShowFirst); }
void PRcPreviewIface::PreviousPage() { Turn(model_, PRPageTurn::Previous, kPRPreviewShowPrevious); }
void PRcPreviewIface::NextPage() { Turn(model_, PRPageTurn::Next, kPRPreviewShowNext); }
void PRcPreviewIface::LastPage() { Turn(model_, PRPageTurn::Last, kPRPreviewShowLast); }

void PRcPreviewIface::ToggleGuides()
{
    if (!model_->manager) return;
    // The flag lies in the print manager, where ComposeMode reads it. The run below has no
    // kPRRequestPaginate: the shown pages are composed again from the division already made.
    model_->manager->hideGuides ^= 1;
    if (PRcViewDSet* view = PRPreviewViewData(model_); view && view->pageView)
        PRPreviewGuidesTexts(view->pageView, model_->manager->hideGuides);
    PRPreviewerTaskRun(model_, kPRRequestKeepPage | kPRRequestRefresh);
}

void PRcPreviewIface::ZoomIn() { PRPreviewTellViews(model_, kPRPreviewZoomInStep); }
void PRcPreviewIface::ZoomOut() { PRPreviewTellViews(model_, kPRPreviewZoomOutStep); }

void PRcPreviewIface::SetZoom(int32_t across, int32_t down)
{
    PRcViewDSet* view = PRPreviewViewData(model_);
    if (!view) return;
    PRViewSetZoom(view, across, down);
    model_->pages.current = model_->pages.firstPage;
    PRPreviewCurrentPage(model_);
    // The idle task does the refresh, so several zoom changes before it runs share one task.
    // kPRRequestKeepPage leaves the page chosen above alone.
    PRPreviewerTaskRun(model_, kPRRequestDefer | kPRRequestRefresh | kPRRequestKeepPage);
}

void PRcPreviewIface::Property(uint32_t id, TKValue* value, uint32_t kind)
{
    if (id == kPRPropPreviewFit) return FitProperty(model_, value, kind);
    if (id != kPRPropPreviewPage) return;
    switch (kind) {
    case kPRPropertyGetList:
        TKValueClear(value);
        TKValueSet(value, reinterpret_cast<uintptr_t>(PRPreviewPageNumbers(model_)), kTKValCollection);
        return;
    case kPRPropertySet:
        PRPreviewSetPageText(&model_->pages, (value->flags & kTKValEmpty) || value->type != kTKValText
                                                 ? ""
                                                 : TKValueText(value));
        PRPreviewCurrentPage(model_);
        PRPreviewTellViews(model_, kPRPreviewShowLast);
        return;
    case kPRPropertyGetText:
        TKValueClear(value);
        TKValueSetString(value, model_->status.c_str(), 0);
        return;
    default:
        return;
    }
}

void PRcPreviewIface::DropSource()
{
    if (PRPreviewViewData(model_)) PRPreviewEndLater(model_);
}

// --- The previewer's task ---

PRcPreviewerTask::PRcPreviewerTask(PRcMViewDSet* owner)
    : TKcTask("PRcPreviewerTask", nullptr, 63, 0, kTKTaskOneShot | kTKTaskIdle, kTKModeBase), model(owner)
{
    model->task = this;
    TKConstructed(this, 0);
}

PRcPreviewerTask::~PRcPreviewerTask()
{
    if (model) model->task = nullptr;
}

void PRcPreviewerTask::Run()
{
    // The flags and the model are taken out and both pointers cut before any work. A request
    // deferred during the run then makes a new task, and the end case can delete the model without
    // its destructor destroying this task while it runs.
    const uint8_t flags = pending;
    pending = 0;
    model->task = nullptr;
    PRcMViewDSet* owner = model;
    model = nullptr;
    if (end)
        delete owner;
    else
        PRPreviewerTaskRun(owner, flags);
}

// --- The model ---

PRcSetObj* PRcMViewDSet::CommandLink::Settings() { return PRPreviewSettings(model_); }

void PRcMViewDSet::CommandLink::AskRefresh() { model_->flags |= kPRModelRefreshAsked; }

bool PRcMViewDSet::CommandLink::RefreshAsked() { return model_->flags & kPRModelRefreshAsked; }

void PRcMViewDSet::CommandLink::Suspend(bool on)
{
    // While the flag is set PRPreviewerTaskRun returns at once, and requests made meanwhile are
    // dropped, deferred ones too. AskRefresh is the way to remember that one is due.
    if (on)
        model_->flags |= kPRModelSuspended;
    else
        model_->flags &= ~kPRModelSuspended;
}

void PRcMViewDSet::CommandLink::Refresh()
{
    // Suspend(false) has to come before this: with the suspended flag on, the run does nothing and
    // the asked mark is cleared all the same.
    PRPreviewerTaskRun(model_, kPRRequestPaginate);
    model_->flags &= ~kPRModelRefreshAsked;
}

PRcMViewDSet::PRcMViewDSet(TKcTool* tool, TKcNRoot* doc, uint16_t mode)
    : TKcMViewDSet(reinterpret_cast<uintptr_t>(tool), nullptr, kTKModeBase), document(doc)
{
    classTag = "PRMV";
    manager = PRGetManager();
    if (manager) {
        PRGetPrinterDevice(manager, true);
        // The manager holds one preview link, and a newer model replaces an older one's; hence the
        // destructor compares before it clears.
        manager->preview = &commandLink;
    }
    if (auto* link = doc ? static_cast<TKcLinkIface*>(doc->CastTo(kTKTraitLinkIface)) : nullptr)
        link->AddLink(&listener, kVRDNoticeClosing, 0);
    TKAppListen(&listener, TKNoticeChanged);
    TKAppListen(&listener, TKNoticeRefresh);
    TKConstructed(this, mode);
}

PRcMViewDSet::~PRcMViewDSet()
{
    if (manager && manager->preview == &commandLink) manager->preview = nullptr;
    // The views close first: their windows know the job they draw.
    TKObjRemoveChildren(this, 0);
    if (task) {
        // The task loses its model before it is destroyed, so that its destructor does not write
        // back into a model that is half gone.
        task->model = nullptr;
        TKTaskDestroy(task);
        task = nullptr;
    }
    delete pageList;
    delete fitList;
    delete nameIndex;
    job.reset();
    if (printer) DeleteDC(printer);
}

void* PRcMViewDSet::CastTo(TKClassId id)
{
    // The result is a void pointer, so the cast has to name the type the caller will cast back to.
    // preview and listener are members with addresses of their own, not the model's.
    if (id == kPRIfaceDocumentPrint) return static_cast<PRcDocumentPrint*>(&preview);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(&listener);
    if (id == kPRcMViewDSetId) return static_cast<TKcObject*>(this);
    return TKcMViewDSet::CastTo(id);
}

TKcNameIndex* PRcMViewDSet::GetNameIndex()
{
    if (!nameIndex) nameIndex = new (kTKAllocTracked, kTKGeneralPool) PRcPreviewNameIndex(this);
    return nameIndex;
}

void PRcMViewDSet::GetTypeName(char* buffer, size_t size)
{
    if (size) std::snprintf(buffer, size, "%s", "PRMVDS");
}

uint32_t PRcMViewDSet::Listener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    // The listener is a member of the model, so the delete destroys it as well, and the method has
    // to return without touching a member.
    if (code == kVRDNoticeClosing) {
        // The document goes: its preview with it.
        delete model_;
        return 0;
    }
    // Notices that arrive while undo is suspended are let go, not kept for later. A request of 0
    // from PRPreviewRequestFor means the notice calls for no run.
    if (TKUndoIsSuspended() || !PRPreviewViewData(model_)) return 0;
    if (const uint8_t request = PRPreviewRequestFor(code, data)) PRPreviewerTaskRun(model_, request);
    return 0;
}

// --- The view data ---

PRcViewDSet::PRcViewDSet(TKcNRoot* model, uint16_t mode) : TKcViewData(model, kTKModeBase)
{
    viewFlags |= kTKViewNotSaved;
    TKConstructed(this, mode);
}

PRcViewDSet::~PRcViewDSet() { PRPreviewClose(this); }

void* PRcViewDSet::CastTo(TKClassId id)
{
    if (id == kPRcViewDSetId) return static_cast<TKcObject*>(this);
    return TKcViewData::CastTo(id);
}

PRcMViewDSet* PRcViewDSet::Model() const { return TKCastTo<PRcMViewDSet>(owner, kPRcMViewDSetId); }

// --- Operations ---

PRcViewDSet* PRPreviewViewData(PRcMViewDSet* model)
{
    // Looks at the first view alone: the answer is null for a null model, an empty list or a first
    // view of another class.
    TKListLink* first = model ? model->views.First() : nullptr;
    return first && first->object ? TKCastTo<PRcViewDSet>(first->object, kPRcViewDSetId) : nullptr;
}

PRcSetObj* PRPreviewSettings(PRcMViewDSet* model)
{
    return model && model->document ? PRSettingsOf(model->document) : nullptr;
}

void PRPreviewCurrentPage(PRcMViewDSet* model)
{
    const std::string page = std::to_string(PRPreviewStatusPage(model->pages));
    const std::string count = std::to_string(model->pages.pageCount);
    char text[256] = {};
    uint16_t length = sizeof text;
    TKFormatResMessage(kStrPrintPreviewStatus, text, &length, page.c_str(), count.c_str(), nullptr, 0);
    // The status is set before the notification, since Property answers kPRPropertyGetText from
    // it.
    model->status = text;
    VRDNotifyPropertyChanged(kPRPropPreviewPage);
}

TKCollection* PRPreviewPageNumbers(PRcMViewDSet* model)
{
    if (!model->pageList) model->pageList = new TKCollection(0, 0);
    PRPreviewPageList(model->pageList, model->pages);
    return model->pageList;
}

void PRViewSetZoom(PRcViewDSet* view, int32_t across, int32_t down)
{
    view->zoom.across = across;
    view->zoom.down = down;
    // The flag is worked out again with each new pair, because the page window reads it twice: for
    // the composition's fixedZoom and to decide whether the guides can be grabbed.
    if (PRZoomChecksFor(across, down).free)
        view->zoom.flags |= kPRViewFreeZoom;
    else
        view->zoom.flags &= ~kPRViewFreeZoom;
}

int32_t PRPreviewerTaskRun(PRcMViewDSet* model, uint8_t flags)
{
    // An answer of 1 means a run went through; 0 stands for a suspended model, missing windows or
    // settings, a deferral, or a check that led to nothing.
    if (!model || (model->flags & kPRModelSuspended)) return 0;
    PRcViewDSet* view = PRPreviewViewData(model);
    if (!view || !view->pageView || !view->pageWindow) return 0;
    if (flags & kPRRequestDefer) {
        // The task's constructor sets model->task, so the next line can use it at once. Further
        // requests add their flags to the waiting task instead of making another.
        if (!model->task) TKTaskActivate(new (kTKAllocTracked, kTKGeneralPool) PRcPreviewerTask(model));
        model->task->pending = PRPreviewDefer(model->task->pending, flags);
        return 0;
    }
    PRcSetObj* settings = PRPreviewSettings(model);
    if (!settings) return 0;
    // These two steps work on the settings, so they come before the check and the division that
    // read them.
    if (flags & kPRRequestRange) PRGetPrintRange(settings, 0);
    if (flags & kPRRequestResolve) PRSettingsResolve(settings, 0);
    // A check is passed over when the pages are to be divided or refreshed anyway. By itself it
    // ends without a source or at equal extents, and otherwise becomes a pagination: a source that
    // goes from two ranges to one has one extent instead of two and is divided again.
    if ((flags & kPRRequestCheck) && !(flags & (kPRRequestPaginate | kPRRequestRefresh))) {
        TKcSafeObj* source = PRGetSource(settings);
        if (!source || SourceExtents(source) == model->extents) return 0;
        flags |= kPRRequestPaginate;
    }
    if (flags & kPRRequestPaginate) {
        // The answer is not used: after a failed division the page view still has to be refreshed,
        // or it would go on showing the old pages.
        Paginate(model, settings);
        flags |= kPRRequestRefresh;
    }
    if (flags & kPRRequestRefresh) {
        if (!(flags & kPRRequestKeepPage)) model->pages.current = model->pages.firstPage;
        PRPreviewSetPageText(&model->pages, std::to_string(model->pages.current).c_str());
        PRPreviewCurrentPage(model);
        PRPageViewShowPage(view->pageView);
    }
    if (flags & kPRRequestRepaint) PRPageViewPlace(view->pageView);
    return 1;
}

void PRPreviewOpen(PRcViewDSet* view, TKcWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height)
{
    PRcMViewDSet* model = view->Model();
    if (!model || view->pageView) return;
    auto* frame = new (kTKAllocTracked, kTKGeneralPool)
        TKcPaneFrame(kTKStyleVisible, parent, parent, x, y, width, height, kTKAllocTracked);
    // The page view is reached through view->pageView from here on, so the result of new is not
    // kept. The page window takes it as its parent and has to come second.
    new (kTKAllocTracked, kTKGeneralPool) PRcPreviewPageView(view, frame, kPreviewGap);
    PRPreviewMakePageWindow(model, view->pageView, view);
    view->pageView->Show(1);
}

PRcPageWindow* PRPreviewMakePageWindow(PRcMViewDSet* model, TKcWindow* window, PRcViewDSet* view)
{
    if (!view->pageWindow) new (kTKAllocTracked, kTKGeneralPool) PRcPageWindow(model, view, window);
    return view->pageWindow;
}

void PRPreviewClose(PRcViewDSet* view)
{
    // The document's window is shown and takes the focus back first, so that no frame still
    // delegates its focus to the page view when it goes.
    if (TKcWindow* borrowed = view->borrowed) {
        // Cleared before the calls below, so that a nested close does not give the window back
        // twice. The focus goes to the borrowed window itself when no earlier focus was
        // remembered.
        view->borrowed = nullptr;
        borrowed->Show(1);
        TKSetFocus(view->focused ? view->focused : borrowed, 0);
        view->focused = nullptr;
    }
    // The page view is its scroll frame's content and the page window the page view's child:
    // they go with the frame.
    if (PRcPreviewPageView* pageView = view->pageView) {
        PRPageViewHoldMode(pageView, false);
        // Both pointers go null before the frame is destroyed. Requests raised on the way down
        // then find no preview windows and PRPreviewerTaskRun returns 0.
        view->pageView = nullptr;
        view->pageWindow = nullptr;
        TKWindowDestroy(pageView->scrollFrame, 0);
    }
}

void PRPreviewTellViews(PRcMViewDSet* model, uint32_t notice)
{
    // The loop reads l->next after the notice has been handled, so handling it must not take the
    // link out of the list. View data without a page view is passed over.
    for (TKListLink* l = model->views.First(); l && l->object; l = l->next)
        if (auto* view = TKCastTo<PRcViewDSet>(l->object, kPRcViewDSetId); view && view->pageView)
            PRPageViewNotice(view->pageView, notice);
}
