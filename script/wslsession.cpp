// The script session: its document, made on first need, and the operations that import script
// files into it and run, delete and mark its named scripts.
#include "script/wslsession.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "script/idemodule.h"
#include "script/scerror.h"
#include "script/vhandle.h"
#include "script/wkvitool.h"
#include "script/wsltool.h"
#include "shell/vrdframeworktool.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kMakeMode = kTKAllocOnError;
constexpr uint16_t kEditorOnModule = 2;  // ShowScriptEditor: the module's own scripts
constexpr uint32_t kSavedMark = 1;  // NoteModified: the document has nothing to save

// Null, a value of another type and a value flagged empty or missing all read as "", so callers
// test the first character and need no null check.
const char* TextOf(const TKValue* value)
{
    if (!value || value->type != kTKValText || (value->flags & (kTKValEmpty | kTKValMissing))) return "";
    const char* text = TKValueText(value);
    return text ? text : "";
}

void RequireOpen(const SEcSession* session)
{
    if (!session->open) TKReportError(kSCErrSessionClosed, nullptr, nullptr, nullptr, 0, 0);
}

// The session's script document, or null once the application has closed its document.
IDEcMViewDSet* DocumentOf(SEcSession* session)
{
    // document is a plain pointer that nothing clears when the application closes the container.
    // The watched cell does go null, so it is tested at each use and the stale pointer dropped.
    if (!session->container.object) session->document = nullptr;
    return session->document;
}

// A new document of the application whose model is a script module, with a view; its module.
IDEcMViewDSet* MakeDocument(SEcSession* session)
{
    TKMarkScope frame;
    auto* app = TKCastTo<TKcDSet>(TKGetApp(), kTKcDSetId);
    auto* doc = TKCastTo<VRDcCNVardle>(TKCreateByClassId(kVRDcCNVardleId, app, kMakeMode, nullptr, true),
                                       kVRDcCNVardleId);
    if (!doc) return nullptr;
    // The cell takes the document before the class and the view are set up, so if a later step
    // raises, the session already holds the document and its destructor deletes it.
    TKPtrAssign(&session->container, doc);
    VRDContainerSetDocClass(doc, kIDEcMViewDSetId);
    TKDSetNewView(doc, doc, 0, true);
    return TKCastTo<IDEcMViewDSet>(doc->GetDocument(), kIDEcMViewDSetId);
}

}  // namespace

// For "C:\add\tools.v2.wsl" the last backslash leaves "tools.v2.wsl" and the first dot cuts that
// to "tools". Without a dot, find gives npos and the whole name stays; a name that starts with a
// dot, like a null path, gives an empty string.
std::string WSLScriptName(const char* path)
{
    const char* name = path ? path : "";
    if (const char* slash = std::strrchr(name, '\\')) name = slash + 1;
    if (*name == ':') ++name;
    std::string script(name, strnlen(name, kWSLScriptNameBytes));
    return script.substr(0, script.find('.'));
}

SEcSession::SEcSession(TKcNRoot* owner, uintptr_t context, uint16_t zone)
    : TKcDSet(context, owner, kTKModeBase)
{
    TKConstructed(this, zone);
}

SEcSession::~SEcSession()
{
    if (tool) tool->session = nullptr;
    // The pointer is read out before the cell is torn down, since the delete needs it afterwards.
    // It is null when the application closed the document first, and deleting null does nothing.
    auto* doc = static_cast<TKcObject*>(container.object);
    TKPtrHolderDtor(&container, 0);
    delete doc;
}

// The two traits answer the address of a member, not of the session, so the caller must cast the
// result to the interface type that belongs to the id.
void* SEcSession::CastTo(TKClassId id)
{
    if (id == kSEcSessionId) return this;
    if (void* part = TKcDSet::CastTo(id)) return part;
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(&listener);
    if (id == kWSLTraitSession) return &iface;
    return nullptr;
}

TKClassId SEcSession::GetClassId() { return kSEcSessionId; }

void SEcSession::SetName(const char* text) { name = text ? text : ""; }

void SEcSession::GetName(char* buffer, size_t size)
{
    if (!buffer || !size) return;
    const size_t n = std::min(name.size(), size - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
}

void SEcSessionIface::ExecuteScriptFile(const TKValue* mode, const TKValue* args)
{
    RequireOpen(session);
    auto* tool = static_cast<WKVIcTool*>(TKToolFromId(TKAppToolRegistry(), kWKVIToolId));
    if (tool && tool->errorReported) return;
    TKMarkScope frame;
    if (session->fresh) {
        // Cleared before the attempt, so a document that cannot be made is reported once; later
        // calls skip this block, find no document and return quietly.
        session->fresh = 0;
        session->document = MakeDocument(session);
        if (!session->document) TKReportError(kSCErrNoScriptToRun, nullptr, nullptr, nullptr, 0, 0);
        TKValue editorMode;
        TKValueInitRecord(&editorMode);
        TKValueSet(&editorMode, kEditorOnModule, kTKValShort);
        TKExecuteCommand(session->document, nullptr, kIDECmdShowScriptEditor, &editorMode, 1, 0, 0);
        if (session->document->tool) session->document->tool->runningModule = session->document;
    }
    IDEcMViewDSet* document = DocumentOf(session);
    if (!document) return;
    const char* path = TextOf(args);
    // A null mode counts as "not from the path". The second record is read in that case, so args
    // must then be null or point to two records.
    const std::string name = mode && TKValueLong(mode) == kWSLModeFromPath
                                 ? WSLScriptName(path)
                                 : TextOf(args ? &args[1] : nullptr);
    VHandle* script = IDENewNamedObject(document, name.c_str());
    // The import is handed the document and the path but no handle, so the new script is selected
    // first; the run below names it by its handle.
    IDESelectHandle(document, script);
    // A file the runtime refuses, unread or not parsed, has been reported and runs nothing. What
    // the session brought in is no change of the user's to save.
    if (!IDEImportScript(document, path)) return;
    if (auto* held = static_cast<TKcObject*>(session->container.object)) held->NoteModified(kSavedMark, 0);
    IDERunHandle(document, script);
}

void SEcSessionIface::DeleteNamedScript(const char* name)
{
    RequireOpen(session);
    IDEcMViewDSet* document = DocumentOf(session);
    if (!document || !IDEDeleteNamedObject(document, name))
        TKReportError(kSCErrNoScriptToDelete, nullptr, nullptr, nullptr, 0, 0);
}

void SEcSessionIface::RunNamedScript(const TKValue* args, const char* name)
{
    RequireOpen(session);
    IDEcMViewDSet* document = DocumentOf(session);
    if (!document || !name || !IDERunNamed(document, TextOf(args), name))
        TKReportError(kSCErrNoScriptToRun, nullptr, nullptr, nullptr, 0, 0);
}

VHandle* SEcSessionIface::MarkNamedScript(const TKValue* name)
{
    RequireOpen(session);
    IDEcMViewDSet* document = DocumentOf(session);
    VHandle* marked = document ? IDEHandleOfKind(document, kVHToolMark) : nullptr;
    // The mark comes off before the name is looked at. An empty name therefore just unmarks and
    // answers the previous holder, and an unknown name raises with the old mark already gone.
    if (marked) marked->kinds &= ~kVHToolMark;
    const char* text = TextOf(name);
    if (!*text) return marked;
    VHandle* named = document ? IDEHandleByName(document, text, kVHNamed) : nullptr;
    if (!named) TKReportError(kSCErrNoScriptToMark, nullptr, nullptr, nullptr, 0, 0);
    named->kinds |= kVHToolMark;
    return named;
}
