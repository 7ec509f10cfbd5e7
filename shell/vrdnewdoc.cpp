// The NewDocument command: the file-name check, a template's untitled copy or an empty
// document with its first view, the file name, the notices and the undo record.
#include "shell/vrdnewdoc.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrddesktop.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tkundo.h"

#include <cctype>
#include <cstring>

namespace {

constexpr uint32_t kOpenArgs = 10;
constexpr uint32_t kAfterTarget = 257;
constexpr const char kRefused[] = ":*?/\"<>|";

bool Present(const TKValue& v) { return !(v.flags & (kTKValEmpty | kTKValMissing)); }

const char* TextOf(const TKValue& v) { return Present(v) && v.type == kTKValText ? TKValueText(&v) : ""; }

// Leading blanks and a drive prefix pass; any other of the refused characters ends the name.
bool NameAccepted(const char* text)
{
    while (*text == ' ') ++text;
    if (std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') text += 2;
    return !std::strpbrk(text, kRefused);
}

VRDcCNVardle* AsDocument(TKcObject* object) { return TKCastTo<VRDcCNVardle>(object, kVRDcCNVardleId); }

// The template opened as its untitled copy, with the arguments the open passes on.
VRDcCNVardle* FromTemplate(VRDcAppl* app, const TKValue* args)
{
    TKValue open[kOpenArgs];
    for (TKValue& v : open) TKValueInitRecord(&v);
    const TKCaught caught = TKCatch([&] {
        TKValueSetString(&open[0], TextOf(args[2]), 0);
        const int from[] = {-1, 3, -2, 4, -3, -3, -4, 5, 6};
        for (int i = 1; i < 9; ++i) {
            const int source = from[i - 1];
            if (source >= 0 && Present(args[source]))
                TKValueToArg(&args[source], &open[i], nullptr, nullptr);
            else if (source == -3 || source == -4)
                TKValueSet(&open[i], source == -3, kTKValBool);
            else
                open[i].flags = kTKValEmpty | kTKValMissing;
        }
        VRDFileName* name = VRDNewFileName(TextOf(args[2]));
        if (!name) TKThrow(kTKErrOutOfMemory);
        name->SetTypeCode(name->LookupTypeCode());
        const TKCaught failed = TKCatch([&] { VRDOpenDocument(app, name, open, kOpenArgs, kVRDOpenAsCopy); });
        VRDFileNameDtor(name, 1);
        if (failed) TKThrow(failed.code);
    });
    VRDcCNVardle* doc =
        caught ? nullptr
               : AsDocument(open[9].type == kTKValObject ? reinterpret_cast<TKcObject*>(open[9].payload)
                                                         : nullptr);
    for (TKValue& v : open) TKValueClear(&v);
    if (caught) TKThrow(caught.code);
    return doc;
}

}  // namespace

VRDcCNVardle* VRDCreateDocument(VRDcAppl* app, TKcObject* creator, const TKValue* name, uint32_t flags)
{
    VRDcCNVardle* doc = nullptr;
    TKUndoBeginStep(0, 0, true);
    const TKCaught caught = TKCatch([&] {
        auto* owner = TKCastTo<TKcDSet>(creator, kTKcDSetId);
        doc = AsDocument(TKCreateByClassId(kVRDcCNVardleId, owner ? owner : app, 0, nullptr, false));
        if (!doc) TKThrow(kTKErrOutOfMemory);
        VRDPinDocument(app, doc);
        if (!(flags & kVRDCreateUnindexed)) {
            // The record names the document the new one goes beside: an object, or a text
            // resolved as a name; a number of 257 (or no record) puts it after that one.
            const bool given = name && Present(*name);
            const bool text = given && name->type == kTKValText;
            TKcObject* target = !given ? nullptr
                                : text ? VRDFindDocumentByName(nullptr, TKValueText(name), nullptr)
                                : name->type == kTKValObject ? reinterpret_cast<TKcObject*>(name->payload)
                                                             : nullptr;
            VRDAddToFileIndex(app, doc, AsDocument(target),
                              !given || text || (name->payload & 0xFFFF) == kAfterTarget);
        }
        // Its information, with a unique new name in the default folder when it has none.
        VRDDocInitFromFile(doc);
        doc->fileName->SetTypeCode(kVRDTypePlaceholder);
        doc->flags &= ~kVRDDocFlagChanged;
        VRDPinDocument(app, nullptr);
    });
    TKUndoEndStep();
    if (caught) {
        VRDPinDocument(app, nullptr);
        if (doc) {
            VRDRemoveFromFileIndex(app, doc);
            delete doc;
        }
        TKThrow(caught.code);
    }
    return doc;
}

void VRDNewDocument(VRDcFileIface* file, TKcObject*, TKValue* args)
{
    VRDcAppl* app = file->app;
    const char* given = TextOf(args[0]);
    if (Present(args[0]) && !NameAccepted(given)) return;
    while (*given == ' ') ++given;
    TKUndoSavepoint();
    TKUndoBeginStep(0, 0, true);
    VRDFileName* name = nullptr;
    VRDcCNVardle* doc = nullptr;
    const TKClassId viewClass = app->viewDataClass;
    const bool withTemplate = *TextOf(args[2]) != 0;
    const TKCaught caught = TKCatch([&] {
        if (*given) {
            name = *TextOf(args[1]) ? VRDNewFileNameIn(TextOf(args[1]), given, kVRDParseAll)
                                    : VRDNewFileNameWith(given, kVRDParseAll);
        }
        if (withTemplate) {
            doc = FromTemplate(app, args);
        } else {
            doc = VRDCreateDocument(app, app, &args[5], 0);
            doc->QueryIface(kCETraitDocument);
            // The first view opens in a document frame of the main frame.
            app->viewDataClass = kTKcAppMDIViewDataId;
            TKcViewData* view = TKDSetNewView(doc, doc, 0, true);
            app->viewDataClass = viewClass;
            if (view) app->OpenViewWindow(view);
        }
        if (doc && name) {
            VRDContainerSetFileName(doc, name, true);
            name = nullptr;
        }
        // Its first cells and sheets are no changes of the user's.
        if (doc) doc->NoteModified(1, 0);
        if (!withTemplate) app->PostNotice(kCENoticeDocsLoaded, reinterpret_cast<uintptr_t>(doc));
        app->PostNotice(kVRDNoticeDocCreated, reinterpret_cast<uintptr_t>(doc));
        TKValueClear(&args[7]);
        TKValueSet(&args[7], reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(doc)), kTKValObject);
    });
    TKUndoEndStep();
    if (!caught) return;
    if (doc) {
        VRDRemoveFromFileIndex(app, doc);
        delete doc;
    }
    VRDFileNameDtor(name, 1);
    app->viewDataClass = viewClass;
    TKThrow(caught.code);
}
