// The query name index: a document's query tables found by name through their manager.
#include "query/dqtool.h"

#include "framework/kernel/tkresource.h"
#include "resources/querystringids.h"

// Answers name lookups for a document's queries by asking the manager, which sets the manager
// pointer when it fetches this index; until then every name counts as free and nothing is found.
DQcQryNameIndex::DQcQryNameIndex(TKcNRoot* owner, uint16_t mode) : TKcNameIndexObj(owner, kTKModeBase)
{
    classTag = "DQIx";
    TKConstructed(static_cast<TKcNRoot*>(this), mode);
}

DQcQryNameIndex::~DQcQryNameIndex()
{
    // The manager outliving its index must not keep a pointer to it.
    if (manager) manager->nameIndex = nullptr;
}

void* DQcQryNameIndex::CastTo(TKClassId id)
{
    if (id == kDQcQryNameIndexId) return static_cast<TKcObject*>(this);
    return TKcNameIndexObj::CastTo(id);
}

bool DQcQryNameIndex::IsNameFree(const char* name) { return !manager || !manager->Find(name); }

TKcNRoot* DQcQryNameIndex::Find(const char* name)
{
    if (!manager || !name) return nullptr;
    const char *rest = nullptr, *qualifier = nullptr;
    size_t length = 0;
    // A qualified name is looked up by its name part.
    if (*name == ':' && ParseName(name + 1, &rest, &qualifier, &length) && rest) return manager->Find(rest);
    return manager->Find(name);
}

const char* DQcQryNameIndex::GetEntryName(int which)
{
    // Anything outside 0 to 2 becomes -1 and lands in slot 0, which is never filled and stays
    // empty; 0 to 2 use slots 1 to 3, loaded once and kept so that the returned pointer stays
    // good.
    if (which < 0 || which > 2) which = -1;
    std::string& name = names_[which + 1];
    if (name.empty() && which >= 0) {
        uint16_t length = 0;
        if (const char* text = TKLoadString(kDQTextIndexName + uint32_t(which), &length)) {
            name = text;
            TKResourceRelease(text);
        }
    }
    return name.c_str();
}
