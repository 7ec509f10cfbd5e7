// Name indexes: entries, validation, qualified names and lookup part by part.
#include "framework/kernel/tknameindex.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkdset_internal.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

// Keeps the objects of one scope in a list of entries and finds one by walking that list in order.
// Find lets ParseName strip this index's own name from a qualified text, asks each object for a
// match and hands what is left over to a data set's children. GetEntry adds and removes the
// entries, and the enumeration part reads the same list. Validation counts characters, while the
// search buffer is limited in bytes.
uint32_t CharCount(const char* text)
{
    TKCharCountRecord r{text, -1, 0, 1};
    TKStrCharCount(&r);
    return r.count;
}

}  // namespace

TKcNameIndexObj::TKcNameIndexObj(TKcNRoot* owner, uint16_t mode) : TKcNRoot(owner)
{
    entries = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
    TKConstructed(static_cast<TKcNRoot*>(this), mode);
}

TKcNameIndexObj::~TKcNameIndexObj()
{
    while (!entries->Empty()) TKDropNode(entries, TKNodeOfLink(entries->First()), 0, false);
    delete entries;
}

void* TKcNameIndexObj::CastTo(TKClassId id)
{
    if (id == kTKcNameIndexId) return static_cast<TKcObject*>(this);
    // The enumeration part is a member, not a base, so its address differs from that of the object
    // itself.
    if (id == kTKTraitEnumIface) return static_cast<TKcEnumIface*>(&enumIface);
    return TKcNRoot::CastTo(id);
}

void TKcNameIndexObj::Save(TKArchiveRecord* record) { TKPersistSaveHeader(this, record); }
void TKcNameIndexObj::Load(TKArchiveRecord* record) { TKPersistLoadHeader(this, record); }

void TKcNameIndexObj::GetName(char* buffer, size_t size)
{
    if (!size) return;
    const char* name = GetEntryName(0);
    char* out = buffer;
    TKCopyTruncatedRecord r{name ? name : "", -1, &out, uint32_t(size), 0, 1};
    TKStrCopyTruncated(&r);
}

bool TKcNameIndexObj::IsNameFree(const char* name) { return Find(name) == nullptr; }

bool TKcNameIndexObj::ValidateName(const char* name)
{
    return name && *name && CharCount(name) <= kTKNameMaxChars;
}

TKcObjNode* TKcNameIndexObj::GetEntry(TKcObject* object, uint16_t kind, uint16_t mode)
{
    switch (kind) {
    case kTKEntryFirst:
        return entries->Empty() ? nullptr : TKNodeOfLink(entries->First());
    case kTKEntryAdd: {
        // One mode serves both the node and its insertion. No existing entry is looked for, so
        // adding an object twice gives it two entries.
        auto* node = new (TKAllocType(mode), kTKGeneralPool) TKcObjNode(object, 0);
        entries->Insert(&node->link, entries->Last(), mode);
        return node;
    }
    case kTKEntryRemove:
        if (TKcObjNode* node = TKFindNode(entries, object)) TKDropNode(entries, node, mode, false);
        return nullptr;
    default:
        return TKFindNode(entries, object);
    }
}

bool TKcNameIndexObj::ParseName(const char* text, const char** rest, const char** qualifier, size_t* length)
{
    *rest = *qualifier = nullptr;
    *length = 0;
    const char* own = GetEntryName(0);
    if (!text || !own) return false;
    const char* colon = nullptr;
    // Steps by whole characters, so that a byte equal to ':' inside a multibyte character is not
    // taken for the separator. The last ':' wins.
    for (const char* p = text; *p;) {
        if (*p == ':') colon = p;
        if (!TKStrAdvanceChar(&p, 1)) break;
    }
    if (!colon) return false;
    // For the own name "Book", the text "Sales:Book" has 10 characters in all and 4 after the ':',
    // enough for the comparison; the length becomes 5. sign starts at 1, so only a comparison that
    // sets it to 0 counts as equal.
    const uint32_t ownChars = CharCount(own);
    int sign = 1;
    if (CharCount(text) <= ownChars || CharCount(colon + 1) < ownChars ||
        TKStrCompareByChar(colon + 1, int32_t(ownChars), own, int32_t(ownChars), &sign, 0, 1) !=
            kTKTextDone ||
        sign)
        return false;
    *rest = colon + 1;
    *qualifier = text;
    *length = size_t(colon - text);
    return true;
}

TKcNRoot* TKcNameIndexObj::Find(const char* name)
{
    const char* rest = nullptr;
    const char* qualifier = nullptr;
    size_t length = 0;
    char searched[kTKNameMaxBytes + 1];
    if (ParseName(name, &rest, &qualifier, &length)) {
        if (length > kTKNameMaxBytes) return nullptr;
        // The caller's text cannot be cut in place, so the part before the ':' is copied and
        // terminated; the check above leaves room for the 0.
        std::memcpy(searched, qualifier, length);
        searched[length] = 0;
        name = searched;
    } else if (!name || std::strlen(name) > kTKNameMaxBytes) {
        return nullptr;
    }
    for (TKListLink* l = entries->First(); l != &entries->sentinel; l = l->next) {
        TKcObject* entry = l->object;
        auto* object = TKCastTo<TKcNRoot>(entry, kTKcNRootId);
        if (!object || !object->HasName() || !object->MatchName(name, &rest)) continue;
        if (!rest || !*rest) return object;  // nothing after the name: the object itself
        // A missing child does not end the search: for "A.B", a data set A without a child B still
        // lets a later entry named "A.B" match.
        if (object->IsDSet()) {
            if (TKcNRoot* child = static_cast<TKcDSet*>(object)->FindChildByName(rest)) return child;
        }
    }
    return nullptr;
}

bool TKcNameIndexObj::AcceptsId(uint32_t) { return false; }

TKcIterIface* TKcNameIndexObj::Enum::NewIterator()
{
    // The list is read at the call, because enumIface is built before the constructor body creates
    // entries.
    TKcListIter* it = index_->entries->NewIterator();
    return it ? static_cast<TKcIterIface*>(it) : nullptr;
}

uint32_t TKNameIndexCount(TKcNameIndexObj* index) { return TKListCount(index->entries); }
