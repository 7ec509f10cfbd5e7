// Named roots: owners, names, name matching, qualified names and the common properties.
#include "framework/kernel/tknroot.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"

#include <cstring>
#include <string>

namespace {

// Gives the objects of an owner tree their default behaviour: questions such as the container, the
// named owner or the index host pass from owner to owner until one answers or the chain ends.
// Names build on this. MatchName consumes the leading part of a text and returns the rest, while
// Qualified climbs the owners to put a full name together. TKObjectCommonProperty runs a rename
// through its checks before SetName. When gContainerNameText is set, it supplies the text of
// containers in qualified names.
void (*gContainerNameText)(TKcNRoot*, char*, size_t) = nullptr;

// Reports the error before throwing it. It does not return, so callers use it as a guard without
// an else.
[[noreturn]] void Raise(uint32_t code, const char* insert = nullptr)
{
    TKReportError(code, insert, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

void CopyCut(char* buffer, size_t size, const char* text)
{
    if (!size) return;
    size_t n = std::strlen(text);
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
}

std::string NameOf(TKcNRoot* object)
{
    char name[kTKNameBytes] = "";
    object->GetName(name, sizeof name);
    return name;
}

// Qualified names start from the owner, never from a named data set's answer for itself.
std::string Qualified(TKcNRoot* object, TKcNRoot* relativeTo)
{
    TKcNRoot* context = object->GetContainer();
    // Tested before the container case, so a name relative to the container starts with the marker
    // instead of the container's text. An unnamed starting point gives an empty path.
    if (object == relativeTo) {
        if (object == context) return "<<*>>";
        return object->HasName() ? NameOf(object) : std::string();
    }
    if (object == context) {
        char text[kTKNameBytes] = "";
        if (gContainerNameText)
            gContainerNameText(object, text, sizeof text);
        else
            object->GetName(text, sizeof text);
        return text;
    }
    // The owner's path comes first. In a container whose text is "[B]", an object S that owns C
    // gives "[B]S" and then "[B]S.C"; relative to S the result is "S.C". An unnamed object adds
    // nothing and passes its owner's path on.
    std::string path = object->owner ? Qualified(object->owner, relativeTo) : std::string();
    if (object->HasName()) {
        TKcNRoot* named = object->owner ? object->owner->GetNamedOwner() : nullptr;
        if (object->owner && object->owner->HasName()) named = object->owner;
        // The separator comes from the direct owner if it has a name, else from its named owner.
        // After the container's text or an empty path the name follows directly.
        if (named && named != context && !path.empty()) path += named->GetSeparator();
        path += NameOf(object);
    }
    return path;
}

void SetText(TKValue* value, const char* text)
{
    TKValueClear(value);
    TKValueSetString(value, text, 0);
}

}  // namespace

TKcObject* TKcNamedIface::GetNamedObject() { return TKGetNamedObject(object_); }

void TKcNamedIface::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallGet && call.value) TKValueClear(call.value);
}

void* TKcNRoot::CastTo(TKClassId id)
{
    switch (id) {
    case kTKcNRootId:
    case kTKcSafeObjId:
    case kTKcRefCountObjId:
    case 0:
        return static_cast<TKcObject*>(this);
    case kTKIfaceNamed:
        return static_cast<TKcMemberIface*>(&namedIface);
    default:
        return TKcTraitObj::CastTo(id);
    }
}

TKcObject* TKcNRoot::GetNamedObject() { return TKGetNamedObject(this); }

void TKcNRoot::NoteModified(uint32_t changed, uint32_t b)
{
    TKcNRoot* container = GetContainer();
    // A container may answer itself from GetContainer; without this test the call would recurse
    // endlessly.
    if (container && container != this) container->NoteModified(changed, b);
}

uint32_t TKcNRoot::GetNestMask() { return owner ? owner->GetNestMask() : 0; }
int TKcNRoot::IsPersistent() { return 1; }
void TKcNRoot::SetName(const char*) { Raise(kTKErrReadOnly); }

void TKcNRoot::GetName(char* buffer, size_t size)
{
    TKcNRoot* named = GetNamedOwner();
    // An object without its own name answers with its named owner's, so callers that want only an
    // own name ask HasName first. The test against this prevents endless recursion.
    if (named && named != this)
        named->GetName(buffer, size);
    else
        CopyCut(buffer, size, "");
}

uint32_t TKcNRoot::NameFlags() { return 0; }
bool TKcNRoot::HasName() { return false; }
bool TKcNRoot::IsDSet() { return false; }
char TKcNRoot::GetSeparator() { return '.'; }
TKcIndexHost* TKcNRoot::GetIndexHost() { return owner ? owner->GetIndexHost() : nullptr; }
TKcNRoot* TKcNRoot::GetContainer() { return owner ? owner->GetContainer() : nullptr; }
TKcContext* TKcNRoot::GetContext27() { return owner ? owner->GetContext27() : nullptr; }
TKcNameIndex* TKcNRoot::GetNameIndex() { return nullptr; }
TKcNRoot* TKcNRoot::GetNamedOwner() { return owner ? owner->GetNamedOwner() : nullptr; }
int TKcNRoot::AcceptsArchive(TKcArchive*) { return IsPersistent(); }
TKcObject* TKcNRoot::MethodTarget(uint32_t) { return nullptr; }
void TKcNRoot::Hook() {}
void TKcNRoot::CallHook() { Hook(); }

const char* TKcNRoot::GetKindName()
{
    TKcNameIndex* index = GetNameIndex();
    return index ? index->GetEntryName(1) : nullptr;
}

bool TKcNRoot::MatchName(const char* text, const char** rest)
{
    // Room for a valid name of multibyte characters, which a name buffer would cut.
    char name[kTKNameMaxBytes + 1] = "";
    GetName(name, sizeof name);
    if (rest) *rest = nullptr;
    size_t n = std::strlen(name);
    // The length test keeps memcmp inside the text. Only a prefix is compared, and what follows it
    // decides: for the name "Sales", "Sales2" fails, while "Sales.Q1" leaves "Q1" if the object is
    // a data set.
    if (!text || n == 0 || std::strlen(text) < n || std::memcmp(text, name, n) != 0) return false;
    const char* after = text + n;
    if (IsDSet() && *after == GetSeparator()) {
        if (rest) *rest = after + 1;
        return true;
    }
    // The index name may follow the object's name: with the index name "Book", "Sales:Book"
    // matches without a rest, "Sales:Book.Q1" leaves "Q1" and "Sales:Books" fails.
    if (*after == ':') {
        TKcNameIndex* index = GetNameIndex();
        const char* indexName = index ? index->GetEntryName(0) : nullptr;
        if (!indexName) return false;
        size_t m = std::strlen(indexName);
        if (std::strncmp(after + 1, indexName, m) != 0) return false;
        after += 1 + m;
        if (*after == GetSeparator()) {
            if (rest) *rest = after + 1;
            return true;
        }
    }
    return *after == 0;
}

TKcObject* TKGetNamedObject(TKcNRoot* object)
{
    if (object->HasName()) return object;
    TKcNRoot* named = object->GetNamedOwner();
    return named ? named : object;
}

void TKObjectCommonProperty(TKcNRoot* object, TKValue* value, uint32_t id, uint16_t mode)
{
    bool read = mode == kTKModeRead;
    switch (id) {
    case kTKPropName: {
        if (read) {
            SetText(value, NameOf(object).c_str());
            return;
        }
        const char* name = value->type == kTKValText ? TKValueText(value) : nullptr;
        if (!name) Raise(kTKErrNameInvalid);
        TKcNameIndex* index = object->GetNameIndex();
        if (!index) Raise(kTKErrNoNameIndex, name);
        const char* rest = nullptr;
        // Setting the present name again ends here without a notice. Further down, the object
        // could be found under that name and make it count as taken.
        if (object->MatchName(name, &rest) && !rest) return;
        if (!index->ValidateName(name)) Raise(kTKErrNameInvalid, name);
        if (!index->IsNameFree(name)) Raise(kTKErrNameTaken, name);
        object->SetName(name);
        // Posted after SetName, so that listeners reading the name get the new one. An object
        // without a link part is renamed without a notice.
        if (void* link = object->CastTo(kTKTraitLinkIface))
            static_cast<TKcLinkIface*>(link)->PostNotice(TKNoticeRenamed, 0);
        return;
    }
    case kTKPropNamedObject:
        if (!read) return;
        TKValueClear(value);
        // Answers for the owner; only an object without an owner answers for itself.
        TKValueSet(value,
                   reinterpret_cast<uintptr_t>(object->owner ? object->owner->GetNamedObject()
                                                             : object->GetNamedObject()),
                   kTKValObject);
        return;
    case 0x1000202:
        if (!read) return;
        TKValueClear(value);
        TKValueSet(value, 0, kTKValLong);
        return;
    case 0x1000204:
    case 0x1000205:
    case 0x1000206: {
        if (!read) return;
        static const int kWhat[3] = {2, 1, 3};
        char* names = TKClassMemberNames(object->GetClassId(), kWhat[id - 0x1000204]);
        TKValueClear(value);
        // The owned flag in the high byte hands the string to the value, so it is not freed here.
        TKValueSet(value, reinterpret_cast<uintptr_t>(names), kTKValText | (kTKValOwned << 8));
        return;
    }
    default:
        return;
    }
}

void TKQualifiedName(TKcNRoot* object, char* buffer, size_t size, TKcNRoot* relativeTo)
{
    // The parts are joined without regard to the buffer, and the whole is cut once, here.
    CopyCut(buffer, size, Qualified(object, relativeTo).c_str());
}

void TKSetContainerNameText(void (*text)(TKcNRoot*, char*, size_t)) { gContainerNameText = text; }
