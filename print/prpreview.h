// The print model of a previewed document (PRcMViewDSet, "PRMVDS") and its view data
// (PRcViewDSet): the model keeps the print job of the document's settings, its page range and
// count, the page-number list and the status text the preview's controls show; the view data
// keeps the shown page, the zoom and the preview's two windows, the page view (prpreviewview.h)
// and the page window (prpagewindow.h). Refreshes are requests to the previewer
// (prpreviewrequest.h), run at once or gathered into one run of the "PRcPreviewerTask".
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkviewdata.h"
#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32types.h"
#include "print/prdocprint.h"
#include "print/prpreviewlink.h"
#include "print/prpreviewpages.h"
#include "print/prpreviewzoom.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PRcMViewDSet;
class PRcMgmtDSet;
class PRcPageWindow;
class PRcPreviewNameIndex;
class PRcPreviewPageView;
class PRcSetObj;
class PRPrintJob;
class TKCollection;
class TKcTool;
class TKcWindow;
struct TKValue;

// How the preview's property is asked for.
enum : uint32_t { kPRPropertyGetText = 16, kPRPropertySet = 32, kPRPropertyGetList = 64 };

// What the preview's controls ask of the model (trait 0x01400400), which is also the previewed
// document's print interface: the listings of the preview's divisions are the model's, and go
// with it.
class PRcPreviewIface final : public PRcDocumentPrint {
public:
    explicit PRcPreviewIface(PRcMViewDSet* model) : model_(model) {}

    // A turn past the first or last page does nothing and tells no view.
    virtual void FirstPage();
    virtual void PreviousPage();
    virtual void NextPage();
    virtual void LastPage();
    // The print manager's hide-guides flag flipped, the guides composed or left out.
    virtual void ToggleGuides();
    virtual void ZoomIn();
    virtual void ZoomOut();
    // The pair of pages shown across and down, from the first page.
    virtual void SetZoom(int32_t across, int32_t down);
    // The current page (kPRPropPreviewPage): kind 16 its status text, 32 a typed page number
    // (clamped to the range), 64 the page-number list. The fit choice (kPRPropPreviewFit): 16
    // the current choice's text, 32 a choice by its text (the default for any other), 64 the
    // choices of the settings' kind of source.
    virtual void Property(uint32_t id, TKValue* value, uint32_t kind);
    // The preview leaves its document's window: its views end once the event in hand is done
    // with, and the print manager forgets it. Nothing without a view.
    virtual void DropSource();

private:
    PRcMViewDSet* model_;
};

// The previewer's one-shot task: the requests gathered until it runs between window messages, or
// the end of the preview asked for while its windows were busy.
class PRcPreviewerTask final : public TKcTask {
public:
    explicit PRcPreviewerTask(PRcMViewDSet* model);
    ~PRcPreviewerTask() override;  // the model forgets it
    void Run() override;  // ends the preview, or PRPreviewerTaskRun with the gathered requests

    PRcMViewDSet* model;
    uint8_t pending = 0;
    bool end = false;  // the preview ends instead
};

class PRcMViewDSet final : public TKcMViewDSet {
public:
    // For the document (its owner): the print manager and its printer device (the default
    // printer selected on first use); first and current page 1.
    PRcMViewDSet(TKcTool* tool, TKcNRoot* document, uint16_t mode);
    ~PRcMViewDSet() override;  // the task, the page list and the job go

    void* CastTo(TKClassId id) override;  // the preview interface, the listener part, the class
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kPRcMViewDSetId; }
    uint32_t GetOleClassTag() override { return 0x2913000F; }
    void GetTypeName(char* buffer, size_t size) override;  // "PRMVDS"
    TKClassId GetViewDataClass(TKcObject*) override { return kPRcViewDSetId; }
    TKcNameIndex* GetNameIndex() override;  // the preview's, made on first use

    // The notices of the application's hub: a change replayed by undo divides at once, a
    // refresh divides later.
    class Listener final : public TKcListenIface {
    public:
        explicit Listener(PRcMViewDSet* model) : model_(model) {}
        TKcObject* GetNamedObject() override { return model_; }
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    private:
        PRcMViewDSet* model_;
    };

    // What the print commands ask of the open preview (the print manager's preview while it
    // lives): a suspension of its refreshes, a refresh asked for and run.
    class CommandLink final : public PRPreviewLink {
    public:
        explicit CommandLink(PRcMViewDSet* model) : model_(model) {}
        PRcMViewDSet* Model() const { return model_; }
        PRcSetObj* Settings() override;
        void Suspend(bool on) override;
        void AskRefresh() override;
        bool RefreshAsked() override;
        void Refresh() override;

    private:
        PRcMViewDSet* model_;
    };

    TKcObject* document = nullptr;
    PRcMgmtDSet* manager = nullptr;
    PRPreviewPages pages;
    std::string status;  // the status text: "Page %1 of %2"
    TKCollection* pageList = nullptr;  // "1", "2", ... made on the first ask
    TKCollection* fitList = nullptr;  // the fit choices of the last ask
    PRcPreviewerTask* task = nullptr;  // while requests are pending
    uint32_t flags = 0;  // kPRModelSuspended, kPRModelRefreshAsked
    HDC printer = 0;  // the job's printer context
    std::unique_ptr<PRPrintJob> job;
    // The extents of the source's worksheet ranges at the last division.
    std::vector<std::array<uint16_t, 6>> extents;
    PRcPreviewNameIndex* nameIndex = nullptr;  // made on the first ask
    PRcPreviewIface preview{this};
    Listener listener{this};
    CommandLink commandLink{this};
};

inline constexpr uint32_t kPRModelSuspended = 0x2;  // refreshes wait
inline constexpr uint32_t kPRModelRefreshAsked = 0x4;  // a refresh once the changes are complete

class PRcViewDSet final : public TKcViewData {
public:
    PRcViewDSet(TKcNRoot* model, uint16_t mode);
    ~PRcViewDSet() override;  // PRPreviewClose

    void* CastTo(TKClassId id) override;
    TKClassId GetClassId() override { return kPRcViewDSetId; }
    PRcMViewDSet* Model() const;

    PRZoomState zoom{1, 1, 0, kPRViewFreeZoom};  // pages across and down, the zoom value, its flags
    WGLRECT pageRect{};  // the page in the page view's device units
    WGLPOINT scroll{};  // the page window's scroll origin when zoomed
    PRcPreviewPageView* pageView = nullptr;
    PRcPageWindow* pageWindow = nullptr;
    TKcWindow* borrowed = nullptr;  // the content of the document's frame the preview stands over
    TKcWindow* focused = nullptr;  // the document's window in it, which takes the focus back
};

// The model's first view data, or null.
PRcViewDSet* PRPreviewViewData(PRcMViewDSet* model);
// The settings the model previews (the document's working settings), or null.
PRcSetObj* PRPreviewSettings(PRcMViewDSet* model);
// The status text of the first view's shown page and the page count (message 0x00100104).
void PRPreviewCurrentPage(PRcMViewDSet* model);
// The page-number list brought up to the page count, the shown page marked.
TKCollection* PRPreviewPageNumbers(PRcMViewDSet* model);
// The zoom pair of the view data: the fixed pairs mark their zoom command, any other frees the
// zoom.
void PRViewSetZoom(PRcViewDSet* view, int32_t across, int32_t down);
// The previewer's requests (kPRRequest*): nothing while suspended or before the view has its
// page view and page window; a deferred request waits for the task. Answers 1 when it ran.
int32_t PRPreviewerTaskRun(PRcMViewDSet* model, uint8_t flags);
// Opens the preview of the view data in the parent at the placement: the page view with a gap
// of 80 units around the page and its page window.
void PRPreviewOpen(PRcViewDSet* view, TKcWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height);
// Closes the view data's preview: the page window and the page view go, the content of the
// document's frame shows again and its document's window takes the focus.
void PRPreviewClose(PRcViewDSet* view);
// The page window of the view data in the window (the page view), made once.
PRcPageWindow* PRPreviewMakePageWindow(PRcMViewDSet* model, TKcWindow* window, PRcViewDSet* view);
// Tells each view of the model a notice (kPRPreviewShow*, kPRPreviewZoom*).
void PRPreviewTellViews(PRcMViewDSet* model, uint32_t notice);
