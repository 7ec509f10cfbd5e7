// A new document's engine document and workbook, and the workbook's window in a frame of the
// document.
#include "book/bkdocument.h"

#include "book/bkbook.h"
#include "book/bktool.h"
#include "book/bkview.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwview.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdviewdata.h"

// Builds the object chain of a new document and later puts its workbook into a window. The
// document owns the folder and the folder owns the workbook, which the folder also reaches through
// its model link. Lookups go down from the document's stream object or up the owner chain.
// Creation does not set the stream object, so the workbook is found from the document only once
// the folder is stored there.
TKcObject* BKMakeDocumentContent(VRDcCNVardle* doc)
{
    auto* folder = TKCastTo<CLcFolder>(TKCreateByClassId(kCLcFolderId, doc, 0, nullptr, false), kCLcFolderId);
    if (!folder) return nullptr;
    const TKCaught caught = TKCatch([&] {
        folder->CreateDisplayDatabase();
        auto* book = TKCastTo<BKcMViewDSet>(TKCreateByClassId(kBKcMViewDSetId, folder, 0, nullptr, false),
                                            kBKcMViewDSetId);
        // Thrown inside the catch, so a missing workbook takes the same path as any other failure:
        // the folder is deleted and the code thrown again.
        if (!book) TKThrow(kTKErrNotSupported);
        folder->model = book;
        book->InitNew();
    });
    if (caught) {
        delete folder;
        TKThrow(caught.code);
    }
    return folder;
}

BKcMViewDSet* BKDocumentWorkbook(VRDcCNVardle* doc)
{
    auto* folder = doc ? TKCastTo<CLcFolder>(doc->streamObject, kCLcFolderId) : nullptr;
    return folder ? TKCastTo<BKcMViewDSet>(folder->model, kBKcMViewDSetId) : nullptr;
}

VRDcCNVardle* BKWorkbookDocument(BKcMViewDSet* book)
{
    for (TKcNRoot* at = book; at; at = at->owner)
        if (auto* doc = TKCastTo<VRDcCNVardle>(at, kVRDcCNVardleId)) return doc;
    return nullptr;
}

void BKShowDocument(VRDcCNVardle* doc, TKcWindow* frame)
{
    BKcMViewDSet* book = BKDocumentWorkbook(doc);
    if (!book || !frame) return;
    // A view the file brought back waits for its window; else the frame gets a new view.
    BKcViewDSet* view = nullptr;
    // The walk stops at the first view without a window; views already on screen are passed over.
    for (TKListLink* l = book->views.First(); l != &book->views.sentinel && !view; l = l->next) {
        auto* each = TKCastTo<BKcViewDSet>(l->object, kBKcViewDSetId);
        if (each && !each->HasWindow()) view = each;
    }
    if (!view) {
        view = TKCastTo<BKcViewDSet>(TKDSetNewView(book, book, 0, true), kBKcViewDSetId);
        if (!view) return;
        // Only a view made here is initialised; one that was waiting keeps the state it has.
        view->InitNew();
    }
    int32_t width = 0, height = 0;
    frame->GetSize(&width, &height);
    TKCreateView(0, view, frame, 0, 0, width, height);
    // The frame shows the workbook's menus from now on.
    if (TKcAppViewData* shown = TKGetAppViewData(frame)) {
        // The workbook's menus are attached to the frame's menu owner before the frame is told to
        // show that owner.
        BKAttachMenus(book, &shown->menuOwner);
        TKFrameShowMenuOwner(&shown->menuOwner, frame);
    }
}
