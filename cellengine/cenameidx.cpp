// The range-name index of a document and its collection of the document's range names.
#include "cellengine/cenameidx.h"

#include "cellengine/cedocnames.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "cellengine/cereport.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cmref.h"
#include "framework/kernel/tkresource.h"

#include <cstring>

namespace {

// Answers range objects for texts and walks over a document's range names. Find is the centre: it
// parses a text against the document and wraps the resulting reference in a new range object. The
// Names part and the enumerator take name texts from a freshly made list and pass each to Find
// when an object is asked for, so the index itself caches just the three entry texts. Without a
// document, lookups give null and the count is 0.
constexpr uint32_t kEntryTextIds[3] = {786948, 786949, 786950};
constexpr uint32_t kErrSeveralFiles = 0x800cc119;  // a name that several loaded files define
constexpr uint32_t kParseAsWritten = 0x20;

// The sheet a text is read from: the active view's when it shows the index's document.
uint32_t ContextSheet(CLcFolder* doc)
{
    // Sheet 0 is the context whenever this document is not the active one.
    if (!doc->record || CEGetActiveDoc() != doc->record) return 0;
    return CEViewCurrentSheet();
}

RGcRange* RangeFor(CLcFolder* doc, CEcRefHolder* holder) { return CENewRangeObject(doc, holder); }

}  // namespace

CLcRangeNameIDX::CLcRangeNameIDX(TKcNRoot* owner, uint16_t mode) : TKcNameIndexObj(owner, kTKModeBase)
{
    classTag = "RNIx";
    TKConstructed(static_cast<TKcNRoot*>(this), mode);
}

void* CLcRangeNameIDX::CastTo(TKClassId id)
{
    if (id == kCLcRangeNameIDXId) return static_cast<TKcObject*>(static_cast<TKcNRoot*>(this));
    if (id == kTKTraitEnumIface) return static_cast<TKcEnumIface*>(&names);
    return TKcNameIndexObj::CastTo(id);
}

CLcRangeNameIDX::~CLcRangeNameIDX()
{
    for (const char* text : entryTexts)
        if (text) TKResourceRelease(text);
}

bool CLcRangeNameIDX::ValidateName(const char* name) { return name && *name && CERangeNameCheck(name) == 0; }

const char* CLcRangeNameIDX::GetEntryName(int which)
{
    if (which < 0 || which > 2) return "";
    // Loaded at the first request and kept for the destructor to release; a failed load is tried
    // again next time.
    if (!entryTexts[which]) entryTexts[which] = CELoadString(kEntryTextIds[which]);
    return entryTexts[which] ? entryTexts[which] : "";
}

TKcNRoot* CLcRangeNameIDX::Find(const char* name)
{
    // A text of 283 characters is refused; 282 still fit the buffer below with their terminator.
    if (!document || !name || std::strlen(name) >= kCENameTextLimit) return nullptr;
    const char* rest = nullptr;
    const char* qualifier = nullptr;
    size_t length = 0;
    char part[kCENameTextLimit];
    if (ParseName(name, &rest, &qualifier, &length) && rest) {
        std::snprintf(part, sizeof part, "%s", rest);
        name = part;
    }
    CEcRefHolder holder;
    uint32_t rc =
        CERefHolderSetText(&holder, name, document->record, ContextSheet(document), kParseAsWritten);
    if (rc == kErrSeveralFiles) CEReportError(rc);
    // An analysis name is accepted even when its reference does not resolve.
    if (rc == 0 && (CERefHolderIsResolvable(&holder) || CERefHolderKind(&holder) == kCMRefAnalysisName))
        return RangeFor(document, &holder);
    // Second try without the lead character: "$SALES" is looked up as "SALES".
    if (name[0] == '!' || name[0] == '$' || name[0] == '.') {
        if (CERefHolderParseRef(&holder, name + 1, document->record)) return RangeFor(document, &holder);
        return nullptr;
    }
    return nullptr;
}

TKcIterIface* CLcRangeNameIDX::Names::NewIterator()
{
    if (!index_->document) return nullptr;
    auto* e = new (kTKAllocUnmanaged, kTKGeneralPool) CENameEnumerator(index_);
    // The list is a copy, so names added later do not appear in this walk.
    CEListRangeNames(index_->document, &e->list);
    return e;
}

TKcObject* CLcRangeNameIDX::Names::FindItem(const TKEnumKey* key)
{
    if (!index_->document) return nullptr;
    if (key->kind == 1) return index_->Find(reinterpret_cast<const char*>(key->key));
    if (key->kind != 2 && key->kind != 3) return nullptr;
    CENameList list;
    CEListRangeNames(index_->document, &list);
    const char* text = list.At(uint32_t(key->key));
    return text ? index_->Find(text) : nullptr;
}

uint32_t CLcRangeNameIDX::Names::Count()
{
    if (!index_->document) return 0;
    CENameList list;
    CEListRangeNames(index_->document, &list);
    return list.Count();
}

CENameEnumerator::CENameEnumerator(CLcRangeNameIDX* index) : TKcBasicObject(kTKModeBase), index(index)
{
    TKPtrCellInit(&current);
    TKConstructed(this, 0);
}

CENameEnumerator::~CENameEnumerator() { TKPtrFree(&current, 0); }

TKcObject* CENameEnumerator::Current()
{
    if (!fetched) {
        // Position -1 becomes the largest index here, for which At gives null.
        const char* text = list.At(uint32_t(position));
        TKcNRoot* found = position >= 0 && text ? index->Find(text) : nullptr;
        TKPtrSet(&current, found);
        fetched = true;
    }
    return current.object;
}

TKcObject* CENameEnumerator::GoTo(int32_t n)
{
    // Moves before the start all land on -1, so Next then reaches the first name; moves past the
    // end are not clamped, and Back counts from there.
    position = n < 0 ? -1 : n;
    fetched = false;
    return Current();
}

TKcObject* CENameEnumerator::Skip(int32_t n) { return GoTo(position + n); }
TKcObject* CENameEnumerator::Back(int32_t n) { return GoTo(position - n); }
// An empty list gives -1, hence null.
TKcObject* CENameEnumerator::Last() { return GoTo(int32_t(list.Count()) - 1); }

void CENameEnumerator::Clear()
{
    list.Clear();
    TKPtrClear(&current);
    position = 0;
    // Marked as fetched so that Current returns the cleared cell without a lookup.
    fetched = true;
}
