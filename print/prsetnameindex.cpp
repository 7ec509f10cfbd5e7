// The index of a document's named print settings: every lookup asks the manager it is tied to.
#include "framework/kernel/tkresource.h"
#include "print/prsetmgmt.h"
#include "print/prsetobj.h"
#include "resources/printstringids.h"

#include <cstring>

// The base gets kTKModeBase, and the caller's mode goes to TKConstructed here, once the class tag
// is set.
PRcSetNameIndex::PRcSetNameIndex(TKcNRoot* owner, uint16_t mode) : TKcNameIndexObj(owner, kTKModeBase)
{
    classTag = "PRIx";
    TKConstructed(static_cast<TKcNRoot*>(this), mode);
}

PRcSetNameIndex::~PRcSetNameIndex()
{
    // The manager's pointer would otherwise outlive the index.
    if (manager) manager->nameIndex = nullptr;
}

void* PRcSetNameIndex::CastTo(TKClassId id)
{
    if (id == kPRcSetNameIndexId) return static_cast<TKcObject*>(this);
    return TKcNameIndexObj::CastTo(id);
}

bool PRcSetNameIndex::IsNameFree(const char* name) { return !Find(name); }

bool PRcSetNameIndex::ValidateName(const char* name)
{
    // The length is counted in bytes and must leave room for the terminator.
    return name && *name && std::strlen(name) < kPRNameBytes;
}

// Without a manager nothing is found, so IsNameFree calls each name free.
TKcNRoot* PRcSetNameIndex::Find(const char* name) { return manager ? manager->Named(name) : nullptr; }

const char* PRcSetNameIndex::GetEntryName(int which)
{
    // Other kinds share slot 0, which stays empty: 2 uses names_[3], 5 uses names_[0]. Texts are
    // loaded on first use and kept.
    if (which < 0 || which > 2) which = -1;
    std::string& name = names_[which + 1];
    if (name.empty() && which >= 0) {
        uint16_t length = 0;
        if (const char* text = TKLoadString(kStrPrintSettingsIndex + uint32_t(which), &length)) {
            name = text;
            // Released after the copy into names_.
            TKResourceRelease(text);
        }
    }
    return name.c_str();
}
