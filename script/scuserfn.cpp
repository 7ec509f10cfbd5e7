// The registry of user functions: names split into module and procedure, resolved over the
// loaded add-ins and the open documents, checked against the runtime's signature and cached.
#include "script/scuserfn.h"

#include "core/cellmgr/cmwatch.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktextsearch.h"
#include "framework/windows/tkwcollection.h"
#include "resources/stringids.h"
#include "script/idemodule.h"
#include "script/wkvitool.h"
#include "shell/vrdappl.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdmenus.h"
#include "shell/vrdscriptholder.h"

#include <algorithm>
#include <cstring>

namespace {

// Finds the script procedure that a formula or a command names and remembers it. Resolve splits
// the text into an optional module and a name, looks in the sorted list for that kind of use, and
// otherwise has Search try documents until CheckProcedure accepts one. That check runs the script
// runtime, so a lookup can execute script code, throw, and change the lists while it goes on.
// Entries are shared between the lists and the callers, and ForgetDocument takes a document's
// entries out of both lists.
constexpr TKCodePage kNameCodePage = 1;
constexpr char kSubDelimiters[] = ";(+*/^#<>=&),";
// The minus sign ends a name in a formula but belongs to it elsewhere: "A-B(1)" gives the name "A"
// here and "A-B" with the other set.
constexpr char kFormulaDelimiters[] = ";(+*/^#<>=&),-";
// A whole name is compared as the names' own comparison flags say.
constexpr uint32_t kCompareByNameFlags = 0x10;

// The qualifier marks come from the string resources. A missing one comes back empty, and
// SCSplitFunctionName then recognises no qualifier at all.
std::string Mark(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    return text ? std::string(text, strnlen(text, length)) : std::string();
}

// The offset of the first character at or after from that is in the set, or the text's end.
uint32_t ScanTo(const char* text, uint32_t from, const char* set)
{
    const char* cursor = text + from;
    TKStrScanSet(&cursor, -1, set, kTKScanStopInSet | kTKScanToEnd, kNameCodePage);
    return uint32_t(cursor - text);
}

int CompareNames(const std::string& a, const std::string& b)
{
    int sign = 0;
    TKStrCompare(a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &sign, 0, kNameCodePage);
    return sign;
}

IDEcMViewDSet* ScriptsOf(TKcObject* document)
{
    // Null for a null document, for one without the interface, and for one whose scripts are of
    // another class.
    auto* scripts =
        document ? static_cast<TKcDocScripts*>(document->QueryIface(kTKIfaceDocScripts)) : nullptr;
    return dynamic_cast<IDEcMViewDSet*>(scripts);
}

// The documents of the loaded add-ins, in the add-in manager's order, as its script-visible list
// gives them (an item's name and its document). None while no manager answers.
std::vector<std::pair<std::string, TKcObject*>> LoadedAddins()
{
    std::vector<std::pair<std::string, TKcObject*>> addins;
    VRDcAppl* app = VRDGetApp();
    // Only a manager already made: resolving a formula never makes one.
    if (!app || (!app->CastTo(kSBIfaceMacroCommands) &&
                 !TKGetAggregateIface(&app->collection, kSBIfaceMacroCommands, false)))
        return addins;
    TKValue value;
    TKValueInitRecord(&value);
    {
        TKQuietSection quiet;
        // A failure while the list is read is swallowed, leaving the value without a collection
        // and the result empty.
        TKCatch([&] { TKGetById(app, 0, kAMPropLoadedAddinList, &value); });
    }
    if (value.type == kTKValCollection && value.payload) {
        auto* list = static_cast<TKCollection*>(reinterpret_cast<TKcPtrArrayBase*>(value.payload));
        for (uint32_t i = 0; i < list->Count(); ++i) {
            const TKCollectionItem* item = list->Item(int32_t(i));
            if (item && item->extra.type == kTKValObject && item->extra.payload)
                addins.emplace_back(item->name ? item->name : "",
                                    reinterpret_cast<TKcObject*>(item->extra.payload));
        }
    }
    // The list is released only after the names have been copied; the document pointers in the
    // result are borrowed.
    TKValueClear(&value);
    return addins;
}

}  // namespace

// Fills in offsets into the text, without copying anything. "Sum(1)" gives name start 0 and length
// 3, with both module offsets 0. A text that begins with a delimiter gives length 0, which Resolve
// refuses.
uint16_t SCSplitFunctionName(const char* text, uint32_t kind, SCNameParts* parts)
{
    *parts = SCNameParts{};
    if (!text) return 0;
    const char* set = kind == kSCUseFormula ? kFormulaDelimiters : kSubDelimiters;
    const uint32_t end = uint32_t(std::strlen(text));
    const uint32_t first = ScanTo(text, 0, set);
    // Without any delimiter the limit is 0, so only a qualifier at the very start counts. With
    // one, the opening mark must not lie beyond it, which keeps marks inside the arguments from
    // being taken for a module.
    const uint32_t limit = first < end ? first : 0;
    const std::string open = Mark(kStrQualifierOpen), close = Mark(kStrQualifierClose);
    const char* at = text;
    if (!open.empty() && !close.empty() &&
        TKStrFind(&at, -1, open.c_str(), -1, kTKFoldExact, kNameCodePage) == kTKTextDone &&
        uint32_t(at - text) <= limit) {
        parts->moduleStart = uint32_t(at - text);
        const char* closing = at + open.size();
        if (uint16_t status = TKStrFind(&closing, -1, close.c_str(), -1, kTKFoldExact, kNameCodePage);
            status != kTKTextDone) {
            // An opening mark without its closing one is an error; the start is reset so that the
            // parts stay all zero.
            parts->moduleStart = 0;
            return status;
        }
        // Points just past the closing mark. As neither mark is empty here, 0 can only mean that
        // there is no qualifier.
        parts->moduleEnd = uint32_t(closing - text) + uint32_t(close.size());
    }
    parts->nameStart = parts->moduleEnd;
    parts->nameLength = ScanTo(text, parts->nameStart, set) - parts->nameStart;
    return 0;
}

IDEcMViewDSet* SCcUserFunctions::DocumentNamed(const std::string& module) const
{
    // Open files are asked first. A lookup that throws, or a file without scripts, leads on to the
    // add-ins, where the first one of the name decides even if it has no scripts.
    VRDcAppl* app = VRDGetApp();
    uint32_t flag = 0;
    TKcObject* document = nullptr;
    TKCatch([&] {
        document =
            app ? VRDFileIndexFindFile(VRDAppGetFileIndex(app), module.c_str(), kCompareByNameFlags, &flag)
                : nullptr;
    });
    if (IDEcMViewDSet* scripts = ScriptsOf(document)) return scripts;
    for (const auto& [name, addin] : LoadedAddins())
        if (CompareNames(name, module) == 0) return ScriptsOf(addin);
    return nullptr;
}

uint16_t SCcUserFunctions::CheckProcedure(const std::string& name, IDEcMViewDSet* document, uint32_t kind,
                                          uint32_t* moduleHandle, SESignature* signature)
{
    // Returns 0 only for a procedure that the use can call, and writes the module handle only
    // then. The order matters: the runtime is attached and the document's scripts are prepared
    // before the signature is asked for.
    VHandle* handle = document ? document->moduleHandle : nullptr;
    TKcObject* object = handle ? VHGetTarget(handle) : nullptr;
    auto* holder = object ? static_cast<TKcScriptHolder*>(object->CastTo(kCETraitScriptHolder)) : nullptr;
    if (!TKScriptHolderHasScript(holder)) return kSCNoUsableProcedure;
    IDEAttachRuntime(document);
    SERuntime* runtime = owner->runtime;
    if (!runtime) return kSCNoUsableProcedure;
    uint16_t ready = 0;
    owner->addinCallWord = 1;
    // The throw is caught so that addinCallWord is back at 0 before the error goes on to the
    // caller.
    const TKCaught caught = TKCatch(
        [&] { ready = runtime->RunDefault(IDEModuleWord(document), handle->serial, kSERunDefaultPrepare); });
    owner->addinCallWord = 0;
    if (caught) TKThrow(caught.code);
    // Other answers of the preparation are passed over; the signature decides.
    if (ready == kSCAddinRefused) return ready;
    if (uint16_t status =
            runtime->Signature(IDEModuleWord(document), handle->serial, name.c_str(), signature))
        return status;
    const auto served = [](uint32_t code) {
        return code == kSESigAny || code == kSESigShort || code == kSESigLong || code == kSESigReal ||
               code == kSESigText;
    };
    // A formula needs a result of a served type, while a command needs a procedure without a
    // result.
    const bool result = kind == kSCUseFormula ? served(signature->result) : signature->result == kSESigNone;
    // The count is one more than the number of parameters: 1 means none, and 3 means that
    // parameters 0 and 1 are checked below. The upper bound keeps that loop inside the array.
    if (!result || signature->count == 0 || signature->count > std::size(signature->parameters) + 1)
        return kSCNoUsableProcedure;
    for (uint32_t i = 0; i + 1 < signature->count; ++i)
        if (!served(signature->parameters[i])) return kSCNoUsableProcedure;
    *moduleHandle = handle->serial;
    return 0;
}

// A procedure of the name in the document's scripts, or the first document that has one: the
// loaded add-ins, then the open documents.
SCUserEntryRef SCcUserFunctions::Search(const std::string& name, IDEcMViewDSet* document, uint32_t kind)
{
    // One entry serves all candidates; each check may overwrite its signature, and it is handed
    // out only after a candidate was accepted.
    auto entry = std::make_shared<SCUserEntry>();
    const auto take = [&](IDEcMViewDSet* candidate) {
        // Every refusal, whatever its number, just moves the search on to the next candidate.
        if (!candidate || CheckProcedure(name, candidate, kind, &entry->moduleHandle, &entry->signature) != 0)
            return false;
        entry->document = candidate;
        return true;
    };
    // A named document is the only candidate; the others are not tried in its place.
    if (document) return take(document) ? entry : nullptr;
    for (const auto& addin : LoadedAddins())
        if (take(ScriptsOf(addin.second))) return entry;
    VRDcAppl* app = VRDGetApp();
    VRDcFileIndexIter* iter = app ? VRDFileIndexIter(VRDAppGetFileIndex(app), kVRDFileIterAll) : nullptr;
    if (!iter) return nullptr;
    // The documents are collected and the iterator deleted before any check, because a check runs
    // script code and can throw past the delete.
    std::vector<IDEcMViewDSet*> documents;
    for (TKcObject* at = iter->First(); at; at = iter->Next())
        if (IDEcMViewDSet* scripts = ScriptsOf(at)) documents.push_back(scripts);
    delete iter;
    for (IDEcMViewDSet* candidate : documents)
        if (take(candidate)) return entry;
    return nullptr;
}

SCUserEntryRef SCcUserFunctions::Resolve(const char* text, uint32_t kind, uint32_t* nameEnd)
{
    SCNameParts parts;
    if (SCSplitFunctionName(text, kind, &parts) != 0 || parts.nameLength == 0) return nullptr;
    const std::string name(text + parts.nameStart, parts.nameLength);
    std::string module;
    const uint32_t from = parts.moduleStart + uint32_t(Mark(kStrQualifierOpen).size());
    // The smaller of the two is subtracted so that an absent qualifier, with end 0, does not wrap
    // below zero. With one-character marks and a qualifier from 0 to 5, the module is the three
    // characters from 1 to 4.
    const uint32_t to =
        parts.moduleEnd - std::min(parts.moduleEnd, uint32_t(Mark(kStrQualifierClose).size()));
    // A qualifier with nothing between its marks leaves the module empty, and the name is then
    // resolved as an unqualified one.
    if (parts.moduleEnd && to > from) module.assign(text + from, to - from);
    // Written before the search, so the caller learns where the name ends even if no procedure is
    // found.
    if (nameEnd) *nameEnd = parts.nameStart + parts.nameLength;

    IDEcMViewDSet* named = nullptr;
    if (!module.empty()) {
        named = DocumentNamed(module);
        if (!named) return nullptr;
    }
    // Qualified commands are neither looked up in the list nor added to it; they are searched for
    // on each call. Failed searches are not remembered either.
    const bool cached = kind == kSCUseFormula || module.empty();
    std::vector<SCUserEntryRef>& list = kind == kSCUseFormula ? functions : subs;
    if (cached) {
        // The entries of the name lie together; one of another document does not answer for a
        // qualified name, and invalid ones answer nothing.
        for (const SCUserEntryRef& entry : list) {
            const int sign = CompareNames(name, entry->name);
            // The list is sorted by name, so once an entry sorts after the wanted name no later
            // one can match.
            if (sign < 0) break;
            // An unqualified name takes the first usable entry of that name, whichever document it
            // belongs to.
            if (sign == 0 && entry->valid && (!named || entry->document == named) &&
                IDEModuleIsLive(owner, entry->document))
                return entry;
        }
    }
    SCUserEntryRef entry = Search(name, named, kind);
    if (!entry) return nullptr;
    entry->name = name;
    entry->module = module;
    if (cached) {
        // Found after the checks, which may have made the lists forget entries meanwhile.
        auto at = std::upper_bound(
            list.begin(), list.end(), name,
            [](const std::string& n, const SCUserEntryRef& e) { return CompareNames(n, e->name) < 0; });
        list.insert(at, entry);
    }
    return entry;
}

void SCcUserFunctions::ForgetDocument(const IDEcMViewDSet* document)
{
    // Invalid entries of other documents are swept out as well. A caller that still holds a
    // removed entry keeps it alive through its own reference.
    size_t removed = 0;
    for (std::vector<SCUserEntryRef>* list : {&functions, &subs})
        removed += std::erase_if(*list, [document](const SCUserEntryRef& entry) {
            return entry->document == document || !entry->valid;
        });
    // Formulas are rechecked only if an entry really went, since a formula may have been using it.
    if (removed) CMFormulasRecheck();
}

SCcUserFunctions* SCUserFunctions(WKVIcTool* tool)
{
    if (!tool) return nullptr;
    // Made on first use and owned by the tool, so the returned pointer is borrowed.
    if (!tool->userFunctions) tool->userFunctions = std::make_unique<SCcUserFunctions>(tool);
    return tool->userFunctions.get();
}

void SCForgetUserFunctions(WKVIcTool* tool, const IDEcMViewDSet* document)
{
    // Does not create a registry just to forget something in it.
    if (tool && tool->userFunctions) tool->userFunctions->ForgetDocument(document);
}
